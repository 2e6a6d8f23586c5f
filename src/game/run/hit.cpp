#include "game/run/hit.hpp"

#include <algorithm>
#include <array>

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerGone = 0;
constexpr int kShownFrames = 8;
constexpr int kLastLook = 9;  // ten splashes, frames 0..9
// The pop: the splash bursts out past its size, settles, then fades in its
// last frames. One entry per frame shown; the timing stays the timer's.
constexpr std::array<double, kShownFrames> kPopScale{0.6, 1.0, 1.18, 1.1, 1.04, 1.0, 1.0, 1.0};
constexpr std::array<double, kShownFrames> kPopAlpha{1, 1, 1, 1, 1, 0.85, 0.6, 0.35};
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

void GameHit::on_draw(Canvas& c) {
    // The frames it has been shown so far, from the timer that removes it.
    const int shown = kShownFrames - std::max(0, timer(kTimerGone));
    const auto i = static_cast<std::size_t>(std::clamp(shown, 0, kShownFrames - 1));
    if (sprite() == nullptr) return;
    c.sprite(*sprite(), shown_frame(), x, y, xscale * kPopScale[i], yscale * kPopScale[i], angle,
             alpha * kPopAlpha[i]);
}

}  // namespace vimbo::game::run
