/*
 * Plays the first course as a chain of short-lived entities, each driven by its own numbered
 * timers. The demonstration goes from can to cat to golden can; a missed can or a tapped cat is
 * repeated, and the golden can ends by calling the first drill step. A drill piece then either
 * calls the next step or starts the failure sequence, and removes itself. The demonstration pieces
 * share the press gate g().click: they open it on creation and close it as soon as the outcome is
 * known.
 */
#include "game/tutorial/course1.hpp"

#include "game/tutorial/contract.hpp"

namespace vimbo::game::tutorial {

namespace {
constexpr int kCourse = 1;

// Course 1 banner set.
enum Banner {
    // These values go to show_banner as frame numbers, so their order must follow the pictures of
    // the banner set.
    kRest = 0,
    kCanStep,
    kCanMissed,
    kCatStep,
    kCatTapped,
    kGoldenStep,
    kGoldenMissed,
    kLastWord
};

constexpr int kInstructionDelay = 5;
constexpr int kDemoCanPatience = 120, kDemoCatPatience = 120, kDemoGoldenPatience = 75;
constexpr int kWrongShown = 45, kRepeatDelay = 30;
constexpr int kNextStepDelay = 30;
constexpr int kCatTappedShown = 60, kCatRepeatDelay = 45;
constexpr int kGoldenTappedPause = 15, kGoldenMissedPause = 45, kLastWordShown = 60;
constexpr double kGoldenAnimSpeed = 0.2;
constexpr double kGoldenPoints = 3;
constexpr int kThreePointPopup = 2;  // frame of the popup that shows +3

// A third or less of the demonstration's patience: a can gets 40 frames instead of 120, a golden
// can 20 instead of 75.
constexpr int kDrillCanPatience = 40, kDrillCatPatience = 35, kDrillGoldenPatience = 20;
constexpr int kFailedRemoval = 15;

// Side entries.
constexpr int kCatOdds = 4;
constexpr double kCanLeftX = -75, kCanRightX = 555;
constexpr double kCatLeftX = -70, kCatRightX = 550;
// Their heights: the tilted can reaches about 210 pixels above its place, and
// sweeps down to the right as it withdraws; so drawn, it stays below the score
// line and clear of the MENÚ button, and so does the cat.
struct Heights {
    int left_top, left_bottom, right_top, right_bottom;
};
constexpr Heights kCanHeights = {295, 620, 295, 575};
constexpr Heights kCatHeights = {255, 620, 255, 650};
constexpr double kLeftTilt = 315, kRightTilt = 45;
constexpr double kMirrored = -1;
constexpr int kAppearCanPatience = 45, kAppearCatPatience = 35;
constexpr int kAppearCatAngryShown = 20;
constexpr int kAngrySideCat = 2;  // frame of the side-entry cat's picture
constexpr double kAppearHitInward = 120, kAppearHitUp = 70;
// The movement: it glides in for 24 frames (as far as the arcade's side
// entry), rests, and is out of sight again before the cat's 35 frames end.
constexpr int kMomentIn = 0, kMomentStop = 24, kMomentOut = 30;
// The way in covers 24 x 3 = 72 pixels along the slant, about 51 sideways; at speed 8 the way out
// takes that back in 9 frames, by about frame 39.
constexpr double kInSpeed = 3, kOutSpeed = 8;
constexpr double kInLeft = 45, kOutLeft = 225, kInRight = 135, kOutRight = 315;

// Crossing can and cat.
constexpr double kCrossingMiddle = 240;
constexpr double kCrossingCanSpeed = 12;
constexpr int kCrossingCatSlowest = 12, kCrossingCatFastest = 20;
constexpr double kCanGoneLeft = -200, kCanGoneRight = 680;
constexpr double kCatGoneLeft = -100, kCatGoneRight = 580;

// The early lessons.
constexpr int kEarlyLife = 75;

// The directions are captured by value because the moments run long after this function has
// returned.
Script appear_script(double in_direction, double out_direction) {
    Script s;
    s.moments.push_back(
        {kMomentIn, [in_direction](Entity& e) { e.set_motion(in_direction, kInSpeed); }});
    s.moments.push_back({kMomentStop, [](Entity& e) { e.stop(); }});
    s.moments.push_back(
        {kMomentOut, [out_direction](Entity& e) { e.set_motion(out_direction, kOutSpeed); }});
    return s;
}

// Call it after hit_and_earn, since the popup comes with the hit effect. It changes every popup in
// the world, including one still showing from an earlier hit.
void three_point_popups(World& world) {
    world.each(kPoints, [](Entity& p) { p.frame = kThreePointPopup; });
}

void angry_cat(Entity& cat) {
    turn_angry(cat, "spr_cats_angry", kAngryCatLook);
}
}  // namespace

Script tuto_appear_script_from_left() {
    return appear_script(kInLeft, kOutLeft);
}

Script tuto_appear_script_from_right() {
    return appear_script(kInRight, kOutRight);
}

// ---------------------------------------------------------------- tuto_can_1_0
namespace {
enum CanDemoTimer {
    kCanShow = 0,
    kCanMissedTimer = 1,
    kCanClear = 2,
    kCanNext = 3,
    kCanRepeat = 4
};
}

// The gate opens at once, but the patience starts only when the instruction appears, so an
// untouched can is missed after 5 + 120 = 125 frames.
void TutoCan10::on_create() {
    g().click = 1;
    frame = random_can_look(world());
    anim_speed = 0;
    depth = kDepthPiece;
    set_timer(kCanShow, kInstructionDelay);
}

void TutoCan10::on_press() {
    if (!press_counts(world(), g())) return;
    // Without this, a tap 110 frames into the patience would be followed 10 frames later by the
    // "missed" branch, well before the next step is due in 30.
    set_timer(kCanMissedTimer, -1);
    show_banner(world(), kRest);
    hit_and_earn(*this, kCourse);
    set_timer(kCanNext, kNextStepDelay);
    // It is hidden rather than removed, because its own kCanNext timer still has to create the
    // cat. Closing the gate keeps further taps on the unseen can from earning again.
    alpha = 0;
    g().click = 0;
}

void TutoCan10::on_timer(int i) {
    switch (i) {
        case kCanShow:
            show_banner(world(), kCanStep);
            set_timer(kCanMissedTimer, kDemoCanPatience);
            break;
        // A missed can stays dimmed for 45 frames, then hidden for 30, so a new one comes 75
        // frames after the miss. The gate is closed meanwhile, and the new can's on_create opens
        // it again.
        case kCanMissedTimer:
            show_banner(world(), kCanMissed);
            g().click = 0;
            alpha = kMissedAlpha;
            set_timer(kCanClear, kWrongShown);
            break;
        case kCanClear:
            show_banner(world(), kRest);
            alpha = 0;
            set_timer(kCanRepeat, kRepeatDelay);
            break;
        case kCanRepeat:
            create("tuto_can_1_0", kSpawnX, kSpawnY);
            remove();
            break;
        case kCanNext:
            create("tuto_cat_1_0", kSpawnX, kSpawnY);
            remove();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- tuto_cat_1_0
namespace {
enum CatDemoTimer { kCatShow = 0, kCatLeft = 1, kCatTappedTimer = 2, kCatNext = 3, kCatRepeat = 4 };
}

void TutoCat10::on_create() {
    g().click = 1;
    anim_speed = kCatIdleSpeed;
    depth = kDepthPiece;
    set_timer(kCatShow, kInstructionDelay);
}

// For the cat a tap is the wrong answer: it costs no points and starts no failure, but the lesson
// is given again after 60 frames of the angry picture and 45 hidden.
void TutoCat10::on_press() {
    if (!press_counts(world(), g())) return;
    // The patience must not run out while the angry cat is shown, or the tap would also pass as
    // leaving the cat alone and lead on to the golden can.
    set_timer(kCatLeft, -1);
    show_banner(world(), kCatTapped);
    angry_cat(*this);
    set_timer(kCatTappedTimer, kCatTappedShown);
    g().click = 0;
}

void TutoCat10::on_timer(int i) {
    switch (i) {
        case kCatShow:
            show_banner(world(), kCatStep);
            set_timer(kCatLeft, kDemoCatPatience);
            break;
        // Running out of patience is the right answer here. The cat is hidden with the gate
        // closed, so it cannot be tapped during the 30 frames before the golden can.
        case kCatLeft:
            show_banner(world(), kRest);
            set_timer(kCatNext, kNextStepDelay);
            alpha = 0;
            g().click = 0;
            break;
        case kCatNext:
            create("tuto_golden_1_0", kSpawnX, kSpawnY);
            remove();
            break;
        case kCatTappedTimer:
            show_banner(world(), kRest);
            alpha = 0;
            set_timer(kCatRepeat, kCatRepeatDelay);
            break;
        case kCatRepeat:
            create("tuto_cat_1_0", kSpawnX, kSpawnY);
            remove();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- tuto_golden_1_0
namespace {
enum GoldenDemoTimer { kGoldenShow = 0, kGoldenMissedTimer = 1, kGoldenWord = 2, kGoldenEnd = 3 };
}

void TutoGolden10::on_create() {
    g().click = 1;
    anim_speed = kGoldenAnimSpeed;
    depth = kDepthPiece;
    set_timer(kGoldenShow, kInstructionDelay);
}

// Tap and miss meet again in kGoldenWord, after 15 frames for a tap and 45 for a miss, which
// leaves time to read the "missed" banner. Unlike the can, a missed golden can is not repeated.
void TutoGolden10::on_press() {
    if (!press_counts(world(), g())) return;
    set_timer(kGoldenMissedTimer, -1);
    hit_and_earn(*this, kCourse, kGoldenPoints);
    three_point_popups(world());
    set_timer(kGoldenWord, kGoldenTappedPause);
    alpha = 0;
    g().click = 0;
}

void TutoGolden10::on_timer(int i) {
    switch (i) {
        case kGoldenShow:
            show_banner(world(), kGoldenStep);
            set_timer(kGoldenMissedTimer, kDemoGoldenPatience);
            break;
        case kGoldenMissedTimer:
            show_banner(world(), kGoldenMissed);
            g().click = 0;
            alpha = 0;
            set_timer(kGoldenWord, kGoldenMissedPause);
            break;
        case kGoldenWord:
            show_banner(world(), kLastWord);
            set_timer(kGoldenEnd, kLastWordShown);
            break;
        case kGoldenEnd:
            show_banner(world(), kRest);
            // Here the demonstration hands over to the drill: the director's timer 0 is set to the
            // default 30 frames.
            next_drill_step(world(), kCourse);
            remove();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- tuto_can_1
namespace {
enum DrillTimer { kOut = 0, kGone = 1 };
}

TutoCan1::TutoCan1() : DrillCan({kCourse, kDrillCanPatience, kFailedRemoval}) {}

void TutoCan1::on_create() {
    frame = random_can_look(world());
    DrillCan::on_create();
}

// ---------------------------------------------------------------- tuto_cat_1
TutoCat1::TutoCat1() : DrillCat({kCourse, kDrillCatPatience, kFailedRemoval}) {}

// ---------------------------------------------------------------- tuto_appear_1
void TutoAppear1::on_create() {
    Random& r = world().random();
    if (r.one_in(kCatOdds)) {
        change_to("tuto_appearcat_1");
        // The rest would lay the can's place, tilt, script and patience over the cat that has
        // taken over.
        return;
    }
    frame = random_can_look(world());
    anim_speed = 0;
    depth = kDepthPiece;
    // Both ends of the range can be drawn, so this is 0 or 1; on_press reads it later to know
    // which way is inward.
    left_right = r.range(0, 1);
    if (left_right == 0) {
        x = kCanLeftX;
        y = r.range(kCanHeights.left_top, kCanHeights.left_bottom);
        angle = kLeftTilt;
        start_script("tml_tuto_appearL");
    } else {
        x = kCanRightX;
        y = r.range(kCanHeights.right_top, kCanHeights.right_bottom);
        angle = kRightTilt;
        xscale = kMirrored;
        start_script("tml_tuto_appearR");
    }
    // The script starts the way out at frame 30, so the can is already withdrawing when it counts
    // as missed at 45.
    set_timer(kOut, kAppearCanPatience);
}

void TutoAppear1::on_press() {
    // Not gated: any press counts while the can is in play, none once it
    // has been missed.
    if (missed_ || !course_goes_on(world())) return;
    // The can's own x stays near or beyond the edge, so hit_and_earn would put the effect out of
    // view. At rest on the left, x is about -75 + 51 = -24, and the effect shows at about 96.
    const double inward = left_right == 0 ? kAppearHitInward : -kAppearHitInward;
    earn(world(), kCourse, 1);
    create(kHit, x + inward, y - kAppearHitUp);
    next_drill_step(world(), kCourse);
    remove();
}

void TutoAppear1::on_timer(int i) {
    if (i == kOut) {
        // Set before anything else, so that from here on a press is ignored and leaving the field
        // removes the can.
        missed_ = true;
        start_failure(world());
        // It goes on withdrawing and is gone at the latest 15 frames later.
        if (box().right < 0 || box().left > kFieldWidth) {
            remove();
        } else {
            set_timer(kGone, kFailedRemoval);
        }
    } else if (i == kGone) {
        remove();
    }
}

// Leaving the field while still in play must not remove the can, for then kOut would never come
// and the miss would start no failure.
void TutoAppear1::on_leave_field() {
    if (missed_) remove();
}

// ---------------------------------------------------------------- tuto_appearcat_1
void TutoAppearcat1::on_create() {
    Random& r = world().random();
    frame = 0;
    anim_speed = 0;
    angle = 0;
    xscale = 1;
    depth = kDepthPiece;
    left_right = r.range(0, 1);
    if (left_right == 0) {
        x = kCatLeftX;
        y = r.range(kCatHeights.left_top, kCatHeights.left_bottom);
        start_script("tml_tuto_appearL");
    } else {
        x = kCatRightX;
        y = r.range(kCatHeights.right_top, kCatHeights.right_bottom);
        xscale = kMirrored;
        start_script("tml_tuto_appearR");
    }
    set_timer(kOut, kAppearCatPatience);
}

void TutoAppearcat1::on_press() {
    if (!press_counts(world(), g())) return;
    // All three are needed to hold the cat still: a pending script moment would set it moving
    // again, stop ends the present motion, and an uncancelled kOut could remove it before its 20
    // angry frames are over. A tap at frame 30, for instance, leaves kOut only 5 frames away.
    pause_script();
    stop();
    set_timer(kOut, -1);
    world().sound().play("snd_cat_angry", kEffectPriority, false);
    frame = kAngrySideCat;
    anim_speed = 0;
    start_failure(world());
    set_timer(kGone, kAppearCatAngryShown);
}

void TutoAppearcat1::on_timer(int i) {
    // Left alone to the end, the cat is passed: no points, just the next step.
    if (i == kOut) {
        next_drill_step(world(), kCourse);
        remove();
    } else if (i == kGone) {
        remove();
    }
}

// ---------------------------------------------------------------- tuto_golden_1
void TutoGolden1::on_create() {
    anim_speed = kGoldenAnimSpeed;
    depth = kDepthPiece;
    set_timer(kOut, kDrillGoldenPatience);
}

void TutoGolden1::on_press() {
    if (!press_counts(world(), g())) return;
    // The three points and the popup change belong together; the popup shows one point until
    // three_point_popups sets its frame.
    hit_and_earn(*this, kCourse, kGoldenPoints);
    three_point_popups(world());
    next_drill_step(world(), kCourse);
    remove();
}

void TutoGolden1::on_timer(int i) {
    if (i != kOut) return;
    // A missed golden can is no failure.
    next_drill_step(world(), kCourse);
    remove();
}

// ---------------------------------------------------------------- tuto_horizontal_1
void TutoHorizontal1::on_create() {
    if (world().random().one_in(kCatOdds)) {
        change_to("tuto_horizoncat_1");
        return;
    }
    frame = random_can_look(world());
    anim_speed = 0;
    depth = kDepthPiece;
    // The starting x chooses the direction, so the creator must place the piece first. Left of 240
    // it runs right at 12 per frame; at 240 or beyond it runs left.
    hspeed = x < kCrossingMiddle ? kCrossingCanSpeed : -kCrossingCanSpeed;
}

// There is no patience timer: crossing the field untouched is the miss. From x = 0, for example,
// 57 frames bring it to 684, past the limit of 680. Being removed at once, it needs no flag
// against late presses.
void TutoHorizontal1::on_frame() {
    if (x > kCanGoneRight || x < kCanGoneLeft) {
        start_failure(world());
        remove();
    }
}

void TutoHorizontal1::on_press() {
    if (!course_goes_on(world())) return;  // not gated
    hit_and_earn(*this, kCourse);
    next_drill_step(world(), kCourse);
    remove();
}

// ---------------------------------------------------------------- tuto_horizoncat_1
void TutoHorizoncat1::on_create() {
    anim_speed = kCatIdleSpeed;
    depth = kDepthPiece;
    // Drawn anew for each cat, from 12 to 20, so it is never slower than the crossing can.
    const double speed = world().random().range(kCrossingCatSlowest, kCrossingCatFastest);
    hspeed = x < kCrossingMiddle ? speed : -speed;
}

void TutoHorizoncat1::on_frame() {
    // The slowest speed drawn is 12, so a zero can only come from the stop in on_press. Returning
    // here keeps a tapped cat from calling the next step.
    if (hspeed == 0) return;  // stopped, angry
    // A cat that gets across untouched is a success, the reverse of the can's on_frame.
    if (x <= kCatGoneLeft || x >= kCatGoneRight) {
        next_drill_step(world(), kCourse);
        remove();
    }
}

void TutoHorizoncat1::on_press() {
    if (!press_counts(world(), g())) return;
    stop();
    angry_cat(*this);
    start_failure(world());
    // The angry cat stays 15 frames where it was tapped, while the failure sequence begins.
    set_timer(kGone, kFailedRemoval);
}

void TutoHorizoncat1::on_timer(int i) {
    if (i == kGone) remove();
}

// ---------------------------------------------------------------- the early lessons
namespace {
enum EarlyTimer { kEarlyClose = 0, kEarlyGone = 1 };
// Not to be mixed with Banner above: here frame 4 announces the cat and 3 answers a tap, while in
// Banner 3 is the cat step and 4 the tapped cat.
constexpr int kEarlyCanBanner = 1, kEarlyCatBanner = 4, kEarlyCatTapped = 3;
}  // namespace

// An untouched can lives 150 frames: 75 at full strength with the gate open, then 75 dimmed with
// it closed.
void TutoCan0::on_create() {
    g().click = 1;
    frame = random_can_look(world());
    anim_speed = 0;
    set_timer(kEarlyClose, kEarlyLife);
}

void TutoCan0::on_press() {
    // Only the gate is asked, not the director, so the lesson also works without a running course.
    // It earns nothing.
    if (!gate_open(g())) return;
    create("game_hit", x, y - kHitRise);
    remove();
}

void TutoCan0::on_timer(int i) {
    if (i == kEarlyClose) {
        g().click = 0;
        show_banner(world(), kEarlyCanBanner);
        alpha = kMissedAlpha;
        set_timer(kEarlyGone, kEarlyLife);
    } else if (i == kEarlyGone) {
        remove();
    }
}

// The banner appears with the cat, with no delay, and an untouched cat simply goes after 75
// frames.
void TutoCat0::on_create() {
    g().click = 1;
    anim_speed = kCatIdleSpeed;
    show_banner(world(), kEarlyCatBanner);
    set_timer(kEarlyGone, kEarlyLife);
}

void TutoCat0::on_press() {
    if (!gate_open(g())) return;
    show_banner(world(), kEarlyCatTapped);
    angry_cat(*this);
    // With the gate closed a second tap cannot restart the time again. The first one does: tapped
    // at frame 60, the cat stays until 60 + 75 = 135.
    g().click = 0;
    set_timer(kEarlyGone, kEarlyLife);
}

void TutoCat0::on_timer(int i) {
    if (i == kEarlyGone) remove();
}

}  // namespace vimbo::game::tutorial
