#include "game/run/plain.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kCanTimeout = 25;
constexpr int kLastCanLook = 5;  // six can looks, frames 0..5
constexpr double kMissedAlpha = 0.5;

constexpr double kDistractionAnimSpeed = 0.25;
constexpr int kDistractionLife = 24;
constexpr int kRealCanLeft = 40, kRealCanRight = 440;
constexpr int kRealCanTop = 200, kRealCanBottom = 350;

constexpr int kFalsecatTimeout = 24;
constexpr int kFalsecatRareOdds = 8;
}  // namespace

// ---------------------------------------------------------------- game_can
void GameCan::on_create() {
    frame = world().random().range(0, kLastCanLook);
    anim_speed = 0;
    depth = kDepthChallenge;
    set_timer(kTimerOut, kCanTimeout);
}

void GameCan::on_press() {
    if (!gate_open(g())) return;
    succeed_by_tap(*this);
}

void GameCan::on_timer(int i) {
    if (i != kTimerOut) return;
    // Missed: it stays, half transparent, until the end of the run freezes it.
    alpha = kMissedAlpha;
    fail_run(*this, g().counter_can, RunEnd::at_once);
}

// ---------------------------------------------------------------- game_can_distraction
void GameCanDistraction::on_create() {
    anim_speed = kDistractionAnimSpeed;
    depth = kDepthChallenge;
    Random& r = world().random();
    const double cx = r.range(kRealCanLeft, kRealCanRight);
    const double cy = r.range(kRealCanTop, kRealCanBottom);
    create("game_can", cx, cy);
    set_timer(kTimerOut, kDistractionLife);
}

void GameCanDistraction::on_timer(int i) {
    if (i == kTimerOut) remove();
}

// ---------------------------------------------------------------- game_can_falsecat
void GameCanFalsecat::on_create() {
    anim_speed = 0;
    frame = world().random().one_in(kFalsecatRareOdds) ? kRareLook : 0;
    depth = kDepthChallenge;
    set_timer(kTimerOut, kFalsecatTimeout);
}

void GameCanFalsecat::on_press() {
    if (!gate_open(g())) return;
    succeed_by_tap(*this);
}

void GameCanFalsecat::on_timer(int i) {
    if (i != kTimerOut) return;
    alpha = kMissedAlpha;
    const bool rare = static_cast<int>(frame) == kRareLook;
    fail_run(*this, g().counter_falsecat, rare ? RunEnd::through_zero : RunEnd::at_once);
}

}  // namespace vimbo::game::run
