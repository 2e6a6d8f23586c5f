#include "game/run/popups.hpp"

#include <cmath>

#include "core/number.hpp"
#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerFade = 0;
constexpr int kFullOpacityFrames = 10;  // fully opaque, then fading
constexpr double kFadeStart = 0.95;
// A popup lives 28 frames: 10 fully opaque, then 0.95 and 19 steps of 0.05
// down to 0, the first step in the frame in which the fade begins.
constexpr double kFadeStep = 0.05;
}  // namespace

double divide_rounded(double score, double divisor) {
    const double rounded = std::ceil(score / divisor - 0.5);
    return rounded == 0 ? 0 : rounded;  // never -0
}

void ScorePopup::on_create() {
    frame = shown_;
    anim_speed = 0;
    depth = kDepthPopup;
    const double before = g().gamescore;
    g().gamescore = apply(before);
    if (g().gamescore > before) buzz(kBuzzTaken);
    set_timer(kTimerFade, kFullOpacityFrames);
}

void ScorePopup::on_timer(int i) {
    if (i == kTimerFade) alpha = kFadeStart;
}

void ScorePopup::on_frame() {
    if (alpha < 1) alpha -= kFadeStep;
    if (reached(0, alpha)) on_faded();
}

void GamePointsZeroOver::on_create() {
    world().each(kDirector, [](Entity& director) { director.remove(); });
    g().click = 0;
    ScorePopup::on_create();
}

void GamePointsZeroOver::on_faded() {
    create(kGameOver, 0, 0);
    remove();
}

}  // namespace vimbo::game::run
