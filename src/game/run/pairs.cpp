/*
 * Draws a kind for each side, creates both at the same height and removes the master at once, so
 * the two halves run on their own.
 */
#include "game/run/pairs.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr double kLeftX = 180, kRightX = 300;  // 120 px apart
constexpr int kLastPlainCan = 5, kLastFalsecat = 7, kLastCat = 9;
constexpr int kTail = 10, kEyes = 11, kCatncan = 12, kFalsecan = 13;
constexpr int kLastPijuEyes = 6;
}  // namespace

// The tests are upper bounds taken in rising order, so they cannot be rearranged: draws 0 to 5
// give a can, 6 and 7 a false cat, 8 and 9 a cat. Draw 11 with azar_eyes 7 gives the pichi eyes.
std::string_view pair_half(int draw, int azar_eyes, Random& random) {
    if (draw <= kLastPlainCan) return "game_can";
    if (draw <= kLastFalsecat) return "game_can_falsecat";
    if (draw <= kLastCat) return "game_cat";
    if (draw == kTail) return "game_cat_tail";
    if (draw == kEyes)
        return azar_eyes <= kLastPijuEyes ? "game_cat_eyes_piju" : "game_cat_eyes_pichi";
    if (draw == kCatncan) return "game_catncan";
    if (draw == kFalsecan) return "game_cat_falsecan";
    // The last draw: smoke or toxic, equally likely.
    return random.range(0, 1) == 0 ? "game_smoke_can" : "game_toxic_can";
}

void GamePairsMaster::on_create() {
    Random& r = world().random();
    azar_left = r.range(0, kLastPairDraw);
    azar_right = r.range(0, kLastPairDraw);
    azar_eyes = r.range(0, kLastPairEyes);  // one draw serves both sides
    const int eyes = static_cast<int>(azar_eyes);
    create(pair_half(static_cast<int>(azar_left), eyes, r), kLeftX, kSpawnY);
    create(pair_half(static_cast<int>(azar_right), eyes, r), kRightX, kSpawnY);
    remove();
}

}  // namespace vimbo::game::run
