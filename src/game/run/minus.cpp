/*
 * Shows a random can that succeeds if left alone for 25 frames, while an accepted tap costs a
 * point and removes it.
 */
#include "game/run/minus.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerLeave = 0;
constexpr int kPatience = 25;  // frames it waits to be left alone
constexpr double kOwnPopupX = 280;
}  // namespace

void GameCanMinus::on_create() {
    frame = world().random().range(0, kLastCanFrame);
    anim_speed = 0;
    depth = kDepthChallenge;
    set_timer(kTimerLeave, kPatience);
}

void GameCanMinus::on_timer(int i) {
    if (i == kTimerLeave) succeed_by_waiting(*this);
}

void GameCanMinus::on_press() {
    if (!press_counts(*this, g())) return;
    pay(world(), kMinus1, kOwnPopupX);
    // This path does not go through succeed_by_waiting, so it rearms the director itself.
    rearm_director(world());
    remove();
}

}  // namespace vimbo::game::run
