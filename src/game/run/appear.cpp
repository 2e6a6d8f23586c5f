#include "game/run/appear.hpp"

#include <algorithm>

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kCanTimeout = 30;  // frames to tap the can
constexpr int kCatPatience = 25;
constexpr int kCatOdds = 4;  // one side entry in four is a cat

// Where the pieces start, just outside an edge, and the heights they rise from.
constexpr double kCanLeftX = -75, kCanRightX = 555;
constexpr double kCatLeftX = -70, kCatRightX = 550;
// Low enough that the top of the tilted can, 163 px above its place, stays
// below the score line while it rises 51 px gliding in.
constexpr int kLeftTop = 294, kLeftBottom = 620;
constexpr int kRightTop = 294, kRightBottom = 650;
constexpr double kLeftTilt = 315, kRightTilt = 45;
// The right entry shows the left one's picture mirrored.
constexpr double kMirrored = -1;

// The movement scripts' moments, in frames from the start. The piece glides
// in for 18 frames, which brings its whole press area on screen 12 frames
// before the can's time runs out; it then waits, and withdraws at frame 30,
// the moment a missed can has failed. A cat left alone withdraws at frame 25,
// when its time is up, the same way and as fast.
constexpr int kMomentIn = 0, kMomentStop = 18, kMomentOut = 30;
constexpr double kInSpeed = 4, kOutSpeed = 16;
constexpr double kInLeft = 45, kOutLeft = 225;     // up-right in, down-left out
constexpr double kInRight = 135, kOutRight = 315;  // up-left in, down-right out

// The tapped can shows its splash on its body, 120 pixels toward the middle
// and 70 up; the arrow of a missed one 250 toward the middle and 200 up.
constexpr double kHitInward = 120, kHitUp = 70;
constexpr double kArrowInward = 250, kArrowUp = 200;

Script appear_script(double in_direction, double out_direction) {
    Script s;
    s.moments.push_back(
        {kMomentIn, [in_direction](Entity& e) { e.set_motion(in_direction, kInSpeed); }});
    s.moments.push_back({kMomentStop, [](Entity& e) { e.stop(); }});
    s.moments.push_back(
        {kMomentOut, [out_direction](Entity& e) { e.set_motion(out_direction, kOutSpeed); }});
    return s;
}

bool from_left(double left_right) {
    return left_right == 0;
}

// Toward the middle of the screen from the side of entry.
double inward(double left_right) {
    return from_left(left_right) ? 1 : -1;
}
}  // namespace

Script appear_script_from_left() {
    return appear_script(kInLeft, kOutLeft);
}

Script appear_script_from_right() {
    return appear_script(kInRight, kOutRight);
}

// ---------------------------------------------------------------- game_appear
void GameAppear::on_create() {
    Random& r = world().random();
    if (r.one_in(kCatOdds)) {
        change_to("game_appearcat");
        return;
    }
    frame = r.range(0, kLastCanFrame);
    anim_speed = 0;
    depth = kDepthChallenge;
    left_right = r.range(0, 1);
    if (from_left(left_right)) {
        x = kCanLeftX;
        y = r.range(kLeftTop, kLeftBottom);
        angle = kLeftTilt;
        start_script("tml_appearL");
    } else {
        x = kCanRightX;
        y = r.range(kRightTop, kRightBottom);
        angle = kRightTilt;
        xscale = kMirrored;
        start_script("tml_appearR");
    }
    set_timer(kTimerOut, kCanTimeout);
}

void GameAppear::on_press() {
    // Any press counts while the can is in play, but not once the run has
    // ended: a can tapped while it withdraws after its failure scores nothing.
    if (!press_counts(*this, g())) return;
    succeed_by_tap(*this, x + inward(left_right) * kHitInward, y - kHitUp);
}

void GameAppear::on_timer(int i) {
    if (i != kTimerOut) return;
    // The arrow points back to where the can went, never higher than just
    // below the score line; the can keeps withdrawing.
    double arrow_y = y - kArrowUp;
    if (const SpriteInfo* s = world().find_sprite("spr_appear_arrow")) {
        arrow_y = std::max(arrow_y, kScoreLineBottom + s->origin_y);
    }
    Entity* arrow = create("game_appear_arrow", x + inward(left_right) * kArrowInward, arrow_y);
    if (arrow) {
        arrow->frame =
            from_left(left_right) ? GameAppearArrow::kLeftEntry : GameAppearArrow::kRightEntry;
    }
    fail_run(*this, g().counter_appear, RunEnd::at_once);
}

// ---------------------------------------------------------------- game_appearcat
void GameAppearcat::on_create() {
    Random& r = world().random();
    frame = kOrdinary;
    anim_speed = 0;
    depth = kDepthChallenge;
    pichi = 0;
    angle = 0;  // a cat does not tilt
    xscale = 1;
    left_right = r.range(0, 1);
    if (from_left(left_right)) {
        x = kCatLeftX;
        y = r.range(kLeftTop, kLeftBottom);
        start_script("tml_appearL");
    } else {
        x = kCatRightX;
        y = r.range(kRightTop, kRightBottom);
        xscale = kMirrored;
        start_script("tml_appearR");
    }
    if (r.one_in(kPichiOdds)) {
        frame = kPichi;
        pichi = 1;
    }
    set_timer(kTimerOut, kCatPatience);
}

void GameAppearcat::on_press() {
    if (leaving || !press_counts(*this, g())) return;
    pause_script();
    stop();
    set_timer(kTimerOut, -1);
    frame = pichi == 1 ? kAngryPichi : kAngry;
    end_by_cat(*this, pichi);
}

void GameAppearcat::on_timer(int i) {
    if (i != kTimerOut) return;
    // Left alone: the next challenge is on its way, and the cat withdraws
    // the way it came; it goes once it is off the field.
    rearm_director(world());
    leaving = true;
    pause_script();
    set_motion(from_left(left_right) ? kOutLeft : kOutRight, kOutSpeed);
}

void GameAppearcat::on_leave_field() {
    if (leaving) remove();
}

// ---------------------------------------------------------------- game_appear_arrow
void GameAppearArrow::on_create() {
    anim_speed = 0;
    depth = kDepthHit;
}

}  // namespace vimbo::game::run
