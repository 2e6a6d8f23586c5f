// The pairs challenge: two challenges side by side, one on the left and one
// on the right, each drawn from the pair table; the player deals with both.
#pragma once

#include <string_view>

#include "core/random.hpp"
#include "game/game.hpp"

namespace vimbo::game::run {

inline constexpr int kLastPairDraw = 14;  // azar_left, azar_right: 0..14
inline constexpr int kLastPairEyes = 7;   // azar_eyes: 0..6 piju eyes, 7 pichi eyes

// The half of a pair that a draw names; a smoke-or-toxic draw is decided by
// a further draw from `random`, anew for each side.
std::string_view pair_half(int draw, int azar_eyes, Random& random);

class GamePairsMaster final : public Actor {
public:
    double azar_left = 0, azar_right = 0, azar_eyes = 0;

protected:
    void on_create() override;
};

}  // namespace vimbo::game::run
