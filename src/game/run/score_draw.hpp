// The run's score display, and the score's floor at 0.
#pragma once

#include <string>

#include "game/game.hpp"

namespace vimbo::game::run {

// "Score:" and the value, left-aligned at the top of the screen over a soft
// shadow: the look of every score display of the game. An empty value
// draws the label alone.
void draw_score_display(Canvas& c, const std::string& value, Color face);

class GameScoreDraw final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& c) override;
};

}  // namespace vimbo::game::run
