// The back key during a mini-game: the play freezes and a question asks
// whether to leave it. Yes goes back to the mini-game menu with every loop
// stopped; no resumes the play exactly where it was.
#pragma once

#include "game/minigames/shared.hpp"

namespace vimbo::game::mini {

// Hidden until the back key is pressed during play; then it freezes the
// screen and shows the question with its two answers.
class MiniLeave final : public Actor {
public:
    bool asking() const { return asking_; }
    Minigame frozen_game() const { return minigame_; }
    // Takes the answers away and hides the question.
    void close();

protected:
    void on_create() override;
    void on_key_held(Key k) override;
    void on_draw(Canvas& c) override;

private:
    bool asking_ = false;
    Minigame minigame_ = Minigame::basket;  // the game it froze
};

class MiniLeaveYes final : public Button {
protected:
    void on_create() override;
    void on_release() override;
};

class MiniLeaveNo final : public Button {
protected:
    void on_create() override;
    void on_release() override;
};

}  // namespace vimbo::game::mini
