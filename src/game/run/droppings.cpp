#include "game/run/droppings.hpp"

#include <string>

#include "core/number.hpp"
#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kTimerDrop = 0;
constexpr int kTimerRest = 1;
constexpr int kTimerFade = 0;

constexpr double kCanAnimSpeed = 0.25;
constexpr int kCanPatience = 20;  // frames to tap it, or it leaves

constexpr double kOutAnimSpeed = 0.25;
constexpr int kDropDelay = 4;  // the tap to the droppings
constexpr int kDroppings = 3;
// A dropping (84 x 70 px around its place) lands wholly on the field and
// stays there while it sinks about 89 px over its life.
constexpr int kDropLeft = 42, kDropRight = 438;
constexpr int kDropTop = 200, kDropBottom = 676;
constexpr int kOutRestFrame = 3;
constexpr int kOutRest = 15;  // frames on the resting picture before the next challenge

constexpr double kShitScale = 3.5;
constexpr int kLastShitLook = 3;  // four droppings, frames 0..3
constexpr int kShitFullFrames = 45;
constexpr double kShitFadeStart = 0.9975;
constexpr double kShitFadeStep = 0.0025;
constexpr double kShitSink = 0.2;  // pixels a frame
// Droppings lie over the challenges and under the smoke.
constexpr double kDepthDroppings = -2;
}  // namespace

// ---------------------------------------------------------------- game_can_shit
void GameCanShit::on_create() {
    anim_speed = kCanAnimSpeed;
    depth = kDepthChallenge;
    set_timer(kTimerOut, kCanPatience);
}

void GameCanShit::on_timer(int i) {
    if (i != kTimerOut) return;
    // Left alone: no penalty, no points.
    succeed_by_waiting(*this);
}

void GameCanShit::on_press() {
    if (!gate_open(g())) return;
    change_to("game_shit_out");
}

// ---------------------------------------------------------------- game_shit_out
void GameShitOut::on_create() {
    const auto pick = world().random().range(0, static_cast<int>(kDroppingsSounds.size()) - 1);
    world().sound().play(std::string(kDroppingsSounds[static_cast<std::size_t>(pick)]),
                         kEffectPriority, false);
    anim_speed = kOutAnimSpeed;
    frame = 0;
    set_timer(kTimerDrop, kDropDelay);
    create("game_points_plus2", kPopupX, kPopupY);
}

void GameShitOut::on_timer(int i) {
    if (i == kTimerDrop) {
        Random& r = world().random();
        for (int k = 0; k < kDroppings; ++k) {
            const double dx = r.range(kDropLeft, kDropRight);
            const double dy = r.range(kDropTop, kDropBottom);
            create("game_shit", dx, dy);
        }
    } else if (i == kTimerRest) {
        succeed_by_waiting(*this);
    }
}

void GameShitOut::on_animation_end() {
    if (rested_) return;
    rested_ = true;
    frame = kOutRestFrame;
    anim_speed = 0;
    set_timer(kTimerRest, kOutRest);
}

// ---------------------------------------------------------------- game_shit
void GameShit::on_create() {
    xscale = yscale = kShitScale;
    frame = world().random().range(0, kLastShitLook);
    anim_speed = 0;
    alpha = 1;
    depth = kDepthDroppings;
    set_timer(kTimerFade, kShitFullFrames);
}

void GameShit::on_timer(int i) {
    if (i == kTimerFade) alpha = kShitFadeStart;
}

void GameShit::on_frame() {
    y += kShitSink;
    if (alpha < 1) alpha -= kShitFadeStep;
    if (alpha <= kTolerance) remove();
}

}  // namespace vimbo::game::run
