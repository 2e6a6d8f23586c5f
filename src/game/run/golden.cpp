#include "game/run/golden.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kGoldenLife = 14;      // frames to catch the golden can
constexpr int kFakeLife = 20;        // frames the fake stands untouched
constexpr int kFakeAfterPress = 30;  // frames it stays once tapped
constexpr int kMarkLife = 30;
constexpr double kShineSpeed = 0.2;
constexpr double kMarkSpeed = 0.5;
}  // namespace

// ---------------------------------------------------------------- game_golden
void GameGolden::on_create() {
    anim_speed = kShineSpeed;
    depth = kDepthChallenge;
    set_timer(kTimerOut, kGoldenLife);
}

void GameGolden::on_timer(int i) {
    if (i == kTimerOut) succeed_by_waiting(*this);  // missed: no penalty
}

void GameGolden::on_press() {
    if (!press_counts(*this, g())) return;
    succeed_by_tap(*this, kPlus3);
}

// ---------------------------------------------------------------- game_goldenfake
void GameGoldenfake::on_create() {
    anim_speed = kShineSpeed;
    depth = kDepthChallenge;
    set_timer(kTimerOut, kFakeLife);
}

void GameGoldenfake::on_timer(int i) {
    if (i != kTimerOut) return;
    rearm_director(world());
    reopen_gate(world(), g());
    remove();
}

void GameGoldenfake::on_press() {
    if (!press_counts(*this, g())) return;
    g().click = 0;  // one tap is enough: the gate stays closed while it stays
    set_timer(kTimerOut, kFakeAfterPress);
    world().sound().play("snd_hit_minus", kEffectPriority, false);
    create("game_goldenfake_no", x, y);
}

// ---------------------------------------------------------------- game_goldenfake_no
void GameGoldenfakeNo::on_create() {
    anim_speed = kMarkSpeed;
    depth = kDepthHit;
    pay(world(), kDivide3);
    set_timer(kTimerOut, kMarkLife);
}

void GameGoldenfakeNo::on_timer(int i) {
    if (i == kTimerOut) remove();
}

}  // namespace vimbo::game::run
