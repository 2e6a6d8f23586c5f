/*
 * Runs the shared can and cat on two timers: kOut ends the patience, kGone clears a failed piece.
 * A tapped can or an ignored cat asks for the next drill step and goes at once. A missed can or a
 * tapped cat starts the failure and stays for the rule's removal time.
 */
#include "game/tutorial/pieces.hpp"

#include "game/tutorial/contract.hpp"

namespace vimbo::game::tutorial {

namespace {
enum DrillTimer { kOut = 0, kGone = 1 };
}

void DrillCan::on_create() {
    anim_speed = 0;
    depth = kDepthPiece;
    set_timer(kOut, rule_.patience);
}

void DrillCan::on_press() {
    if (!press_counts(world(), g())) return;
    hit_and_earn(*this, rule_.course);
    next_drill_step(world(), rule_.course);
    remove();
}

void DrillCan::on_timer(int i) {
    if (i == kOut) {
        g().click = 0;
        alpha = kMissedAlpha;
        start_failure(world());
        set_timer(kGone, rule_.removal);
    } else if (i == kGone) {
        remove();
    }
}

void DrillCat::on_create() {
    anim_speed = kCatIdleSpeed;
    depth = kDepthPiece;
    set_timer(kOut, rule_.patience);
}

void DrillCat::on_press() {
    if (!press_counts(world(), g())) return;
    // Without this the patience could still run out during the failure and call the next drill
    // step.
    set_timer(kOut, -1);
    turn_angry(*this, "spr_cats_angry", kAngryCatLook);
    start_failure(world());
    set_timer(kGone, rule_.removal);
}

void DrillCat::on_timer(int i) {
    if (i == kOut) {
        next_drill_step(world(), rule_.course);
        remove();
    } else if (i == kGone) {
        remove();
    }
}

}  // namespace vimbo::game::tutorial
