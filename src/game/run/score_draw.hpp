// The run's score display, and the score's floor at 0.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

// The score line: "Score:" and the value, as the run shows it (the tutorial
// shows its course counters the same way).
void draw_score_line(Canvas& c, double value);

class GameScoreDraw final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& c) override;
};

}  // namespace vimbo::game::run
