#include "game/run/countdown.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
// The can's timers carry it through three showings and two gaps.
constexpr int kTimerEndShowing1 = 0;
constexpr int kTimerStartShowing2 = 1;
constexpr int kTimerEndShowing2 = 2;
constexpr int kTimerStartShowing3 = 3;
constexpr int kTimerEndShowing3 = 4;

constexpr int kShowing1 = 14, kShowing2 = 13, kShowing3 = 12;
constexpr int kShortestGap = 20, kLongestGap = 30;

// The later showings may come anywhere in a wider area than the first, as
// long as the whole can (110 x 150 around its place) and its badge (up to
// 72 px right of it and 102 above) stand on the field below the score line.
constexpr int kLeft = 55, kRight = 408, kTop = 182, kBottom = 725;

constexpr const char* kBadge = "game_timer_321";

void remove_badge(World& world) {
    world.each(kBadge, [](Entity& badge) { badge.remove(); });
}

void hide(GameTimerCan& can, int gap_timer) {
    remove_badge(can.world());
    can.touch = 0;
    can.alpha = 0;
    can.set_timer(gap_timer, can.world().random().range(kShortestGap, kLongestGap));
}

void show(GameTimerCan& can, double count, int end_timer, int length) {
    Random& r = can.world().random();
    can.touch = 1;
    can.count = count;
    can.x = r.range(kLeft, kRight);
    can.y = r.range(kTop, kBottom);
    can.create(kBadge, can.x, can.y);
    can.alpha = 1;
    can.set_timer(end_timer, length);
}
}  // namespace

// ---------------------------------------------------------------- game_timer_can
void GameTimerCan::on_create() {
    anim_speed = 0;
    depth = kDepthChallenge;
    create(kBadge, x, y);
    set_timer(kTimerEndShowing1, kShowing1);
    touch = 1;
    count = 3;
}

void GameTimerCan::on_timer(int i) {
    switch (i) {
        case kTimerEndShowing1:
            hide(*this, kTimerStartShowing2);
            break;
        case kTimerStartShowing2:
            show(*this, 2, kTimerEndShowing2, kShowing2);
            break;
        case kTimerEndShowing2:
            hide(*this, kTimerStartShowing3);
            break;
        case kTimerStartShowing3:
            show(*this, 1, kTimerEndShowing3, kShowing3);
            break;
        case kTimerEndShowing3:
            // Missed: the can stays where it was last shown, faded with its
            // badge like every failed piece, while the run ends.
            touch = 0;
            alpha = kFailedAlpha;
            world().each(kBadge, [](Entity& badge) { badge.alpha = kFailedAlpha; });
            fail_run(*this, g().counter_timer, RunEnd::at_once);
            break;
        default:
            break;
    }
}

void GameTimerCan::on_press() {
    // Its own flag decides, not the press gate; but nothing counts once the
    // run has ended.
    if (touch != 1 || !run_goes_on(world())) return;
    World& w = world();
    succeed_by_tap(*this);
    remove_badge(w);
}

// ---------------------------------------------------------------- game_timer_321
void GameTimer321::on_create() {
    anim_speed = 0;
    depth = kDepthChallenge - 1;  // over the can
    on_frame();
}

void GameTimer321::on_frame() {
    const GameTimerCan* can = world().first<GameTimerCan>();
    if (can == nullptr) return;
    // 3, 2, 1 on frames 1, 2, 3.
    frame = can->count == 3 ? 1 : (can->count == 2 ? 2 : 3);
}

}  // namespace vimbo::game::run
