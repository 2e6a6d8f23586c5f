/*
 * Runs two pieces that pay nothing when left alone for 25 frames and end the run when pressed. The
 * plain cat stays in place, swaps its sprite and fails at once through fail_run. The false can
 * raises a counter, then changes into an outcome kind that closes the gate, plays its animation
 * and only then calls end_run. In both, pichi is drawn at creation and later chooses the ending.
 */
#include "game/run/cats.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerLeave = 0;
constexpr int kCatPatience = 25;  // frames to leave it alone
constexpr double kIdleAnimSpeed = 0.2;
constexpr int kCatPichiOdds = 6;
constexpr int kFalsecanPichiOdds = 8;
constexpr int kAngryOrdinary = 0, kAngryPichi = 1;  // frames of spr_cats_angry
constexpr int kOutcomeRest = 4;                     // resting frame of an outcome
}  // namespace

// ---------------------------------------------------------------- game_cat
void GameCat::on_create() {
    anim_speed = kIdleAnimSpeed;
    depth = kDepthChallenge;
    pichi = 0;
    if (world().random().one_in(kCatPichiOdds)) {
        set_sprite("spr_pichi_normal");
        frame = 0;
        anim_speed = kIdleAnimSpeed;
        pichi = 1;
    }
    set_timer(kTimerLeave, kCatPatience);
}

void GameCat::on_timer(int i) {
    if (i == kTimerLeave) succeed_by_waiting(*this);
}

void GameCat::on_press() {
    freeze_the_pair(world(), kind());
    if (!gate_open(g())) return;
    // Still armed, this timer would call succeed_by_waiting and remove the cat after it had
    // already failed.
    set_timer(kTimerLeave, -1);  // it stays, angry, until the end freezes it
    world().sound().play("snd_cat_angry", kEffectPriority, false);
    set_sprite("spr_cats_angry");
    anim_speed = 0;
    frame = pichi == 1 ? kAngryPichi : kAngryOrdinary;
    fail_run(*this, g().counter_cat, pichi == 1 ? RunEnd::through_zero : RunEnd::at_once);
}

// ---------------------------------------------------------------- game_cat_falsecan
void GameCatFalsecan::on_create() {
    anim_speed = kIdleAnimSpeed;
    depth = kDepthChallenge;
    pichi = world().random().one_in(kFalsecanPichiOdds) ? 1 : 0;
    set_timer(kTimerLeave, kCatPatience);
}

void GameCatFalsecan::on_timer(int i) {
    if (i == kTimerLeave) succeed_by_waiting(*this);
}

void GameCatFalsecan::on_press() {
    freeze_the_pair(world(), kind());
    if (!gate_open(g())) return;
    world().sound().play("snd_cat_angry", kEffectPriority, false);
    // False cans count with the can'n'cat challenge; they have no counter
    // of their own.
    g().counter_catncan += 1;
    change_to(pichi == 1 ? "game_cat_falsecan_pichi" : "game_cat_falsecan_piju");
}

void GameCatFalsecan::on_draw(Canvas& c) {
    draw_self(c);
    if (!visible) return;
    // The marker goes over the can's own picture, frame 1 for pichi and 0 otherwise; if the sprite
    // is not found, the marker is skipped.
    if (const SpriteInfo* marker = world().find_sprite("spr_cat_empty")) {
        c.sprite(*marker, pichi == 1 ? 1 : 0, x, y, xscale, yscale, angle, alpha);
    }
}

// ---------------------------------------------------------------- outcomes
void FalsecanOutcome::on_create() {
    // The end of the run is not created until the animation finishes, so the gate closes now to
    // keep gated presses from counting in between.
    g().click = 0;
    anim_speed = kIdleAnimSpeed;
}

void FalsecanOutcome::on_animation_end() {
    // The flag is set before end_run, so a repeated animation end cannot create a second ending.
    if (ended_) return;
    ended_ = true;
    frame = kOutcomeRest;
    anim_speed = 0;
    end_run();
}

void GameCatFalsecanPiju::end_run() {
    create(kGameOver, 0, 0);
}

void GameCatFalsecanPichi::end_run() {
    create(kZeroOver, kPopupX, kPopupY);
}

}  // namespace vimbo::game::run
