// The plain can, which must be tapped in time, and its two decoys: the false
// cat (a can dressed as a cat, tapped like a can) and the distraction that
// sits at the usual spot while the real can shows up higher.
#pragma once

#include "game/game.hpp"
#include "game/run/challenge.hpp"

namespace vimbo::game::run {

// A can that must be tapped in time: a tap while the gate is open succeeds;
// when its time runs out it stays, half transparent, and the run ends.
class TapInTime : public Actor {
protected:
    void start_countdown(int frames);
    void on_press() override;
    void on_timer(int i) override;
    // What a missed tap costs: the death counter it raises and how the run ends.
    virtual double& death_counter() = 0;
    virtual RunEnd missed_end() const { return RunEnd::at_once; }
};

class GameCan final : public TapInTime {
protected:
    void on_create() override;
    double& death_counter() override { return g().counter_can; }
};

class GameCanDistraction final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class GameCanFalsecat final : public TapInTime {
public:
    static constexpr int kRareLook = 1;  // its failure ends the run with a score of 0

protected:
    void on_create() override;
    double& death_counter() override { return g().counter_falsecat; }
    RunEnd missed_end() const override;
};

}  // namespace vimbo::game::run
