#include "game/run/tail.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerWake = 0;
constexpr int kTimerLeave = 1;
constexpr int kTimerEnd = 2;
constexpr int kLastColour = 5;  // six colours, frames 0..5 of spr_only_colours
constexpr int kWakeDelay = 1;
constexpr int kPatience = 25;
constexpr int kBristle = 10;  // the press to the end of the run
constexpr double kIdleAnimSpeed = 0.2;
constexpr int kAngryOrdinary = 0, kAngryPichi = 1;  // frames of spr_cat_tail_angry
}  // namespace

void GameCatTail::on_create() {
    anim_speed = 0;
    depth = kDepthChallenge;
    pichi = 0;
    Random& r = world().random();
    if (r.one_in(kPichiOdds)) {
        pichi = 1;
        set_sprite("spr_cat_tail_pichi");
        frame = 0;
        anim_speed = kIdleAnimSpeed;
    }
    image_index_tail = r.range(0, kLastColour);
    set_timer(kTimerWake, kWakeDelay);
    set_timer(kTimerLeave, kPatience);
}

void GameCatTail::on_timer(int i) {
    if (i == kTimerWake) {
        // Once angry, the tail's face stays as it is: the angry picture's two
        // frames are two faces, not an animation.
        if (!angry_) anim_speed = kIdleAnimSpeed;
    } else if (i == kTimerLeave) {
        succeed_by_waiting(*this);
    } else if (i == kTimerEnd) {
        // The counter grew at the press; now the run ends.
        if (pichi == 1) {
            create(kZeroOver, kPopupX, kPopupY);
        } else {
            create(kGameOver, 0, 0);
        }
    }
}

void GameCatTail::on_press() {
    freeze_the_pair(world(), kind());
    if (!gate_open(g()) || angry_) return;
    angry_ = true;
    set_timer(kTimerLeave, -1);
    world().sound().play("snd_cat_angry", kEffectPriority, false);
    g().counter_tail += 1;
    set_sprite("spr_cat_tail_angry");
    anim_speed = 0;
    frame = pichi == 1 ? kAngryPichi : kAngryOrdinary;
    set_timer(kTimerEnd, kBristle);
}

void GameCatTail::on_draw(Canvas& c) {
    draw_with(*this, c, "spr_only_colours", image_index_tail);
    draw_self(c);
}

}  // namespace vimbo::game::run
