// The cat, which must be left alone, and the false can (a cat posing as a
// can) with its two outcomes. Both come in a rarer pichi variant whose
// failure ends the run with a score of 0. A pressed cat-like challenge freezes
// the other half of a pair.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameCat final : public Actor {
public:
    double pichi = 0;

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;
};

class GameCatFalsecan final : public Actor {
public:
    double pichi = 0;

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;
    void on_draw(Canvas& c) override;
};

// The cat bursts out of its can costume, angry, and the run ends once the
// animation has played.
class FalsecanOutcome : public Actor {
protected:
    virtual void end_run() = 0;
    void on_create() override;
    void on_animation_end() override;

private:
    bool ended_ = false;
};

class GameCatFalsecanPiju final : public FalsecanOutcome {
protected:
    void end_run() override;
};

class GameCatFalsecanPichi final : public FalsecanOutcome {
protected:
    void end_run() override;
};

}  // namespace vimbo::game::run
