// The can'n'cat: a cat curled up in a can, to be left alone for 25 frames.
// Pressed, the cat bursts out angry and the run ends once it has; its rare
// pichi variant, which looks the same until pressed, ends it with a score of 0.
#pragma once

#include "game/game.hpp"
#include "game/run/cats.hpp"

namespace vimbo::game::run {

class GameCatncan final : public Actor {
public:
    double pichi = 0;

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;
    void on_draw(Canvas& c) override;
};

// The cat bursting out draws the can's colour under itself.
class CatncanOutcome : public FalsecanOutcome {
protected:
    void on_draw(Canvas& c) override;
};

class GameCatncanPiju final : public CatncanOutcome {
protected:
    void end_run() override;
};

class GameCatncanPichi final : public CatncanOutcome {
protected:
    void end_run() override;
};

}  // namespace vimbo::game::run
