// The arcade letters: two to five letter tiles, to be tapped in alphabetical
// order before the time runs out; a letter out of order ends the run.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameAbcMaster final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

// Tile k shows the letter of field letterk.
class GameAbcTile final : public Actor {
public:
    explicit GameAbcTile(double GlobalState::*letter) : letter_(letter) {}

protected:
    void on_create() override;
    void on_press() override;

private:
    double GlobalState::*letter_;
};

}  // namespace vimbo::game::run
