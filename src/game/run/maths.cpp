/*
 * Places four closed cans in a random layout and resolves the challenge in one of two ways. An
 * accepted tap removes the master and the other cans, and the tapped can shows its outcome for 10
 * frames. With no tap in 25 frames, the master fades the cans, sets the score to 0 and clears up
 * 15 frames later. Whichever of them finishes rearms the director and reopens the gate.
 */
#include "game/run/maths.hpp"

#include <string>
#include <vector>

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;    // the master: nothing tapped in time
constexpr int kTimerClear = 1;  // the master: the timed-out cans go
constexpr int kTimerDone = 0;   // a tapped can: its outcome has been shown
constexpr int kTimeLimit = 25;
constexpr int kTimedOutShow = 15;
constexpr int kOutcomeShow = 10;

constexpr int kPlaces = 4;
// P1..P4. The cans stand 120 pixels apart across and 130 down; their
// pictures are smaller than that, so one tap presses one can.
constexpr std::array<double, kPlaces> kPlaceX = {180, 300, 180, 300};
constexpr std::array<double, kPlaces> kPlaceY = {540, 540, 410, 410};

// The order a1, a2, b, c must match place_of in the master's on_create, which is read with the
// same index.
constexpr std::array<std::string_view, kPlaces> kCans = {"game_maths_a1", "game_maths_a2",
                                                         "game_maths_b", "game_maths_c"};

// Frames of spr_can_maths: the closed can, then the three outcomes.
constexpr int kClosed = 0, kPlusOne = 1, kMinusOne = 2, kHalf = 3;

template <class F>
void each_can(World& world, F&& f) {
    for (std::string_view kind : kCans) world.each(kind, f);
}
}  // namespace

// Index 7 gives b = 7 / 3 = 2, leaving places 0, 1 and 3; 7 % 3 = 1 picks c = 1, and a1 and a2 get
// 0 and 3. A negative index counts as 0, and 12 wraps round to 0.
MathsLayout maths_layout(int index) {
    const int i = index < 0 ? 0 : index % kMathsLayouts;
    MathsLayout l;
    l.b = i / (kPlaces - 1);
    std::vector<int> rest;
    for (int p = 0; p < kPlaces; ++p) {
        if (p != l.b) rest.push_back(p);
    }
    l.c = rest[static_cast<std::size_t>(i % (kPlaces - 1))];
    std::vector<int> plus;
    for (int p = 0; p < kPlaces; ++p) {
        if (p != l.b && p != l.c) plus.push_back(p);
    }
    l.a1 = plus[0];
    l.a2 = plus[1];
    return l;
}

// ---------------------------------------------------------------- game_maths_master
void GameMathsMaster::on_create() {
    g().click = 1;
    const MathsLayout l = maths_layout(world().random().range(0, kMathsLayouts - 1));
    const std::array<int, kPlaces> place_of = {l.a1, l.a2, l.b, l.c};
    for (std::size_t k = 0; k < kCans.size(); ++k) {
        const auto p = static_cast<std::size_t>(place_of[k]);
        create(kCans[k], kPlaceX[p], kPlaceY[p]);
    }
    set_timer(kTimerOut, kTimeLimit);
}

void GameMathsMaster::on_timer(int i) {
    if (i == kTimerOut) {
        g().click = 0;
        // The cans are only faded here, so that they stay in view until the second timer removes
        // them.
        each_can(world(), [](Entity& can) { can.alpha = kFailedAlpha; });
        pay(world(), kZero);  // the score becomes 0; the run goes on
        set_timer(kTimerClear, kTimedOutShow);
    } else if (i == kTimerClear) {
        each_can(world(), [](Entity& can) { can.remove(); });
        rearm_director(world());
        reopen_gate(world(), g());
        remove();
    }
}

// ---------------------------------------------------------------- the four cans
void MathsCan::on_create() {
    frame = kClosed;
    anim_speed = 0;
    depth = kDepthChallenge;
}

void MathsCan::on_press() {
    if (!press_counts(*this, g())) return;
    // With the master gone, its time limit can no longer set the score to 0 after a tap.
    world().each("game_maths_master", [](Entity& master) { master.remove(); });
    const MathsOutcome o = outcome();
    world().sound().play(std::string(o.sound), kEffectPriority, false);
    create(o.popup, kPopupX, kPopupY);
    set_sprite("spr_can_maths");
    frame = o.frame;
    anim_speed = 0;
    // The tapped can must spare itself, because its own timer still has to rearm the director and
    // reopen the gate.
    each_can(world(), [this](Entity& can) {
        if (&can != this) can.remove();
    });
    set_timer(kTimerDone, kOutcomeShow);
    g().click = 0;
}

void MathsCan::on_timer(int i) {
    if (i != kTimerDone) return;
    rearm_director(world());
    reopen_gate(world(), g());
    remove();
}

MathsOutcome PlusMathsCan::outcome() const {
    return {"snd_hit", kPlus1, kPlusOne};
}

MathsOutcome GameMathsB::outcome() const {
    return {"snd_hit_minus", kMinus1, kMinusOne};
}

MathsOutcome GameMathsC::outcome() const {
    return {"snd_hit_minus", kDivide2, kHalf};
}

}  // namespace vimbo::game::run
