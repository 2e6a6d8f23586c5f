// The side-entry can: it peeks in, tilted, from the left or the right edge,
// lingers and withdraws; missed, it leaves an arrow pointing to its side. One
// time in four it is a cat of the same motion instead, to be left alone.
#pragma once

#include "core/world.hpp"
#include "game/game.hpp"

namespace vimbo::game::run {

// The two movement scripts of the side entries: in at a slant, a stop, and
// out again fast the way they came.
Script appear_script_from_left();   // tml_appearL
Script appear_script_from_right();  // tml_appearR

class GameAppear final : public Actor {
public:
    double left_right = 0;  // 0 from the left edge, 1 from the right

protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class GameAppearcat final : public Actor {
public:
    double left_right = 0;
    double pichi = 0;
    bool leaving = false;  // left alone: it withdraws, and a press does nothing

    // Frames of its look.
    static constexpr int kOrdinary = 0, kPichi = 1, kAngry = 2, kAngryPichi = 3;

protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
    void on_leave_field() override;
};

// The arrow left by a missed side-entry can: a still picture that its
// creator places, frame 0 for a left entry and 1 for a right one.
class GameAppearArrow final : public Actor {
public:
    static constexpr int kLeftEntry = 0, kRightEntry = 1;

protected:
    void on_create() override;
};

}  // namespace vimbo::game::run
