// Letters: tap the three to five letters of each board in alphabetical
// order before the board's time runs out; one mistake ends the game.
#pragma once

#include "game/minigames/shared.hpp"

namespace vimbo::game::mini {

class MiniAbcMaster final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_frame() override;

private:
    void deal();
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
