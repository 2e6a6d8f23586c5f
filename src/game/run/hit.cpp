#include "game/run/hit.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerGone = 0;
constexpr int kShownFrames = 8;
constexpr int kLastLook = 9;  // ten splashes, frames 0..9
}  // namespace

void GameHit::on_create() {
    world().sound().play("snd_hit", kEffectPriority, false);
    frame = world().random().range(0, kLastLook);
    anim_speed = 0;
    depth = kDepthHit;
    set_timer(kTimerGone, kShownFrames);
}

void GameHit::on_timer(int i) {
    if (i == kTimerGone) remove();
}

}  // namespace vimbo::game::run
