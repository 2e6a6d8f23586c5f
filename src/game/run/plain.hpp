// The plain can, which must be tapped in time, and its two decoys: the false
// cat (a can dressed as a cat, tapped like a can) and the distraction that
// sits at the usual spot while the real can shows up higher.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameCan final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class GameCanDistraction final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class GameCanFalsecat final : public Actor {
public:
    static constexpr int kRareLook = 1;  // its failure ends the run with a score of 0

protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

}  // namespace vimbo::game::run
