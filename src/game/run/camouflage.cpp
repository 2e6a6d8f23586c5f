#include "game/run/camouflage.hpp"

#include <algorithm>

#include "core/number.hpp"
#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kCanTimeout = 40;   // frames to find the can
constexpr int kCatPatience = 38;  // frames to leave the cat alone
constexpr int kOutcomeShow = 20;  // the can's outcome, before it counts
constexpr int kCatOutcomeShow = 30;

constexpr double kCanStartAlpha = 0.04, kCatStartAlpha = 0.05;
constexpr double kFadeIn = 0.005;      // per frame while hidden
constexpr double kOutcomeFade = 0.05;  // per frame once decided
constexpr double kCatAnimSpeed = 0.2;
constexpr double kGameOverAbove = 70;

constexpr const char* kCanFound = "game_camo_yes";
constexpr const char* kCanMissed = "game_camo_no";
constexpr const char* kCatLeftAlone = "game_cat_camo_yes";
constexpr const char* kCatPressed = "game_cat_camo_no";
}  // namespace

void CamoOutcome::on_frame() {
    if (!reached(alpha, 1)) alpha = std::min(1.0, alpha + kOutcomeFade);
}

// ---------------------------------------------------------------- game_camo
void GameCamo::on_create() {
    // The press gate doubles as the can's own signal that it may be tapped.
    g().click = 1;
    anim_speed = 0;
    depth = kDepthChallenge;
    alpha = kCanStartAlpha;
    set_timer(kTimerOut, kCanTimeout);
}

void GameCamo::on_frame() {
    alpha += kFadeIn;
    if (g().click == 0) change_to(kCanMissed);
}

void GameCamo::on_timer(int i) {
    if (i == kTimerOut) g().click = 0;  // this frame's every-frame step turns it
}

void GameCamo::on_press() {
    if (!press_counts(*this, g())) return;
    change_to(kCanFound);
}

void GameCamoYes::on_create() {
    anim_speed = 0;
    set_timer(kTimerOut, kOutcomeShow);
}

void GameCamoYes::on_timer(int i) {
    if (i != kTimerOut) return;
    if (!run_goes_on(world())) return;  // the point is paid only while the run goes on
    succeed_by_tap(*this);
}

void GameCamoNo::on_create() {
    frame = GameCamo::kMissedLook;
    anim_speed = 0;
    set_timer(kTimerOut, kOutcomeShow);
}

void GameCamoNo::on_timer(int i) {
    if (i != kTimerOut) return;
    fail_run(*this, g().counter_camocan, RunEnd::at_once);  // it stays on screen
}

// ---------------------------------------------------------------- game_cat_camo
void GameCatCamo::on_create() {
    anim_speed = kCatAnimSpeed;
    depth = kDepthChallenge;
    alpha = kCatStartAlpha;
    click_on = 1;
    set_timer(kTimerOut, kCatPatience);
}

void GameCatCamo::on_frame() {
    alpha += kFadeIn;
    if (click_on == 0) change_to(kCatLeftAlone);
}

void GameCatCamo::on_timer(int i) {
    if (i == kTimerOut) click_on = 0;
}

void GameCatCamo::on_press() {
    // Its own flag decides, not the press gate; but nothing counts once the
    // run has ended.
    if (click_on != 1 || !run_goes_on(world())) return;
    world().sound().play("snd_cat_angry", kEffectPriority, false);
    change_to(kCatPressed);
}

void GameCatCamoYes::on_create() {
    set_timer(kTimerOut, kCatOutcomeShow);
}

void GameCatCamoYes::on_timer(int i) {
    if (i == kTimerOut) succeed_by_waiting(*this);
}

void GameCatCamoNo::on_create() {
    frame = 0;
    anim_speed = 0;
    set_timer(kTimerOut, kCatOutcomeShow);
}

void GameCatCamoNo::on_timer(int i) {
    if (i != kTimerOut) return;
    g().counter_camocat += 1;
    create(kGameOver, x, y - kGameOverAbove);  // it stays on screen
}

}  // namespace vimbo::game::run
