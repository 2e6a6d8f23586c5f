// A can with a cat's tail: the cat inside must be left alone for 25 frames.
// Pressed, the tail bristles and the run ends 10 frames later; the rarer pichi
// tail ends it with a score of 0.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameCatTail final : public Actor {
public:
    double pichi = 0;
    double image_index_tail = 0;  // the colour of the can under the tail

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;
    void on_draw(Canvas& c) override;

private:
    bool angry_ = false;
};

}  // namespace vimbo::game::run
