#include "game/run/arcade_letters.hpp"

#include <algorithm>
#include <array>
#include <numeric>

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kJudgeNextFrame = 1;  // a wrong letter ends the challenge in the next frame
constexpr int kLetters = 26;
constexpr double kNoLetter = 99;
constexpr int kFewest = 2, kMost = 5;
constexpr int kFramesPerLetter = 25, kTimeLess = 5;  // 45, 70, 95 or 120 frames

struct Tile {
    std::string_view kind;
    double GlobalState::*letter;
    double x, y;  // where it stands when the challenge uses it
};

// Tiles 1 and 2 are always there; 3, 4 and 5 as the size asks, tile 3 moving
// over to the left when tile 4 joins it.
constexpr std::array<Tile, kMost> kTiles = {{
    {"game_abc1", &GlobalState::letter1, 180, 540},
    {"game_abc2", &GlobalState::letter2, 300, 540},
    {"game_abc3", &GlobalState::letter3, 180, 410},
    {"game_abc4", &GlobalState::letter4, 300, 410},
    {"game_abc5", &GlobalState::letter5, 240, 290},
}};
constexpr double kThirdAloneX = 240;  // tile 3 of a three-letter board

constexpr std::string_view kMaster = "game_abc_master";

double next_letter(const GlobalState& g) {
    double least = kNoLetter;
    for (const Tile& t : kTiles) least = std::min(least, g.*t.letter);
    return least;
}

bool any_tile(World& world) {
    return std::any_of(kTiles.begin(), kTiles.end(),
                       [&world](const Tile& t) { return world.exists(t.kind); });
}

void remove_tiles(World& world) {
    for (const Tile& t : kTiles) world.each(t.kind, [](Entity& tile) { tile.remove(); });
}
}  // namespace

// ---------------------------------------------------------------- the master
void GameAbcMaster::on_create() {
    Random& r = world().random();
    std::array<int, kLetters> shuffled{};
    std::iota(shuffled.begin(), shuffled.end(), 0);
    for (int i = kLetters - 1; i > 0; --i) {
        std::swap(shuffled[static_cast<std::size_t>(i)],
                  shuffled[static_cast<std::size_t>(r.range(0, i))]);
    }
    const int size = r.range(kFewest, kMost);
    for (int k = 0; k < kMost; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        g().*kTiles[slot].letter = k < size ? shuffled[slot] : kNoLetter;
    }
    // The letter to tap first is known before the first press can come.
    g().abecedario = next_letter(g());
    set_timer(kTimerOut, kFramesPerLetter * size - kTimeLess);
    for (int k = 0; k < size; ++k) {
        const Tile& t = kTiles[static_cast<std::size_t>(k)];
        const bool third_alone = k == 2 && size == 3;
        create(t.kind, third_alone ? kThirdAloneX : t.x, t.y);
    }
    g().abc_ok = 1;
}

void GameAbcMaster::on_frame() {
    g().abecedario = next_letter(g());
    if (any_tile(world())) return;
    if (g().abc_ok == 1) pay(world(), kPlus1);
    rearm_director(world());
    remove();
}

void GameAbcMaster::on_timer(int i) {
    if (i != kTimerOut) return;
    // Time is up, or a letter came out of order.
    remove_tiles(world());
    create(kGameOver, 0, 0);
    remove();
}

// ---------------------------------------------------------------- the tiles
void GameAbcTile::on_create() {
    frame = g().*letter_;
    anim_speed = 0;
    depth = kDepthChallenge;
}

void GameAbcTile::on_press() {
    if (!press_counts(*this, g())) return;
    if (g().*letter_ == g().abecedario) {
        g().*letter_ = kNoLetter;
        create(kHit, x, y - kHitRise);
        remove();
    } else {
        // Out of order: the challenge is lost, as on the letters boards.
        g().abc_ok = 0;
        world().each(kMaster, [](Entity& m) { m.set_timer(kTimerOut, kJudgeNextFrame); });
    }
}

}  // namespace vimbo::game::run
