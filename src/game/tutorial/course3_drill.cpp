/*
 * Runs the drills of one tutorial course as small timed entities, and each drill closes by calling
 * either next_drill_step() or start_failure(). Timers set the deadlines, presses and per-frame
 * checks decide the result, and change_to() swaps an entity for its next stage. The shared click
 * value in g() is the tap gate for the cat, camouflage, colour and sums drills; the smoke,
 * droppings and countdown cans do without it. Partners find each other by kind name, so a name
 * given to create() must match the one given to remove_all() or first().
 */
#include <algorithm>

#include "game/run/droppings.hpp"
#include "game/tutorial/contract.hpp"
#include "game/tutorial/course3.hpp"

namespace vimbo::game::tutorial {

namespace {
constexpr int kCourse = 3;
// Ticks that a missed piece stays on view after start_failure(). The cat and the countdown can
// don't use it and go at once.
constexpr int kFailedRemoval = 12;

// The can under the cat.
constexpr double kCatScale = 1.02;
constexpr double kFreeLeft = 200, kFreeRight = 280;  // dragged further than this frees the can
constexpr int kShakeStep = 2;
constexpr double kShakeSmall = 4, kShakeBig = 8;
// A cat left alone fails at 35 + 10 = 45 ticks. That comes before the can's own failure at 45 + 15
// = 60, so the two timers don't both report a miss.
constexpr int kHoldTime = 35, kHoldMissedRest = 10;
constexpr int kCanTime = 45, kCanMissedRest = 15;

// Camouflage.
constexpr double kCamoStartAlpha = 0.04, kCamoRise = 0.005, kFoundRise = 0.05;
constexpr int kCamoTime = 50, kCamoShown = 20, kCamoMissedFrame = 1;

// Colours.
constexpr double kColourMiddleX = 240, kColourLeftX = 150, kColourRightX = 330;
constexpr int kColoursTime = 100, kColoursRearm = 40;

// Sums.
constexpr int kSumsTime = 25, kAnswerShown = 10;
constexpr int kRightMark = 1, kWrongMark = 2;

// Smoke.
constexpr double kSmokeAnimSpeed = 0.4, kReleaseAnimSpeed = 0.25;
// Inclusive: a press at y 469 still counts as the top, one at 470 lets the smoke out.
constexpr double kTopPressMaxY = 469;
constexpr int kSmokeTime = 30, kSmokePaid = 10;
constexpr double kCloudLeftX = -240, kCloudRightX = 240;

// Droppings.
constexpr double kShitAnimSpeed = 0.25;
constexpr int kShitTime = 30, kShitRest = 15;
constexpr int kDroppings = 2;
// A dropping is 84 by 70 pixels and sinks about 90 pixels while it fades: so
// placed it stays on the field and above the MENÚ button all its life.
constexpr int kDropLeft = 45, kDropRight = 435, kDropTop = 200, kDropBottom = 595;

// Countdown.
constexpr int kFirstShowing = 16, kSecondShowing = 15, kThirdShowing = 14, kGap = 25;
// The can's moves: its picture (55 pixels to each side, 75 below) and its
// badge (72 pixels right of it, 102 above) stay on the field, below the score
// line and above the MENÚ button.
constexpr int kMoveLeft = 55, kMoveRight = 408, kMoveTop = 185, kMoveBottom = 640;

void dim(World& world, std::string_view kind) {
    world.each(kind, [](Entity& e) { e.alpha = kMissedAlpha; });
}
}  // namespace

// ---------------------------------------------------------------- can under the cat
namespace {
enum AwayTimer { kShakeA = 0, kShakeB = 1, kShakeC = 2, kHoldOut = 3, kHoldFail = 4 };
}

void TutoAway3a::on_create() {
    anim_speed = kCatIdleSpeed;
    xscale = yscale = kCatScale;
    depth = kDepthPiece - 1;
    mouse_on = 0;
    create("tuto_away_3b", kSpawnX, kSpawnY);
    set_timer(kShakeA, kShakeStep);
    set_timer(kHoldOut, kHoldTime);
}

// The drag is what opens click for the can, so picking up the cat can't itself wait for click.
bool TutoAway3a::takes_hold() const {
    return true;  // not gated
}

// Setting the timer to -1 stops the 35-tick wait, while the can's 45 ticks run on. If the wait has
// already run out, kHoldFail stays pending and the drill still fails.
void TutoAway3a::on_press() {
    DraggedCat::on_press();
    set_timer(kHoldOut, -1);
}

void TutoAway3a::on_frame() {
    // Read before follow_pointer(), so the frame counts by the state it began with, while x is
    // tested after the cat has moved.
    const bool dragged = mouse_on == 1;
    follow_pointer();
    // The gate opens only while the can still waits for its tap.
    const Entity* can = world().first("tuto_away_3b");
    // The can's timer 0 is its kCanOut deadline. Without this test, a cat held outside the limits
    // would reopen click on the frame after the can had closed it.
    const bool can_waits = can && can->timer(0) > 0;
    if (dragged && can_waits && (x < kFreeLeft || x > kFreeRight)) g().click = 1;
}

void TutoAway3a::on_timer(int i) {
    // The shakes chain two ticks apart as -4, +8, -4. They add up to zero, so the cat ends with no
    // net shift.
    switch (i) {
        case kShakeA:
            shake_by(-kShakeSmall);
            set_timer(kShakeB, kShakeStep);
            break;
        case kShakeB:
            shake_by(kShakeBig);
            set_timer(kShakeC, kShakeStep);
            break;
        case kShakeC:
            shake_by(-kShakeSmall);
            break;
        case kHoldOut:
            alpha = kMissedAlpha;
            g().click = 0;
            set_timer(kHoldFail, kHoldMissedRest);
            break;
        case kHoldFail:
            remove_all(world(), "tuto_away_3b");
            start_failure(world());
            remove();
            break;
        default:
            break;
    }
}

namespace {
enum AwayCanTimer { kCanOut = 0, kCanFail = 1, kCanGone = 2 };
}

void TutoAway3b::on_create() {
    // Starts closed, so a tap on the can doesn't count until the cat has been dragged past 200 or
    // 280.
    g().click = 0;
    frame = random_can_look(world());
    anim_speed = 0;
    depth = kDepthPiece;
    set_timer(kCanOut, kCanTime);
}

void TutoAway3b::on_press() {
    if (!press_counts(world(), g())) return;
    hit_and_earn(*this, kCourse);
    next_drill_step(world(), kCourse);
    remove_all(world(), "tuto_away_3a");
    remove();
}

void TutoAway3b::on_timer(int i) {
    if (i == kCanOut) {
        g().click = 0;
        alpha = kMissedAlpha;
        set_timer(kCanFail, kCanMissedRest);
    } else if (i == kCanFail) {
        // The cat goes first and at once; the can stays dimmed for another 12 ticks.
        remove_all(world(), "tuto_away_3a");
        start_failure(world());
        set_timer(kCanGone, kFailedRemoval);
    } else if (i == kCanGone) {
        remove();
    }
}

// ---------------------------------------------------------------- camouflage
void TutoCamo3a::on_create() {
    g().click = 1;
    frame = 0;
    anim_speed = 0;
    depth = kDepthPiece;
    alpha = kCamoStartAlpha;
    set_timer(0, kCamoTime);
}

// Running out of time only closes click. The next on_frame() sees the 0 and makes the change to
// the missed stage.
void TutoCamo3a::on_timer(int i) {
    if (i == 0) g().click = 0;
}

void TutoCamo3a::on_frame() {
    // Adds 0.005 a frame, so over the 50 ticks alpha climbs from 0.04 to about 0.29 and the can
    // gets easier to spot.
    alpha += kCamoRise;
    if (g().click == 0) change_to("tuto_camo_3c");
}

void TutoCamo3a::on_press() {
    if (!press_counts(world(), g())) return;
    change_to("tuto_camo_3b");
}

void TutoCamo3b::on_create() {
    anim_speed = 0;
    set_timer(0, kCamoShown);
}

// Twenty steps of 0.05 add 1.0, so the can is fully visible by the time timer 0 pays, whatever
// alpha it began with.
void TutoCamo3b::on_frame() {
    alpha = std::min(1.0, alpha + kFoundRise);
}

void TutoCamo3b::on_timer(int i) {
    if (i != 0) return;
    hit_and_earn(*this, kCourse);
    next_drill_step(world(), kCourse);
    remove();
}

void TutoCamo3c::on_create() {
    frame = kCamoMissedFrame;
    anim_speed = 0;
    set_timer(0, kCamoShown);
}

void TutoCamo3c::on_frame() {
    alpha = std::min(1.0, alpha + kFoundRise);
}

// Two stages on separate timers: the missed can is shown for 20 ticks before the failure starts,
// then stays 12 more.
void TutoCamo3c::on_timer(int i) {
    if (i == 0) {
        start_failure(world());
        set_timer(1, kFailedRemoval);
    } else if (i == 1) {
        remove();
    }
}

// ---------------------------------------------------------------- three colours
namespace {
constexpr const char* kCanA = "tuto_colours_3b";
constexpr const char* kCanB = "tuto_colours_3c";
constexpr const char* kCanC = "tuto_colours_3d";
}  // namespace

void TutoColours3a::on_create() {
    create(kCanA, kColourMiddleX, kSpawnY);
    create(kCanB, kColourLeftX, kSpawnY);
    create(kCanC, kColourRightX, kSpawnY);
    set_timer(0, kColoursTime);
}

// The match is polled each frame, so the win comes from the state of the three cans and not from a
// particular tap. Removing this controller also ends its 100-tick deadline.
void TutoColours3a::on_frame() {
    if (!colours_match(world(), kCanA, kCanB, kCanC)) return;
    colours_done(world(), kCanA, kCanB, kCanC);
    earn(world(), kCourse, 1);
    world().sound().play("snd_hit", kEffectPriority, false);
    next_drill_step(world(), kCourse, kColoursRearm);
    remove();
}

void TutoColours3a::on_timer(int i) {
    if (i == 0) {
        // The cans are dimmed now but removed with the controller 12 ticks later, so the player
        // can see what was missed.
        for (const char* k : {kCanA, kCanB, kCanC}) dim(world(), k);
        start_failure(world());
        set_timer(1, kFailedRemoval);
    } else if (i == 1) {
        for (const char* k : {kCanA, kCanB, kCanC}) remove_all(world(), k);
        remove();
    }
}

bool DrillColourCan::accepts() const {
    return press_counts(world(), g());
}

// ---------------------------------------------------------------- sums
namespace {
constexpr const char* kRight = "tuto_maths_3b";
constexpr const char* kWrong = "tuto_maths_3c";
}  // namespace

void TutoMaths3a::on_create() {
    g().click = 1;
    azar = world().random().range(0, 1);
    // A draw of 0 puts the right answer on the left and the wrong one on the right; 1 swaps them.
    const bool right_left = azar == 0;
    create(kRight, right_left ? kLeftX : kRightX, kSpawnY);
    create(kWrong, right_left ? kRightX : kLeftX, kSpawnY);
    set_timer(0, kSumsTime);
}

void TutoMaths3a::on_timer(int i) {
    if (i == 0) {
        g().click = 0;
        dim(world(), kRight);
        dim(world(), kWrong);
        start_failure(world());
        set_timer(1, kFailedRemoval);
    } else if (i == 1) {
        remove_all(world(), kRight);
        remove_all(world(), kWrong);
        remove();
    }
}

void DrillAnswer::on_create() {
    frame = 0;
    anim_speed = 0;
    depth = kDepthPiece;
}

void DrillAnswer::on_press() {
    if (!press_counts(world(), g())) return;
    // The controller goes first, because its timer 0 would otherwise start a failure while the
    // chosen answer is still being shown.
    remove_all(world(), "tuto_maths_3a");
    remove_all(world(), right_ ? kWrong : kRight);
    world().sound().play(right_ ? "snd_hit" : "snd_hit_minus", kEffectPriority, false);
    // A wrong sum costs a point and the drill goes on.
    earn(world(), kCourse, right_ ? 1 : -1);
    set_sprite("spr_can_maths");
    frame = right_ ? kRightMark : kWrongMark;
    set_timer(0, kAnswerShown);
    // Closes the gate for the 10 ticks the mark is shown, so a second tap can't score the same
    // answer again.
    g().click = 0;
}

void DrillAnswer::on_timer(int i) {
    if (i != 0) return;
    next_drill_step(world(), kCourse);
    remove();
}

// ---------------------------------------------------------------- smoke can
void TutoSmoke3a::on_create() {
    anim_speed = kSmokeAnimSpeed;
    depth = kDepthPiece;
    // The look is kept in shared state because frame here is driven by the running animation.
    g().image_index_can = random_can_look(world());
    set_timer(0, kSmokeTime);
}

// Waiting too long has the same result as a low press, but without the snd_hit_minus sound.
void TutoSmoke3a::on_timer(int i) {
    if (i == 0) change_to("tuto_smoke_3b");
}

void TutoSmoke3a::on_press() {
    if (!course_goes_on(world())) return;  // not gated
    if (world().touch_y() <= kTopPressMaxY) {
        change_to("tuto_smoke_3c");
    } else {
        world().sound().play("snd_hit_minus", kEffectPriority, false);
        change_to("tuto_smoke_3b");
    }
}

void TutoSmoke3b::on_create() {
    world().sound().play("snd_gas", kEffectPriority, false);
    frame = 0;  // the release plays from its start
    anim_speed = kReleaseAnimSpeed;
    create("game_smokegas", kCloudLeftX, 0);
    create("game_smokegas", kCloudRightX, 0);
}

void TutoSmoke3b::on_animation_end() {
    // Lets the drill step happen once, even if the end of the animation is reported again before
    // the entity is gone.
    if (done_) return;
    done_ = true;
    // No points, no failure: the clouds are the price.
    next_drill_step(world(), kCourse);
    remove();
}

void TutoSmoke3c::on_create() {
    frame = 0;
    set_timer(0, kSmokePaid);
}

void TutoSmoke3c::on_timer(int i) {
    if (i != 0) return;
    hit_and_earn(*this, kCourse);
    next_drill_step(world(), kCourse);
    remove();
}

// ---------------------------------------------------------------- droppings can
void TutoShit3a::on_create() {
    anim_speed = kShitAnimSpeed;
    depth = kDepthPiece;
    set_timer(0, kShitTime);
}

void TutoShit3a::on_timer(int i) {
    if (i != 0) return;
    next_drill_step(world(), kCourse);  // left alone: nothing lost
    remove();
}

void TutoShit3a::on_press() {
    if (!course_goes_on(world())) return;  // not gated
    change_to("tuto_shit_3b");
}

TutoShit3b::TutoShit3b() : DroppingsCan(kShitRest) {}

void TutoShit3b::on_timer(int i) {
    if (i == 0) {
        Random& r = world().random();
        for (int n = 0; n < kDroppings; ++n) {
            // Drawn in two statements because C++ leaves the order of function arguments open;
            // this way x always takes the first random number and y the second.
            const double dx = r.range(kDropLeft, kDropRight);
            const double dy = r.range(kDropTop, kDropBottom);
            create("game_shit", dx, dy);
        }
    } else if (i == 1) {
        next_drill_step(world(), kCourse);
        remove();
    }
}

// ---------------------------------------------------------------- countdown can
namespace {
enum CountdownTimer { kEnd1 = 0, kShow2 = 1, kEnd2 = 2, kShow3 = 3, kMissed = 4 };
constexpr const char* kBadge = "tuto_timer_3b";
}  // namespace

void TutoTimer3a::on_create() {
    anim_speed = 0;
    depth = kDepthPiece;
    show(3);
    set_timer(kEnd1, kFirstShowing);
}

// Places the badge at the current x and y, so any move must come before this call.
void TutoTimer3a::show(double which) {
    touch = 1;
    count = which;
    create(kBadge, x, y);
    alpha = 1;
}

// Clearing touch matters as much as alpha: a can that is merely invisible could still be tapped
// during the gap.
void TutoTimer3a::hide() {
    remove_all(world(), kBadge);
    touch = 0;
    alpha = 0;
}

void TutoTimer3a::on_timer(int i) {
    Random& r = world().random();
    // The limits include the badge: x of at most 408 puts it at 480, and y of at least 185 puts it
    // at 83.
    auto move = [this, &r] {
        x = r.range(kMoveLeft, kMoveRight);
        y = r.range(kMoveTop, kMoveBottom);
    };
    // Showings and gaps alternate as 16, 25, 15, 25 and 14 ticks, so an untouched can fails after
    // 95. Each case sets the timer for the next one.
    switch (i) {
        case kEnd1:
            hide();
            set_timer(kShow2, kGap);
            break;
        case kShow2:
            move();
            show(2);
            set_timer(kEnd2, kSecondShowing);
            break;
        case kEnd2:
            hide();
            set_timer(kShow3, kGap);
            break;
        case kShow3:
            move();
            show(1);
            set_timer(kMissed, kThirdShowing);
            break;
        case kMissed:
            touch = 0;
            start_failure(world());
            remove_all(world(), kBadge);
            remove();
            break;
        default:
            break;
    }
}

void TutoTimer3a::on_press() {
    // Here touch takes the place of click, so taps count only during a showing.
    if (touch != 1 || !course_goes_on(world())) return;
    hit_and_earn(*this, kCourse);
    next_drill_step(world(), kCourse);
    remove_all(world(), kBadge);
    remove();
}

}  // namespace vimbo::game::tutorial
