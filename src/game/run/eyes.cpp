#include "game/run/eyes.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerWake = 0;
constexpr int kTimerLeave = 1;
constexpr int kTimerGlare = 0;

constexpr int kLastCanLook = 5;  // six cans, frames 0..5 of spr_can_normal
constexpr int kWakeDelay = 1;
constexpr int kPatience = 25;
constexpr double kBlinkSpeed = 0.4;
constexpr int kGlare = 10;  // the press to the end of the run
}  // namespace

// ---------------------------------------------------------------- game_cat_eyes_master
void GameCatEyesMaster::on_create() {
    const bool pichi = world().random().one_in(kPichiOdds);
    create(pichi ? "game_cat_eyes_pichi" : "game_cat_eyes_piju", kSpawnX, kSpawnY);
    remove();
}

// ---------------------------------------------------------------- the can under the eyes
void EyesPiece::on_draw(Canvas& c) {
    draw_with(*this, c, "spr_can_normal", g().image_index_eyes);
    draw_self(c);
}

// ---------------------------------------------------------------- the eyes
void CatEyes::on_create() {
    g().image_index_eyes = world().random().range(0, kLastCanLook);
    anim_speed = 0;
    depth = kDepthChallenge;
    g().pichi = pichi_;
    set_timer(kTimerWake, kWakeDelay);
    set_timer(kTimerLeave, kPatience);
}

void CatEyes::on_timer(int i) {
    if (i == kTimerWake) anim_speed = kBlinkSpeed;
    if (i == kTimerLeave) succeed_by_waiting(*this);
}

void CatEyes::on_animation_end() {
    // The eyes blink once, then rest open.
    frame = 0;
    anim_speed = 0;
}

void CatEyes::on_press() {
    freeze_the_pair(world(), kind());
    if (!gate_open(g())) return;
    world().sound().play("snd_cat_angry", kEffectPriority, false);
    change_to("game_cat_eyes_fail");
}

// ---------------------------------------------------------------- game_cat_eyes_fail
void GameCatEyesFail::on_create() {
    anim_speed = 0;
    frame = g().pichi == 1 ? 1 : 0;  // the glare of the eyes that were pressed
    set_timer(kTimerGlare, kGlare);
}

void GameCatEyesFail::on_timer(int i) {
    if (i != kTimerGlare) return;
    fail_run(*this, g().counter_eyes, g().pichi == 1 ? RunEnd::through_zero : RunEnd::at_once);
}

}  // namespace vimbo::game::run
