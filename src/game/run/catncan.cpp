/*
 * Runs a can that succeeds when left alone for 25 frames and fails when pressed. An accepted press
 * counts the failure and changes the piece into one of two outcome kinds, whose animation plays
 * before end_run picks the ending. The colour lives in the shared global state, so the outcome
 * draws the same one the idle can had.
 */
#include "game/run/catncan.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerWake = 0;
constexpr int kTimerLeave = 1;
constexpr int kCatncanPichiOdds = 8;
constexpr int kLastColour = 5;  // six colours, frames 0..5 of spr_only_colours
constexpr int kWakeDelay = 1;
constexpr int kPatience = 25;
constexpr double kIdleAnimSpeed = 0.2;
}  // namespace

// ---------------------------------------------------------------- game_catncan
void GameCatncan::on_create() {
    anim_speed = 0;
    depth = kDepthChallenge;
    Random& r = world().random();
    pichi = r.one_in(kCatncanPichiOdds) ? 1 : 0;
    g().image_index_can = r.range(0, kLastColour);
    set_timer(kTimerWake, kWakeDelay);
    set_timer(kTimerLeave, kPatience);
}

void GameCatncan::on_timer(int i) {
    if (i == kTimerWake) anim_speed = kIdleAnimSpeed;
    if (i == kTimerLeave) succeed_by_waiting(*this);
}

void GameCatncan::on_press() {
    // The freeze spares this kind, and the outcome kinds are not in kPairKinds, so the burst can
    // still play out.
    freeze_the_pair(world(), kind());
    if (!gate_open(g())) return;
    world().sound().play("snd_cat_angry", kEffectPriority, false);
    g().counter_catncan += 1;
    change_to(pichi == 1 ? "game_catncan_pichi" : "game_catncan_piju");
}

void GameCatncan::on_draw(Canvas& c) {
    draw_self(c);
    draw_with(*this, c, "spr_only_colours", g().image_index_can);
}

// ---------------------------------------------------------------- outcomes
void CatncanOutcome::on_draw(Canvas& c) {
    // Colour first here, so the cat covers it; the idle can draws it last, over its own picture.
    draw_with(*this, c, "spr_only_colours", g().image_index_can);
    draw_self(c);
}

void GameCatncanPiju::end_run() {
    create(kGameOver, 0, 0);
}

void GameCatncanPichi::end_run() {
    create(kZeroOver, kPopupX, kPopupY);
}

}  // namespace vimbo::game::run
