// The bearded can: rub off all 83 hairs of its beard within 115 frames. It
// smiles for 30 frames once shaved, then pays its point; an unshaved can at
// the end of its time sets the score to zero and ends the run.
#pragma once

#include <array>
#include <vector>

#include "game/game.hpp"

namespace vimbo::game::run {

class GameCanBeard final : public Actor {
public:
    double face = 0;  // 0 while shaving, 1 shaved, 2 failed

protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
    void on_draw(Canvas& c) override;
};

// One hair: a finger held or dragged over it shaves it.
class GameCanHair final : public Actor {
protected:
    void on_create() override;
    void on_hold() override;
};

// How many hairs the beard has.
int beard_hairs();

// The can is drawn half as big again as its sprite, its top-left corner this
// far from its place; the faces fill the same rectangle.
inline constexpr double kBeardDrawScale = 1.5;
inline constexpr double kBeardDrawLeft = -90, kBeardDrawTop = -231;

// The beard's hairs, as offsets from the can's place, row by row.
std::vector<std::array<double, 2>> beard_offsets();

}  // namespace vimbo::game::run
