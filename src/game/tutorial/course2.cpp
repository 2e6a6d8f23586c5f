#include "game/tutorial/course2.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "game/run/challenge.hpp"
#include "game/tutorial/contract.hpp"

namespace vimbo::game::tutorial {

namespace {
constexpr int kCourse = 2;

// Course 2 banner set.
enum Banner {
    kRest = 0,
    kFalsecatStep,
    kTailStep,
    kPairStep,
    kNestingStep,
    kNestingOpened,
    kLastWord,
    kWrong
};

constexpr int kInstructionDelay = 5;
constexpr int kFalsecatPatience = 120, kWrongShown = 45, kRepeatDelay = 30, kNextStepDelay = 30;
constexpr int kWakeDelay = 1, kOpenDelay = 4, kLeaveAlone = 100;
constexpr int kTailTappedShown = 45, kTailRepeatDelay = 45;
constexpr int kPairTappedDelay = 10;
constexpr int kRevealRest = 4;  // the can'n'cat reveal rests on this frame
constexpr int kRevealHold = 15, kRevealFade = 15;
constexpr int kEyesTappedHold = 30, kEyesFade = 15;
constexpr double kCatncanDemoSpeed = 0.15, kEyesDemoSpeed = 0.25, kEyesDrillSpeed = 0.4;
constexpr double kRevealSpeed = 0.2;
constexpr int kAngryTail = 0;  // frame of spr_cat_tail_angry

// Nesting cans.
constexpr double kDemoBigY = 560, kDrillBigY = 545;
constexpr double kBigScale = 1.5;
constexpr int kAllOpened = 3;
constexpr int kDemoNestingTime = 180, kDemoNestingMissedShown = 30;
constexpr int kNestingOpenedShown = 45, kNestingLastWord = 60, kNestingEnd = 15;
constexpr int kDrillNestingTime = 120, kDrillNestingRearm = 35;
constexpr int kSplitDelay = 5, kLastSplitSplash = 10;

// Drill.
constexpr int kCanPatience = 40, kCatPatience = 35, kCatLikePatience = 30;
constexpr int kFailedRemoval = 12, kCatFailedRemoval = 15;
constexpr int kTailFailDelay = 10, kEyesFailDelay = 10;
constexpr int kLastPairDraw = 6, kLastPairCan = 3, kLastPairCat = 5;

// Pair halves stand this far apart: their pictures are drawn narrower than it.
constexpr double kPairGap = kRightX - kLeftX;
constexpr double kPairMargin = 2;

void fresh_demo_pair(World& world) {
    world.create("tuto_catncan_2_0a", kLeftX, kSpawnY);
    world.create("tuto_eyes_2_0a", kRightX, kSpawnY);
}

void remove_all(World& world, const std::vector<std::string_view>& kinds) {
    for (std::string_view k : kinds) world.each(k, [](Entity& e) { e.remove(); });
}

void dim_all(World& world, const std::vector<std::string_view>& kinds) {
    for (std::string_view k : kinds) world.each(k, [](Entity& e) { e.alpha = kMissedAlpha; });
}
}  // namespace

void fit_pair_half(Entity& half) {
    if (!half.sprite()) return;
    const double widest = kPairGap - kPairMargin;
    const double scale = std::min(1.0, widest / half.sprite()->width);
    half.xscale *= scale;
    half.yscale *= scale;
}

// ---------------------------------------------------------------- looks
void CatncanLook::on_draw(Canvas& c) {
    draw_self(c);
    run::draw_with(*this, c, "spr_only_colours", g().image_index_can);
}

void BandUnderLook::on_draw(Canvas& c) {
    run::draw_with(*this, c, "spr_only_colours", g().image_index_can);
    draw_self(c);
}

void TailLook::on_draw(Canvas& c) {
    run::draw_with(*this, c, "spr_only_colours", image_index_tail);
    draw_self(c);
}

void EyesLook::on_draw(Canvas& c) {
    run::draw_with(*this, c, "spr_can_normal", g().image_index_eyes);
    draw_self(c);
}

// ---------------------------------------------------------------- tuto_falsecat_2_0
namespace {
enum FalsecatTimer { kFcOpen = 0, kFcMissed = 1, kFcClear = 2, kFcNext = 3, kFcRepeat = 4 };
}

void TutoFalsecat20::on_create() {
    frame = 0;
    anim_speed = 0;
    depth = kDepthPiece;
    set_timer(kFcOpen, kInstructionDelay);
}

void TutoFalsecat20::on_press() {
    if (!press_counts(world(), g())) return;
    set_timer(kFcMissed, -1);
    show_banner(world(), kRest);
    hit_and_earn(*this, kCourse);
    set_timer(kFcNext, kNextStepDelay);
    alpha = 0;
    g().click = 0;
}

void TutoFalsecat20::on_timer(int i) {
    switch (i) {
        case kFcOpen:
            g().click = 1;
            show_banner(world(), kFalsecatStep);
            set_timer(kFcMissed, kFalsecatPatience);
            break;
        case kFcMissed:
            show_banner(world(), kWrong);
            g().click = 0;
            alpha = kMissedAlpha;
            set_timer(kFcClear, kWrongShown);
            break;
        case kFcClear:
            show_banner(world(), kRest);
            alpha = 0;
            set_timer(kFcRepeat, kRepeatDelay);
            break;
        case kFcRepeat:
            create("tuto_falsecat_2_0", kSpawnX, kSpawnY);
            remove();
            break;
        case kFcNext:
            create("tuto_tail_2_0", kSpawnX, kSpawnY);
            remove();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- tuto_tail_2_0
namespace {
enum TailTimer { kTlWake = 0, kTlOpen = 1, kTlLeft = 2, kTlTapped = 3, kTlNext = 4, kTlRepeat = 5 };
}

void TutoTail20::on_create() {
    anim_speed = 0;
    depth = kDepthPiece;
    image_index_tail = random_can_look(world());
    set_timer(kTlWake, kWakeDelay);
}

void TutoTail20::on_press() {
    if (!press_counts(world(), g())) return;
    show_banner(world(), kWrong);
    set_timer(kTlLeft, -1);
    turn_angry(*this, "spr_cat_tail_angry", kAngryTail);
    set_timer(kTlTapped, kTailTappedShown);
    g().click = 0;
}

void TutoTail20::on_timer(int i) {
    switch (i) {
        case kTlWake:
            anim_speed = kCatIdleSpeed;
            set_timer(kTlOpen, kOpenDelay);
            break;
        case kTlOpen:
            g().click = 1;
            show_banner(world(), kTailStep);
            set_timer(kTlLeft, kLeaveAlone);
            break;
        case kTlLeft:
            show_banner(world(), kRest);
            set_timer(kTlNext, kNextStepDelay);
            alpha = 0;
            g().click = 0;
            break;
        case kTlNext:
            fresh_demo_pair(world());
            remove();
            break;
        case kTlTapped:
            show_banner(world(), kRest);
            alpha = 0;
            set_timer(kTlRepeat, kTailRepeatDelay);
            break;
        case kTlRepeat:
            create("tuto_tail_2_0", kSpawnX, kSpawnY);
            remove();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- the demonstration pair
namespace {
enum PairTimer { kPrWake = 0, kPrOpen = 1, kPrLeft = 2, kPrTapped = 3, kPrNext = 4 };

// The shared steps of the two halves of the demonstration pair.
void pair_timer(Entity& self, GlobalState& g, int i, double speed, bool leads,
                std::string_view tapped_kind) {
    World& world = self.world();
    switch (i) {
        case kPrWake:
            self.anim_speed = speed;
            self.set_timer(kPrOpen, kOpenDelay);
            break;
        case kPrOpen:
            g.click = 1;
            show_banner(world, kPairStep);
            self.set_timer(kPrLeft, kLeaveAlone);
            break;
        case kPrLeft:
            g.click = 0;
            show_banner(world, kRest);
            self.set_timer(kPrNext, kNextStepDelay);
            self.alpha = 0;
            break;
        case kPrNext:
            if (leads) world.create("tuto_russian_2_0a", 0, 0);
            self.remove();
            break;
        case kPrTapped:
            self.change_to(tapped_kind);
            break;
        default:
            break;
    }
}

void pair_pressed(Entity& self, GlobalState& g, const std::vector<std::string_view>& partner) {
    World& world = self.world();
    show_banner(world, kWrong);
    self.set_timer(kPrLeft, -1);
    remove_all(world, partner);
    world.sound().play("snd_cat_angry", kEffectPriority, false);
    self.set_timer(kPrTapped, kPairTappedDelay);
    g.click = 0;
}
}  // namespace

void TutoCatncan20a::on_create() {
    anim_speed = 0;
    depth = kDepthPiece;
    g().image_index_can = random_can_look(world());
    fit_pair_half(*this);
    set_timer(kPrWake, kWakeDelay);
}

void TutoCatncan20a::on_press() {
    if (!press_counts(world(), g())) return;
    pair_pressed(*this, g(), {"tuto_eyes_2_0a", "tuto_eyes_2_0b"});
}

void TutoCatncan20a::on_timer(int i) {
    pair_timer(*this, g(), i, kCatncanDemoSpeed, true, "tuto_catncan_2_0b");
}

void TutoEyes20a::on_create() {
    anim_speed = 0;
    depth = kDepthPiece;
    g().image_index_eyes = random_can_look(world());
    fit_pair_half(*this);
    set_timer(kPrWake, kWakeDelay);
}

void TutoEyes20a::on_press() {
    if (!press_counts(world(), g())) return;
    pair_pressed(*this, g(), {"tuto_catncan_2_0a", "tuto_catncan_2_0b"});
}

void TutoEyes20a::on_timer(int i) {
    pair_timer(*this, g(), i, kEyesDemoSpeed, false, "tuto_eyes_2_0b");
}

void TutoEyes20a::on_animation_end() {
    frame = 0;  // they blink once
    anim_speed = 0;
}

namespace {
enum RevealTimer { kRvFade = 0, kRvNext = 1 };
}

void TutoCatncan20b::on_create() {
    frame = 0;  // the reveal plays from its start
    anim_speed = kRevealSpeed;
}

void TutoCatncan20b::on_animation_end() {
    if (revealed_) return;
    revealed_ = true;
    frame = kRevealRest;
    anim_speed = 0;
    set_timer(kRvFade, kRevealHold);
}

void TutoCatncan20b::on_timer(int i) {
    if (i == kRvFade) {
        alpha = 0;
        set_timer(kRvNext, kRevealFade);
    } else if (i == kRvNext) {
        fresh_demo_pair(world());
        remove();
    }
}

void TutoEyes20b::on_create() {
    frame = 0;
    anim_speed = 0;
    set_timer(kRvFade, kEyesTappedHold);
}

void TutoEyes20b::on_timer(int i) {
    if (i == kRvFade) {
        alpha = 0;
        set_timer(kRvNext, kEyesFade);
    } else if (i == kRvNext) {
        fresh_demo_pair(world());
        remove();
    }
}

// ---------------------------------------------------------------- nesting cans
namespace {
enum NestingDemoTimer {
    kNdOpen = 0,
    kNdOut = 1,
    kNdRepeat = 2,
    kNdWord = 3,
    kNdRest = 4,
    kNdEnd = 5
};
const std::vector<std::string_view> kDemoNests = {"tuto_russian_2_0b", "tuto_russian_2_0c"};
const std::vector<std::string_view> kDrillNests = {"tuto_russian_2b", "tuto_russian_2c"};
}  // namespace

void TutoRussian20a::on_create() {
    create("tuto_russian_2_0b", kSpawnX, kDemoBigY);
    g().russian = 0;
    show_banner(world(), kNestingStep);
    set_timer(kNdOpen, kInstructionDelay);
}

void TutoRussian20a::on_frame() {
    if (g().russian != kAllOpened) return;
    earn(world(), kCourse, 1);
    create(kPoints, kPointsX, kPointsY);
    show_banner(world(), kNestingOpened);
    set_timer(kNdOut, -1);
    set_timer(kNdWord, kNestingOpenedShown);
    g().russian = 0;
}

void TutoRussian20a::on_timer(int i) {
    switch (i) {
        case kNdOpen:
            g().click = 1;
            set_timer(kNdOut, kDemoNestingTime);
            break;
        case kNdOut:
            g().click = 0;
            dim_all(world(), kDemoNests);
            show_banner(world(), kWrong);
            set_timer(kNdRepeat, kDemoNestingMissedShown);
            break;
        case kNdRepeat:
            show_banner(world(), kRest);
            remove_all(world(), kDemoNests);
            create("tuto_russian_2_0a", 0, 0);
            remove();
            break;
        case kNdWord:
            show_banner(world(), kLastWord);
            set_timer(kNdRest, kNestingLastWord);
            break;
        case kNdRest:
            show_banner(world(), kRest);
            set_timer(kNdEnd, kNestingEnd);
            break;
        case kNdEnd:
            next_drill_step(world(), kCourse);
            remove();
            break;
        default:
            break;
    }
}

void NestingBig::on_create() {
    frame = random_can_look(world());
    anim_speed = 0;
    xscale = yscale = kBigScale;
    depth = kDepthPiece;
}

void NestingBig::on_press() {
    if (!press_counts(world(), g())) return;
    g().russian += 1;
    create(split_, x, y - kHitRise);
    remove();
}

void NestingSplit::on_create() {
    world().sound().play("snd_hit", kEffectPriority, false);
    frame = world().random().range(0, kLastSplitSplash);
    anim_speed = 0;
    depth = kDepthHit;
    set_timer(0, kSplitDelay);
}

void NestingSplit::on_timer(int i) {
    if (i != 0) return;
    create(small_, kLeftX, kSpawnY);
    create(small_, kRightX, kSpawnY);
    remove();
}

void NestingSmall::on_create() {
    frame = random_can_look(world());
    anim_speed = 0;
    depth = kDepthPiece;
}

void NestingSmall::on_press() {
    if (!press_counts(world(), g())) return;
    g().russian += 1;
    create(kHitNopoint, x, y - kHitRise);
    remove();
}

// ---------------------------------------------------------------- drill: cans and cats
namespace {
enum DrillTimer { kOut = 0, kGone = 1, kFail = 2, kLast = 3 };

// The cat-like drill pieces (can'n'cat, eyes, tail): still, then they wake
// after a moment; left alone for their patience, the course goes on.
void arm_cat_like(Entity& piece) {
    piece.anim_speed = 0;
    piece.depth = kDepthPiece;
    piece.set_timer(kOut, kWakeDelay);
    piece.set_timer(kGone, kCatLikePatience);
}

// A cat-like piece pressed: neither its wake nor its patience runs on, even
// when the press came in its very first frame.
void stop_cat_like(Entity& piece) {
    piece.set_timer(kOut, -1);
    piece.set_timer(kGone, -1);
}

// Timers kOut and kGone of a cat-like piece; true when `i` was one of them.
bool cat_like_timer(Entity& piece, int i, double wake_speed) {
    if (i == kOut) {
        piece.anim_speed = wake_speed;
        return true;
    }
    if (i == kGone) {
        next_drill_step(piece.world(), kCourse);
        piece.remove();
        return true;
    }
    return false;
}
}  // namespace

TappedCan2::TappedCan2() : DrillCan({kCourse, kCanPatience, kFailedRemoval}) {}

void TappedCan2::on_create() {
    frame = 0;
    DrillCan::on_create();
}

void TutoCan2::on_create() {
    TappedCan2::on_create();
    frame = random_can_look(world());
}

TutoCat2::TutoCat2() : DrillCat({kCourse, kCatPatience, kCatFailedRemoval}) {}

namespace {
std::string_view pair_half(int draw) {
    if (draw <= kLastPairCan) return "tuto_can_2";
    if (draw <= kLastPairCat) return "tuto_cat_2";
    return "tuto_falsecat_2";
}
}  // namespace

void TutoPairsMaster2::on_create() {
    Random& r = world().random();
    azar_left = r.range(0, kLastPairDraw);
    azar_right = r.range(0, kLastPairDraw);
    for (const auto& [draw, px] : {std::pair{azar_left, kLeftX}, std::pair{azar_right, kRightX}}) {
        if (Entity* half = create(pair_half(static_cast<int>(draw)), px, kSpawnY)) {
            fit_pair_half(*half);
        }
    }
    remove();
}

// ---------------------------------------------------------------- drill: cans with a cat
void TutoCatncan2a::on_create() {
    g().image_index_can = random_can_look(world());
    arm_cat_like(*this);
}

void TutoCatncan2a::on_press() {
    if (!press_counts(world(), g())) return;
    stop_cat_like(*this);
    world().sound().play("snd_cat_angry", kEffectPriority, false);
    change_to("tuto_catncan_2b");
}

void TutoCatncan2a::on_timer(int i) {
    cat_like_timer(*this, i, kRevealSpeed);
}

void TutoCatncan2b::on_create() {
    frame = 0;  // the reveal plays from its start
    anim_speed = kRevealSpeed;
}

void TutoCatncan2b::on_animation_end() {
    if (revealed_) return;
    revealed_ = true;
    frame = kRevealRest;
    anim_speed = 0;
    start_failure(world());
    set_timer(kOut, kFailedRemoval);
}

void TutoCatncan2b::on_timer(int i) {
    if (i == kOut) remove();
}

void TutoEyes2a::on_create() {
    g().image_index_eyes = random_can_look(world());
    arm_cat_like(*this);
}

void TutoEyes2a::on_press() {
    if (!press_counts(world(), g())) return;
    stop_cat_like(*this);
    world().sound().play("snd_cat_angry", kEffectPriority, false);
    change_to("tuto_eyes_2b");
}

void TutoEyes2a::on_timer(int i) {
    cat_like_timer(*this, i, kEyesDrillSpeed);
}

void TutoEyes2a::on_animation_end() {
    frame = 0;
    anim_speed = 0;
}

void TutoEyes2b::on_create() {
    frame = 0;
    anim_speed = 0;
    set_timer(kOut, kEyesFailDelay);
}

void TutoEyes2b::on_timer(int i) {
    if (i == kOut) {
        start_failure(world());
        set_timer(kGone, kFailedRemoval);
    } else if (i == kGone) {
        remove();
    }
}

void TutoTail2::on_create() {
    image_index_tail = random_can_look(world());
    arm_cat_like(*this);
}

void TutoTail2::on_press() {
    if (pressed_ || !press_counts(world(), g())) return;
    pressed_ = true;
    stop_cat_like(*this);
    turn_angry(*this, "spr_cat_tail_angry", kAngryTail);
    set_timer(kFail, kTailFailDelay);
}

void TutoTail2::on_timer(int i) {
    if (cat_like_timer(*this, i, kCatIdleSpeed)) return;
    switch (i) {
        case kFail:
            start_failure(world());
            set_timer(kLast, kFailedRemoval);
            break;
        case kLast:
            remove();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- drill: nesting cans
void TutoRussian2a::on_create() {
    create("tuto_russian_2b", kSpawnX, kDrillBigY);
    g().russian = 0;
    set_timer(kOut, kDrillNestingTime);
}

void TutoRussian2a::on_frame() {
    if (g().russian != kAllOpened) return;
    earn(world(), kCourse, 1);
    create(kPoints, kPointsX, kPointsY);
    next_drill_step(world(), kCourse, kDrillNestingRearm);
    remove();
}

void TutoRussian2a::on_timer(int i) {
    if (i == kOut) {
        dim_all(world(), kDrillNests);
        start_failure(world());
        set_timer(kGone, kCatFailedRemoval);
    } else if (i == kGone) {
        remove_all(world(), kDrillNests);
        remove();
    }
}

}  // namespace vimbo::game::tutorial
