#include "game/run/smoke.hpp"

#include <algorithm>

#include "core/number.hpp"
#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kTimerPay = 0;
constexpr int kTimerFade = 0;
constexpr int kTimerDrain = 1;

constexpr double kCanAnimSpeed = 0.4;
constexpr int kLastColour = 5;  // six colours, frames 0..5 of spr_smokecolor
constexpr int kSmokePatience = 20;
constexpr int kToxicPatience = 30;

constexpr int kPayDelay = 10;  // the valve press to the point

constexpr double kReleaseAnimSpeed = 0.25;
constexpr double kLeftCloudX = -240, kRightCloudX = 240, kCloudY = 0;

constexpr double kCloudStartAlpha = 0.05;
constexpr double kCloudAlphaStep = 0.05;
constexpr double kCloudDrift = 2;  // pixels a frame, to the right
constexpr int kSmokeHold = 300;
constexpr int kToxicHold = 200;
constexpr int kDrainEvery = 30;
constexpr double kDrain = 1;

// Clouds hang in front of the challenges and the droppings, behind the hit
// effects and the score.
constexpr double kDepthCloud = -4;
}  // namespace

// ---------------------------------------------------------------- the colour
void SmokePiece::on_draw(Canvas& c) {
    draw_self(c);
    draw_with(*this, c, "spr_smokecolor", g().image_index_can);
}

// ---------------------------------------------------------------- the cans
GameSmokeCan::GameSmokeCan() : SmokeCan(kSmokePatience, "game_smoke_out") {}
GameToxicCan::GameToxicCan() : SmokeCan(kToxicPatience, "game_toxic_out") {}

void SmokeCan::on_create() {
    anim_speed = kCanAnimSpeed;
    depth = kDepthChallenge;
    g().image_index_can = world().random().range(0, kLastColour);
    set_timer(kTimerOut, patience_);
}

void SmokeCan::on_timer(int i) {
    if (i == kTimerOut) change_to(release_);
}

void SmokeCan::on_press() {
    // Only while the run goes on: after its end a press must not pay.
    if (!gate_open(g())) return;
    if (world().touch_y() <= kValveLowestY) {
        change_to("game_smoke_ok");
        return;
    }
    world().sound().play("snd_hit_minus", kEffectPriority, false);
    change_to(release_);
}

// ---------------------------------------------------------------- game_smoke_ok
void GameSmokeOk::on_create() {
    set_timer(kTimerPay, kPayDelay);
}

void GameSmokeOk::on_timer(int i) {
    if (i != kTimerPay) return;
    // The run may have ended meanwhile (the other half of a pair failed):
    // then the point is not paid.
    if (!run_goes_on(world())) {
        remove();
        return;
    }
    succeed_by_tap(*this);
}

// ---------------------------------------------------------------- releases
GameSmokeOut::GameSmokeOut() : GasRelease("game_smokegas", "game_smokegas") {}
GameToxicOut::GameToxicOut() : GasRelease("game_toxicgas1", "game_toxicgas2") {}

void GasRelease::on_create() {
    world().sound().play("snd_gas", kEffectPriority, false);
    anim_speed = kReleaseAnimSpeed;
    frame = 0;  // the whole release plays, whatever the can showed
    create(left_, kLeftCloudX, kCloudY);
    create(right_, kRightCloudX, kCloudY);
}

void GasRelease::on_animation_end() {
    if (done_) return;
    done_ = true;
    succeed_by_waiting(*this);
}

// ---------------------------------------------------------------- clouds
GameSmokegas::GameSmokegas() : GasCloud(kSmokeHold) {}
GameToxicgas1::GameToxicgas1() : GasCloud(kToxicHold) {}
GameToxicgas2::GameToxicgas2() : GasCloud(kToxicHold) {}

void GasCloud::on_create() {
    fade = 0;
    alpha = kCloudStartAlpha;
    anim_speed = 0;
    depth = kDepthCloud;
    hspeed = kCloudDrift;
    wrap_horizontal = true;
    set_timer(kTimerFade, hold_);
}

void GasCloud::on_timer(int i) {
    if (i == kTimerFade) fade = 1;
}

void GasCloud::on_frame() {
    if (fade == 0 && !reached(alpha, 1)) alpha = std::min(1.0, alpha + kCloudAlphaStep);
    if (fade == 1) alpha -= kCloudAlphaStep;
    if (alpha <= kTolerance) remove();
}

void GameToxicgas1::on_create() {
    GasCloud::on_create();
    // The toxic gas costs only while the run goes on: once the run has been
    // counted, the score stays as it was saved.
    pay(world(), kMinus1);
    set_timer(kTimerDrain, kDrainEvery);
}

void GameToxicgas1::on_timer(int i) {
    GasCloud::on_timer(i);
    if (i != kTimerDrain) return;
    if (run_goes_on(world())) g().gamescore -= kDrain;
    set_timer(kTimerDrain, kDrainEvery);
}

}  // namespace vimbo::game::run
