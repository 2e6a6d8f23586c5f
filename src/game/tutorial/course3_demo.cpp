#include <algorithm>

#include "core/number.hpp"
#include "game/run/challenge.hpp"
#include "game/run/droppings.hpp"
#include "game/tutorial/contract.hpp"
#include "game/tutorial/course3.hpp"

namespace vimbo::game::tutorial {

namespace {
constexpr int kCourse = 3;

// Course 3 banner set.
enum Banner {
    kRest = 0,
    kAwayStep,
    kCamoStep,
    kColoursStep,
    kSumsStep,
    kSmokeStep,
    kShitStep,
    kTimerStep,
    kLastWord,
    kMissed
};

constexpr int kInstructionDelay = 5;

// The dragged cat.
constexpr double kCatScale = 1.02;
constexpr double kHoldLeft = 100, kHoldRight = 380;
constexpr double kCoverLeft = 210, kCoverRight = 270;  // the can is covered in between
constexpr int kShakeStep = 3;
constexpr double kShakeFirst = 5, kShake = 10;
constexpr int kAwayTime = 100, kAwayMissedShown = 15, kAwayRepeat = 30;
constexpr double kCatMissedAlpha = 0.5, kCanMissedAlpha = 0.75;
constexpr int kNextStepDelay = 30;

// Camouflage.
constexpr double kCamoStartAlpha = 0.04, kCamoDemoRise = 0.0025, kFoundRise = 0.05;
constexpr int kCamoDemoTime = 90, kCamoShown = 20, kCamoRepeat = 30;
// Down to 640 the can (75 pixels below its place) stays above the MENÚ button.
constexpr int kCamoLeft = 140, kCamoRight = 340, kCamoTop = 500, kCamoBottom = 640;
constexpr int kCamoMissedFrame = 1;

// Colours.
constexpr double kColourMiddleX = 240, kColourLeftX = 150, kColourRightX = 330;
constexpr int kColoursLeadIn = 30, kColoursIntro = 5, kColoursTime = 180;
constexpr int kColoursMissedShown = 60, kColoursNext = 30, kColoursLeave = 10;
constexpr int kBareCan = 5, kLastColour = 4;

// Sums.
constexpr int kSumsLeadIn = 30, kSumsTime = 90, kSumsDimmed = 20, kSumsGone = 30;
constexpr int kAnswerShown = 20, kAnswerNext = 30;
constexpr int kRightMark = 1, kWrongMark = 2;  // frames of spr_can_maths

// Smoke.
constexpr double kSmokeAnimSpeed = 0.4, kReleaseAnimSpeed = 0.25;
constexpr double kTopPressMaxY = 460, kLowPressMinY = 465;
constexpr int kSmokeTime = 90, kReleaseMissedWord = 30, kReleaseRest = 75, kSmokeRepeat = 30;
constexpr int kSmokePaid = 15, kSmokeNext = 30;
constexpr double kCloudLeftX = -240, kCloudRightX = 240;
constexpr double kCloudStartAlpha = 0.05, kCloudRise = 0.05, kDemoCloudFall = 0.025;
constexpr double kCloudSpeed = 2;
constexpr int kDemoCloudHold = 60;

// Droppings.
constexpr double kShitAnimSpeed = 0.25;
constexpr int kShitTime = 90, kShitNext = 30, kShitDropDelay = 5, kShitRest = 20;
constexpr int kShitRestFrame = 3;
constexpr double kShitPoints = 2;
constexpr int kSplats = 2;
// A splat is 84 by 70 pixels and sinks about 10 while it fades: it stays on
// the field and above the MENÚ button.
constexpr int kSplatLeft = 45, kSplatRight = 435, kSplatTop = 200, kSplatBottom = 640;
constexpr double kSplatScale = 3.5, kSplatSink = 0.2, kSplatFadeStart = 0.975, kSplatFade = 0.025;
constexpr int kSplatHold = 10, kLastSplat = 3;

// Countdown.
// The countdown can, placed anew after a miss as at first, stays above the
// MENÚ button, and its badge (102 pixels above its place) below the
// instruction banner (down to 385).
constexpr int kTimerLeft = 100, kTimerRight = 380, kTimerTop = 500, kTimerBottom = 640;
constexpr int kTimerLeadIn = 30, kShowing = 20, kGap = 25, kMissedRest = 30;
constexpr int kTimerWord = 30, kTimerWordShown = 90;

void rise_to_full(Entity& e, double step) {
    e.alpha = std::min(1.0, e.alpha + step);
}
}  // namespace

// ---------------------------------------------------------------- shared rules
void DraggedCat::on_press() {
    if (takes_hold()) mouse_on = 1;
}

void DraggedCat::on_release() {
    if (takes_hold()) mouse_on = 0;
}

bool DraggedCat::follow_pointer() {
    if (mouse_on == 1) x = world().touch_x();
    if (x <= kHoldLeft || x >= kHoldRight) {
        x = std::clamp(x, kHoldLeft, kHoldRight);
        mouse_on = 0;
    }
    return mouse_on == 1;
}

void ColourCan::on_create() {
    frame = kBareCan;
    anim_speed = 0;
    depth = kDepthPiece;
    color = 0;
    change = 1;
}

void ColourCan::on_press() {
    if (!accepts() || change != 1 || color != 0) return;
    const int now = shown_frame();
    if (now == kBareCan) {
        frame = world().random().range(0, kLastColour);
    } else {
        frame = now == kLastColour ? 0 : now + 1;
    }
}

void ColourCan::on_timer(int i) {
    if (i != 0) return;
    color = 1;
    remove();
}

void DroppingsCan::on_create() {
    Random& r = world().random();
    const auto& sounds = run::kDroppingsSounds;
    world().sound().play(
        std::string(
            sounds[static_cast<std::size_t>(r.range(0, static_cast<int>(sounds.size()) - 1))]),
        kEffectPriority, false);
    frame = 0;
    anim_speed = kShitAnimSpeed;
    earn(world(), kCourse, kShitPoints);
    set_timer(0, kShitDropDelay);
}

void DroppingsCan::on_animation_end() {
    if (rested_) return;
    rested_ = true;
    frame = kShitRestFrame;
    anim_speed = 0;
    set_timer(1, rest_);
}

bool colours_match(const World& world, const char* a, const char* b, const char* c) {
    const Entity* ea = world.first(a);
    const Entity* eb = world.first(b);
    const Entity* ec = world.first(c);
    if (!ea || !eb || !ec) return false;
    const int k = ea->shown_frame();
    return k <= kLastColour && eb->shown_frame() == k && ec->shown_frame() == k;
}

void colours_done(World& world, const char* a, const char* b, const char* c) {
    for (const char* kind : {a, b, c}) {
        world.each(kind, [](Entity& can) {
            can.set_timer(0, kColoursLeave);
            if (auto* cc = dynamic_cast<ColourCan*>(&can)) cc->change = 0;
        });
    }
}

void SmokeLook::on_draw(Canvas& c) {
    if (draw_on != 1) return;
    draw_self(c);
    run::draw_with(*this, c, "spr_smokecolor", g().image_index_can);
}

void CountBadge::on_create() {
    anim_speed = 0;
    depth = kDepthPiece - 1;
    on_frame();
}

void CountBadge::on_frame() {
    const Entity* can = world().first(owner_);
    if (!can) return;
    double count = 0;
    if (auto* demo = dynamic_cast<const TutoTimer3a0*>(can)) count = demo->count;
    if (auto* drill = dynamic_cast<const TutoTimer3a*>(can)) count = drill->count;
    frame = 4 - count;  // counts 3, 2, 1 show frames 1, 2, 3
}

// ---------------------------------------------------------------- step 1: can under the cat
namespace {
enum AwayTimer { kShake0 = 0, kShake5 = 5, kAwayOut = 6, kAwayWord = 7, kAwayRepeatT = 8 };
}

void TutoAway3a0::on_create() {
    anim_speed = kCatIdleSpeed;
    xscale = yscale = kCatScale;
    depth = kDepthPiece - 1;  // over its can
    mouse_on = 0;
    g().click = 0;
    g().click_away = 1;
    create("tuto_away_3b_0", kSpawnX, kSpawnY);
    set_timer(kShake0, kShakeStep);
    set_timer(kAwayOut, kAwayTime);
}

bool TutoAway3a0::takes_hold() const {
    return g().click_away == 1;
}

void TutoAway3a0::on_frame() {
    follow_pointer();
    if (x < kCoverLeft || x > kCoverRight) g().click = g().click_away == 1 ? 1 : 0;
}

void TutoAway3a0::on_timer(int i) {
    if (i >= kShake0 && i <= kShake5) {
        static constexpr double kMoves[] = {-kShakeFirst, kShake,  -kShake,
                                            kShake,       -kShake, kShakeFirst};
        if (i == kShake0) show_banner(world(), kAwayStep);
        shake_by(kMoves[i]);
        if (i < kShake5) set_timer(i + 1, kShakeStep);
        return;
    }
    switch (i) {
        case kAwayOut:
            show_banner(world(), kRest);
            alpha = kCatMissedAlpha;
            world().each("tuto_away_3b_0", [](Entity& can) { can.alpha = kCanMissedAlpha; });
            g().click_away = 0;
            // A can covered again cannot pass the step during the missed frames.
            g().click = 0;
            set_timer(kAwayWord, kAwayMissedShown);
            break;
        case kAwayWord:
            show_banner(world(), kMissed);
            set_timer(kAwayRepeatT, kAwayRepeat);
            break;
        case kAwayRepeatT:
            remove_all(world(), "tuto_away_3b_0");
            create("tuto_away_3a_0", kSpawnX, kSpawnY);
            remove();
            break;
        default:
            break;
    }
}

void TutoAway3b0::on_create() {
    frame = random_can_look(world());
    anim_speed = 0;
    depth = kDepthPiece;
}

void TutoAway3b0::on_press() {
    if (!press_counts(world(), g())) return;
    show_banner(world(), kRest);
    hit_and_earn(*this, kCourse);
    set_timer(0, kNextStepDelay);
    remove_all(world(), "tuto_away_3a_0");
    alpha = 0;
    g().click = 0;
}

void TutoAway3b0::on_timer(int i) {
    if (i != 0) return;
    Random& r = world().random();
    const double cx = r.range(kCamoLeft, kCamoRight);
    const double cy = r.range(kCamoTop, kCamoBottom);
    create("tuto_camo_3a_0", cx, cy);
    remove();
}

// ---------------------------------------------------------------- step 2: camouflage
void TutoCamo3a0::on_create() {
    g().click = 1;
    anim_speed = 0;
    frame = 0;
    depth = kDepthPiece;
    alpha = kCamoStartAlpha;
    set_timer(0, kInstructionDelay);
    set_timer(1, kCamoDemoTime);
}

void TutoCamo3a0::on_timer(int i) {
    if (i == 0) show_banner(world(), kCamoStep);
    if (i == 1) g().click = 0;
}

void TutoCamo3a0::on_frame() {
    alpha += kCamoDemoRise;
    if (g().click == 0) change_to("tuto_camo_3c_0");
}

void TutoCamo3a0::on_press() {
    if (!press_counts(world(), g())) return;
    set_timer(1, -1);
    show_banner(world(), kRest);
    change_to("tuto_camo_3b_0");
}

void TutoCamo3b0::on_create() {
    anim_speed = 0;
    set_timer(0, kCamoShown);
}

void TutoCamo3b0::on_frame() {
    rise_to_full(*this, kFoundRise);
}

void TutoCamo3b0::on_timer(int i) {
    if (i != 0) return;
    hit_and_earn(*this, kCourse);
    create("tuto_colours_3a_0", 0, 0);
    remove();
}

void TutoCamo3c0::on_create() {
    show_banner(world(), kMissed);
    frame = kCamoMissedFrame;
    anim_speed = 0;
    set_timer(0, kCamoShown);
}

void TutoCamo3c0::on_frame() {
    rise_to_full(*this, kFoundRise);
}

void TutoCamo3c0::on_timer(int i) {
    if (i == 0) {
        set_timer(1, kCamoRepeat);
    } else if (i == 1) {
        show_banner(world(), kRest);
        Random& r = world().random();
        const double cx = r.range(kCamoLeft, kCamoRight);
        const double cy = r.range(kCamoTop, kCamoBottom);
        create("tuto_camo_3a_0", cx, cy);
        remove();
    }
}

// ---------------------------------------------------------------- step 3: three colours
namespace {
enum ColoursTimer { kClNew = 0, kClIntro = 1, kClOut = 2, kClClear = 3, kClNext = 4 };
constexpr const char* kDemoA = "tuto_colours_3b_0";
constexpr const char* kDemoB = "tuto_colours_3c_0";
constexpr const char* kDemoC = "tuto_colours_3d_0";
}  // namespace

void TutoColours3a0::on_create() {
    colours_tuto_on = 0;
    set_timer(kClNew, kColoursLeadIn);
}

void TutoColours3a0::on_frame() {
    if (colours_tuto_on != 1 || !colours_match(world(), kDemoA, kDemoB, kDemoC)) return;
    colours_done(world(), kDemoA, kDemoB, kDemoC);
    earn(world(), kCourse, 1);
    world().sound().play("snd_hit", kEffectPriority, false);
    set_timer(kClOut, -1);
    set_timer(kClNext, kColoursNext);
    colours_tuto_on = 0;
}

void TutoColours3a0::on_timer(int i) {
    switch (i) {
        case kClNew:
            create(kDemoA, kColourMiddleX, kSpawnY);
            create(kDemoB, kColourLeftX, kSpawnY);
            create(kDemoC, kColourRightX, kSpawnY);
            set_timer(kClOut, kColoursTime);
            colours_tuto_on = 1;
            set_timer(kClIntro, kColoursIntro);
            break;
        case kClIntro:
            show_banner(world(), kColoursStep);
            break;
        case kClOut:
            colours_tuto_on = 0;
            show_banner(world(), kMissed);
            for (const char* k : {kDemoA, kDemoB, kDemoC}) {
                world().each(k, [](Entity& can) { can.alpha = kMissedAlpha; });
            }
            set_timer(kClClear, kColoursMissedShown);
            break;
        case kClClear:
            for (const char* k : {kDemoA, kDemoB, kDemoC}) remove_all(world(), k);
            show_banner(world(), kRest);
            set_timer(kClNew, kColoursLeadIn);
            break;
        case kClNext:
            show_banner(world(), kRest);
            for (const char* k : {kDemoA, kDemoB, kDemoC}) remove_all(world(), k);
            create("tuto_maths_3a_0", 0, 0);
            remove();
            break;
        default:
            break;
    }
}

bool DemoColourCan::accepts() const {
    const Entity* controller = world().first("tuto_colours_3a_0");
    const auto* c = dynamic_cast<const TutoColours3a0*>(controller);
    return c && c->colours_tuto_on == 1;
}

// ---------------------------------------------------------------- step 4: sums
namespace {
enum SumsTimer { kSmNew = 0, kSmIntro = 1, kSmOut = 2, kSmGone = 3, kSmClear = 4 };
constexpr const char* kDemoRight = "tuto_maths_3b_0";
constexpr const char* kDemoWrong = "tuto_maths_3c_0";
}  // namespace

void TutoMaths3a0::on_create() {
    set_timer(kSmNew, kSumsLeadIn);
}

void TutoMaths3a0::on_timer(int i) {
    switch (i) {
        case kSmNew: {
            azar = world().random().range(0, 1);
            g().click = 1;
            const bool right_left = azar == 0;
            create(kDemoRight, right_left ? kLeftX : kRightX, kSpawnY);
            create(kDemoWrong, right_left ? kRightX : kLeftX, kSpawnY);
            set_timer(kSmIntro, kInstructionDelay);
            set_timer(kSmOut, kSumsTime);
            break;
        }
        case kSmIntro:
            show_banner(world(), kSumsStep);
            break;
        case kSmOut:
            show_banner(world(), kRest);
            g().click = 0;
            for (const char* k : {kDemoRight, kDemoWrong}) {
                world().each(k, [](Entity& can) { can.alpha = kMissedAlpha; });
            }
            set_timer(kSmGone, kSumsDimmed);
            break;
        case kSmGone:
            show_banner(world(), kMissed);
            remove_all(world(), kDemoRight);
            remove_all(world(), kDemoWrong);
            set_timer(kSmClear, kSumsGone);
            break;
        case kSmClear:
            show_banner(world(), kRest);
            set_timer(kSmNew, kSumsLeadIn);
            break;
        default:
            break;
    }
}

void DemoAnswer::on_create() {
    frame = 0;
    anim_speed = 0;
    depth = kDepthPiece;
}

void DemoAnswer::on_press() {
    if (!press_counts(world(), g())) return;
    show_banner(world(), kRest);
    remove_all(world(), "tuto_maths_3a_0");
    remove_all(world(), right_ ? kDemoWrong : kDemoRight);
    world().sound().play(right_ ? "snd_hit" : "snd_hit_minus", kEffectPriority, false);
    earn(world(), kCourse, right_ ? 1 : -1);
    set_sprite("spr_can_maths");
    frame = right_ ? kRightMark : kWrongMark;
    anim_speed = 0;
    set_timer(0, kAnswerShown);
    g().click = 0;
}

void DemoAnswer::on_timer(int i) {
    if (i == 0) {
        alpha = 0;
        set_timer(1, kAnswerNext);
    } else if (i == 1) {
        create("tuto_smoke_3a_0", kSpawnX, kSpawnY);
        remove();
    }
}

// ---------------------------------------------------------------- step 5: smoke can
void TutoSmoke3a0::on_create() {
    anim_speed = kSmokeAnimSpeed;
    depth = kDepthPiece;
    g().image_index_can = random_can_look(world());
    set_timer(0, kInstructionDelay);
    set_timer(1, kSmokeTime);
}

void TutoSmoke3a0::on_timer(int i) {
    if (i == 0) show_banner(world(), kSmokeStep);
    if (i == 1) change_to("tuto_smoke_3b_0");
}

void TutoSmoke3a0::on_press() {
    if (!course_goes_on(world())) return;  // not gated
    const double py = world().touch_y();
    if (py <= kTopPressMaxY) {
        set_timer(1, -1);
        change_to("tuto_smoke_3c_0");
    } else if (py >= kLowPressMinY) {
        world().sound().play("snd_hit_minus", kEffectPriority, false);
        change_to("tuto_smoke_3b_0");
    }
}

namespace {
enum ReleaseTimer { kRlWord = 0, kRlRest = 1, kRlRepeat = 2 };
}

void TutoSmoke3b0::on_create() {
    show_banner(world(), kRest);
    world().sound().play("snd_gas", kEffectPriority, false);
    frame = 0;  // the release plays from its start
    anim_speed = kReleaseAnimSpeed;
    create("tuto_smoke_3d_0", kCloudLeftX, 0);
    create("tuto_smoke_3d_0", kCloudRightX, 0);
    draw_on = 1;
    set_timer(kRlWord, kReleaseMissedWord);
    set_timer(kRlRest, kReleaseRest);
}

void TutoSmoke3b0::on_animation_end() {
    draw_on = 0;
    anim_speed = 0;
}

void TutoSmoke3b0::on_timer(int i) {
    switch (i) {
        case kRlWord:
            show_banner(world(), kMissed);
            break;
        case kRlRest:
            show_banner(world(), kRest);
            set_timer(kRlRepeat, kSmokeRepeat);
            break;
        case kRlRepeat:
            create("tuto_smoke_3a_0", kSpawnX, kSpawnY);
            remove();
            break;
        default:
            break;
    }
}

void TutoSmoke3c0::on_create() {
    show_banner(world(), kRest);
    frame = 0;
    draw_on = 1;
    set_timer(0, kSmokePaid);
}

void TutoSmoke3c0::on_timer(int i) {
    if (i == 0) {
        hit_and_earn(*this, kCourse);
        draw_on = 0;
        set_timer(1, kSmokeNext);
    } else if (i == 1) {
        create("tuto_shit_3a_0", kSpawnX, kSpawnY);
        remove();
    }
}

void TutoSmoke3d0::on_create() {
    fade = 0;
    alpha = kCloudStartAlpha;
    hspeed = kCloudSpeed;
    wrap_horizontal = true;
    depth = kDepthOverlay;
    set_timer(0, kDemoCloudHold);
}

void TutoSmoke3d0::on_frame() {
    if (fade == 0 && alpha < 1) alpha += kCloudRise;
    if (fade == 1) alpha -= kDemoCloudFall;
    if (alpha <= kTolerance) remove();
}

void TutoSmoke3d0::on_timer(int i) {
    if (i == 0) fade = 1;
}

// ---------------------------------------------------------------- step 6: droppings can
namespace {
void place_countdown_can(World& world) {
    Random& r = world.random();
    const double cx = r.range(kTimerLeft, kTimerRight);
    const double cy = r.range(kTimerTop, kTimerBottom);
    world.create("tuto_timer_3a_0", cx, cy);
}
}  // namespace

void TutoShit3a0::on_create() {
    g().click = 1;
    anim_speed = kShitAnimSpeed;
    depth = kDepthPiece;
    set_timer(0, kInstructionDelay);
    set_timer(1, kShitTime);
}

void TutoShit3a0::on_timer(int i) {
    if (i == 0) {
        show_banner(world(), kShitStep);
    } else if (i == 1) {
        show_banner(world(), kRest);
        g().click = 0;
        alpha = 0;
        set_timer(2, kShitNext);
    } else if (i == 2) {
        place_countdown_can(world());
        remove();
    }
}

void TutoShit3a0::on_press() {
    if (!press_counts(world(), g())) return;
    set_timer(1, -1);
    show_banner(world(), kRest);
    change_to("tuto_shit_3b_0");
}

TutoShit3b0::TutoShit3b0() : DroppingsCan(kShitRest) {}

void TutoShit3b0::on_timer(int i) {
    if (i == 0) {
        Random& r = world().random();
        for (int n = 0; n < kSplats; ++n) {
            const double sx = r.range(kSplatLeft, kSplatRight);
            const double sy = r.range(kSplatTop, kSplatBottom);
            create("tuto_shit_3c_0", sx, sy);
        }
    } else if (i == 1) {
        place_countdown_can(world());
        remove();
    }
}

void TutoShit3c0::on_create() {
    xscale = yscale = kSplatScale;
    frame = world().random().range(0, kLastSplat);
    anim_speed = 0;
    alpha = 1;
    depth = kDepthOverlay;
    set_timer(0, kSplatHold);
}

void TutoShit3c0::on_timer(int i) {
    if (i == 0) alpha = kSplatFadeStart;
}

void TutoShit3c0::on_frame() {
    y += kSplatSink;
    if (alpha < 1) alpha -= kSplatFade;
    if (alpha <= kTolerance) remove();
}

// ---------------------------------------------------------------- step 7: countdown can
namespace {
enum CountdownTimer {
    kCd1 = 0,
    kCdEnd1 = 1,
    kCd2 = 2,
    kCdEnd2 = 3,
    kCd3 = 4,
    kCdMissed = 5,
    kCdRepeat = 6,
    kCdWord = 7,
    kCdEnd = 8
};
constexpr const char* kDemoBadge = "tuto_timer_3b_0";
}  // namespace

void TutoTimer3a0::on_create() {
    alpha = 0;
    anim_speed = 0;
    depth = kDepthPiece;
    touch = 0;
    count = 3;
    show_banner(world(), kTimerStep);
    set_timer(kCd1, kTimerLeadIn);
}

void TutoTimer3a0::show(double which, int next_timer) {
    count = which;
    touch = 1;
    create(kDemoBadge, x, y);
    alpha = 1;
    set_timer(next_timer, kShowing);
}

void TutoTimer3a0::hide() {
    remove_all(world(), kDemoBadge);
    touch = 0;
    alpha = 0;
}

void TutoTimer3a0::on_timer(int i) {
    Random& r = world().random();
    auto move = [this, &r] {
        x = r.range(kTimerLeft, kTimerRight);
        y = r.range(kTimerTop, kTimerBottom);
    };
    switch (i) {
        case kCd1:
            show(3, kCdEnd1);
            break;
        case kCdEnd1:
            hide();
            set_timer(kCd2, kGap);
            break;
        case kCd2:
            move();
            show(2, kCdEnd2);
            break;
        case kCdEnd2:
            hide();
            set_timer(kCd3, kGap);
            break;
        case kCd3:
            move();
            show(1, kCdMissed);
            break;
        case kCdMissed:
            remove_all(world(), kDemoBadge);
            show_banner(world(), kMissed);
            touch = 0;  // it stays visible but counts nothing
            set_timer(kCdRepeat, kMissedRest);
            break;
        case kCdRepeat:
            show_banner(world(), kRest);
            place_countdown_can(world());
            remove();
            break;
        case kCdWord:
            show_banner(world(), kLastWord);
            set_timer(kCdEnd, kTimerWordShown);
            break;
        case kCdEnd:
            show_banner(world(), kRest);
            next_drill_step(world(), kCourse);
            remove();
            break;
        default:
            break;
    }
}

void TutoTimer3a0::on_press() {
    if (touch != 1 || !course_goes_on(world())) return;
    alpha = 0;
    show_banner(world(), kRest);
    hit_and_earn(*this, kCourse);
    set_timer(kCdWord, kTimerWord);
    remove_all(world(), kDemoBadge);
    for (int t = kCd1; t <= kCdRepeat; ++t) set_timer(t, -1);
    touch = 0;
}

}  // namespace vimbo::game::tutorial
