/*
 * Lives exactly as long as its animation, with no timer of its own.
 */
#include "game/run/explosion.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
// At zero the animation would never reach the end that removes it.
constexpr double kAnimSpeed = 0.25;
}

void Explosion::on_create() {
    anim_speed = kAnimSpeed;
    depth = kDepthHit;
}

void Explosion::on_animation_end() {
    remove();
}

}  // namespace vimbo::game::run
