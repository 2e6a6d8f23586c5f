#include "game/run/repeat.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kCanTimeout = 25;  // frames to tap the can
constexpr int kTimerGone = 0;
constexpr int kSplashFrames = 8;
constexpr int kLastSplash = 8;  // the splash shows one of frames 0..8
constexpr int kTimerCatDone = 0;
constexpr int kCatPatience = 25;  // the cat's own time to be left alone

constexpr std::string_view kRepeatCan = "game_repeat";
constexpr std::string_view kRepeatHit = "game_repeat_hit";
constexpr std::string_view kRepeatCats = "game_repeat_cats";
constexpr double kOwnPopupX = 280;

// After a tap, out of ten: the can comes back (0..3), the chain is won
// (4..6), or it ends with a cat test (7..9).
constexpr int kLastChainDraw = 9, kLastComeBack = 3, kLastWon = 6;
// The cat of the test, out of six: the tail (0..2), the eyes (3, 4) or the
// can'n'cat (5); the eyes are the pichi's one time in eight.
constexpr int kLastCatDraw = 5, kLastTail = 2, kLastEyes = 4;
constexpr int kLastEyesDraw = 7, kLastPijuEyes = 6;
}  // namespace

// ---------------------------------------------------------------- the can
void GameRepeat::on_create() {
    frame = world().random().range(0, kLastCanFrame);
    anim_speed = 0;
    depth = kDepthChallenge;
    set_timer(kTimerOut, kCanTimeout);
}

void GameRepeat::on_press() {
    if (!press_counts(*this, g())) return;
    create(kRepeatHit, x, y - kHitRise);
    remove();
}

void GameRepeat::on_timer(int i) {
    if (i != kTimerOut) return;
    alpha = kFailedAlpha;
    create(kGameOver, 0, 0);
}

// ---------------------------------------------------------------- the splash
void GameRepeatHit::on_create() {
    world().sound().play("snd_hit", kEffectPriority, false);
    frame = world().random().range(0, kLastSplash);
    anim_speed = 0;
    depth = kDepthHit;
    set_timer(kTimerGone, kSplashFrames);
}

void GameRepeatHit::on_timer(int i) {
    if (i != kTimerGone) return;
    azar = world().random().range(0, kLastChainDraw);
    if (azar <= kLastComeBack) {
        create(kRepeatCan, kSpawnX, kSpawnY);  // again, with a new look and full time
    } else if (azar <= kLastWon) {
        rearm_director(world());
        pay(world(), kPlus1, kOwnPopupX);
    } else {
        create(kRepeatCats, 0, 0);
    }
    remove();
}

// ---------------------------------------------------------------- the cat test
void GameRepeatCats::on_create() {
    Random& r = world().random();
    azar = r.range(0, kLastCatDraw);
    azar_eyes = r.range(0, kLastEyesDraw);
    if (azar <= kLastTail) {
        create("game_cat_tail", kSpawnX, kSpawnY);
    } else if (azar <= kLastEyes) {
        create(azar_eyes <= kLastPijuEyes ? "game_cat_eyes_piju" : "game_cat_eyes_pichi", kSpawnX,
               kSpawnY);
    } else {
        create("game_catncan", kSpawnX, kSpawnY);
    }
    set_timer(kTimerCatDone, kCatPatience);
}

void GameRepeatCats::on_timer(int i) {
    if (i != kTimerCatDone) return;
    // The chain's point, unless the cat was pressed and the run has been
    // counted meanwhile.
    pay(world(), kPlus1, kOwnPopupX);
    remove();
}

}  // namespace vimbo::game::run
