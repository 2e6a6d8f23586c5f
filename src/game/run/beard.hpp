// The bearded can: rub off all 83 hairs of its beard within 115 frames. It
// smiles for 30 frames once shaved, then pays its point; an unshaved can at
// the end of its time sets the score to zero and ends the run.
#pragma once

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

}  // namespace vimbo::game::run
