// Letters: tap the three to five letters of each board in alphabetical
// order before the board's time runs out; one mistake ends the game.
#pragma once

#include "game/minigames/shared.hpp"

namespace vimbo::game::mini {

// Deals and judges the boards; shows how much time the board on the field
// has left as a bar under the blackboard.
class MiniAbcMaster final : public MiniDirector {
public:
    MiniAbcMaster() : MiniDirector(Minigame::abc) {}
    // The share of the board's time still left, 0 to 1; 0 with no board to play.
    double time_left() const;

protected:
    void start() override;
    void on_timer(int i) override;
    void on_frame() override;
    void on_draw(Canvas& c) override;

private:
    void deal();
    int board_frames_ = 0;  // the time the board on the field was dealt with
};

// Tile k shows the letter of field letterk.
class MiniAbcTile final : public Actor {
public:
    explicit MiniAbcTile(double GlobalState::*letter) : letter_(letter) {}

protected:
    void on_create() override;
    void on_press() override;

private:
    double GlobalState::*letter_;
};

class MiniAbcover final : public MiniGameOver {
public:
    double& abc_draw = draw_state;

protected:
    void on_create() override;
    void on_draw(Canvas& c) override;
};

// The smallest of letter1 to letter5: the letter to tap next (99 for none).
double next_letter(const GlobalState& g);

}  // namespace vimbo::game::mini
