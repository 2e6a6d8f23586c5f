#include "game/run/plain.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kCanTimeout = 25;
constexpr int kLastCanLook = 5;  // six can looks, frames 0..5
constexpr double kMissedAlpha = 0.5;

constexpr double kDistractionAnimSpeed = 0.25;
constexpr int kDistractionLife = 24;
// Narrower than 40 to 440 across, so that the whole can (110 px wide) stands
// on the field.
constexpr int kRealCanLeft = 55, kRealCanRight = 425;
constexpr int kRealCanTop = 200, kRealCanBottom = 350;

constexpr int kFalsecatTimeout = 24;
constexpr int kFalsecatRareOdds = 8;
}  // namespace

// ---------------------------------------------------------------- tap in time
void TapInTime::start_countdown(int frames) {
    set_timer(kTimerOut, frames);
}

void TapInTime::on_press() {
    if (!gate_open(g())) return;
    succeed_by_tap(*this);
}

void TapInTime::on_timer(int i) {
    if (i != kTimerOut) return;
    // Missed: it stays, half transparent, until the end of the run freezes it.
    alpha = kMissedAlpha;
    fail_run(*this, death_counter(), missed_end());
}

// ---------------------------------------------------------------- game_can
void GameCan::on_create() {
    frame = world().random().range(0, kLastCanLook);
    anim_speed = 0;
    depth = kDepthChallenge;
    start_countdown(kCanTimeout);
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
    start_countdown(kFalsecatTimeout);
}

RunEnd GameCanFalsecat::missed_end() const {
    const bool rare = static_cast<int>(frame) == kRareLook;
    return rare ? RunEnd::through_zero : RunEnd::at_once;
}

}  // namespace vimbo::game::run
