// Maths cans: four cans stand in a square and the player must tap one in
// time; the tapped can shows what it does to the score (two add one, one
// takes one away, one halves it). Tapping none sets the score to 0. No
// outcome ends the run.
#pragma once

#include <array>
#include <string_view>

#include "game/game.hpp"

namespace vimbo::game::run {

// The four places, in their order P1..P4, and the layout of one challenge:
// which place each can takes (a1, a2, b, c).
struct MathsLayout {
    int a1 = 0, a2 = 1, b = 2, c = 3;
};
inline constexpr int kMathsLayouts = 12;
// Layout `index` (0..11): the minus can and the half can on two different
// places, the two plus cans on the places left, a1 on the earlier one.
MathsLayout maths_layout(int index);

class GameMathsMaster final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

// What a maths can does when it is tapped.
struct MathsOutcome {
    std::string_view sound;
    std::string_view popup;
    int frame;  // of spr_can_maths
};

class MathsCan : public Actor {
protected:
    virtual MathsOutcome outcome() const = 0;
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

// The two plus cans are alike.
class PlusMathsCan : public MathsCan {
protected:
    MathsOutcome outcome() const override;
};

class GameMathsA1 final : public PlusMathsCan {};
class GameMathsA2 final : public PlusMathsCan {};

class GameMathsB final : public MathsCan {
protected:
    MathsOutcome outcome() const override;
};

class GameMathsC final : public MathsCan {
protected:
    MathsOutcome outcome() const override;
};

}  // namespace vimbo::game::run
