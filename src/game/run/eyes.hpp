// Eyes in the dark of a can: a cat hides inside and must be left alone for
// 25 frames. The pichi eyes end the run with a score of 0 when pressed.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

// Picks the piju eyes or, one time in six, the pichi eyes.
class GameCatEyesMaster final : public Actor {
protected:
    void on_create() override;
};

// The eyes and the eyes' failure draw the can under themselves.
class EyesPiece : public Actor {
protected:
    void on_draw(Canvas& c) override;
};

class CatEyes : public EyesPiece {
protected:
    explicit CatEyes(double pichi) : pichi_(pichi) {}
    void on_create() override;
    void on_timer(int i) override;
    void on_animation_end() override;
    void on_press() override;

private:
    double pichi_;
};

class GameCatEyesPiju final : public CatEyes {
public:
    GameCatEyesPiju() : CatEyes(0) {}
};

class GameCatEyesPichi final : public CatEyes {
public:
    GameCatEyesPichi() : CatEyes(1) {}
};

// The pressed eyes glare for 10 frames, then the run ends.
class GameCatEyesFail final : public EyesPiece {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

}  // namespace vimbo::game::run
