#include "game/run/colours.hpp"

#include <array>
#include <string_view>

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;      // the master's time limit
constexpr int kTimerLeave = 0;    // a matched can's last moment
constexpr int kTimeLimit = 85;    // frames to match the three
constexpr int kMatchedShow = 10;  // frames the matched cans stay
constexpr int kRearmAfterMatch = 40;

// The cans stand 90 pixels apart; their pictures are narrower than that, so
// one tap presses one can.
constexpr double kMiddleX = 240, kLeftX = 150, kRightX = 330;
constexpr double kCansY = 540;

constexpr std::array<std::string_view, 3> kCans = {"game_colours_a", "game_colours_b",
                                                   "game_colours_c"};

template <class F>
void each_can(World& world, F&& f) {
    for (std::string_view kind : kCans) world.each(kind, f);
}

// The colour the three cans share, or -1 while they differ or one is still
// uncoloured.
int shared_colour(World& world) {
    int shared = -1;
    for (std::string_view kind : kCans) {
        const Entity* can = world.first(kind);
        if (can == nullptr) return -1;
        const int colour = can->shown_frame();
        if (colour > ColoursCan::kLastColour) return -1;
        if (shared >= 0 && colour != shared) return -1;
        shared = colour;
    }
    return shared;
}
}  // namespace

// ---------------------------------------------------------------- game_colours_master
void GameColoursMaster::on_create() {
    create("game_colours_a", kMiddleX, kCansY);
    create("game_colours_b", kLeftX, kCansY);
    create("game_colours_c", kRightX, kCansY);
    set_timer(kTimerOut, kTimeLimit);
}

void GameColoursMaster::on_frame() {
    if (!run_goes_on(world()) || shared_colour(world()) < 0) return;
    each_can(world(), [](Entity& can) {
        can.set_timer(kTimerLeave, kMatchedShow);
        if (auto* colours = dynamic_cast<ColoursCan*>(&can)) colours->changeable() = 0;
    });
    create(kPlus1, kPopupX, kPopupY);
    rearm_director(world(), kRearmAfterMatch);
    world().sound().play("snd_hit", kEffectPriority, false);
    remove();
}

void GameColoursMaster::on_timer(int i) {
    if (i != kTimerOut) return;
    each_can(world(), [](Entity& can) { can.alpha = kFailedAlpha; });
    fail_run(*this, g().counter_colours, RunEnd::at_once);
}

// ---------------------------------------------------------------- the three cans
void ColoursCan::on_create() {
    frame = kUncoloured;
    anim_speed = 0;
    depth = kDepthChallenge;
    changeable() = 1;
}

void ColoursCan::on_press() {
    if (!press_counts(*this, g()) || changeable() != 1) return;
    const int colour = shown_frame();
    if (colour == kUncoloured) {
        frame = world().random().range(0, kLastColour);  // the first press picks at random
    } else {
        frame = colour == kLastColour ? 0 : colour + 1;
    }
}

void ColoursCan::on_timer(int i) {
    if (i == kTimerLeave) remove();
}

}  // namespace vimbo::game::run
