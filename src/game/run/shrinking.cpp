#include "game/run/shrinking.hpp"

#include <array>

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kTimeLimit = 25;
constexpr int kTimePerTap = 5;  // frames each tap adds
constexpr double kShrinkStep = 0.4;
constexpr double kGoneBelow = 0.4;
// Steps of 0.4 do not land exactly: 1.2 less two steps is a hair below 0.4,
// which still counts as 0.4.
constexpr double kScaleTolerance = 1e-6;
constexpr std::array<double, 5> kSizes = {0.8, 1.2, 1.6, 2, 2.4};
constexpr double kOwnPopupX = 280;
}  // namespace

void GameBigsmall::on_create() {
    Random& r = world().random();
    frame = r.range(0, kLastCanFrame);
    anim_speed = 0;
    depth = kDepthChallenge;
    image_scale = kSizes[static_cast<std::size_t>(r.range(0, static_cast<int>(kSizes.size()) - 1))];
    xscale = yscale = image_scale;
    bigsmall_ok = 0;
    set_timer(kTimerOut, kTimeLimit);
}

void GameBigsmall::on_press() {
    if (!press_counts(*this, g()) || bigsmall_ok == 1) return;
    xscale -= kShrinkStep;
    yscale -= kShrinkStep;
    add_timer(kTimerOut, kTimePerTap);
}

void GameBigsmall::on_frame() {
    if (xscale < kGoneBelow - kScaleTolerance) {
        set_timer(kTimerOut, -1);
        bigsmall_ok = 1;
    }
    if (bigsmall_ok != 1) return;
    // Shrunk away: drawn no more, the splash where it stood.
    create(kHit, x, y - kHitRise);
    pay(world(), kPlus1, kOwnPopupX);
    rearm_director(world());
    remove();
}

void GameBigsmall::on_timer(int i) {
    if (i != kTimerOut) return;
    alpha = kFailedAlpha;
    create(kGameOver, 0, 0);
}

}  // namespace vimbo::game::run
