// The score popups: every change of the run's score passes through one. A
// popup changes the score once, when it is created, then shows the change
// near the score display while it fades out.
#pragma once

#include <string_view>

#include "game/game.hpp"

namespace vimbo::game::run {

// `score` divided by `divisor`, rounded to the nearest whole number; an exact
// half rounds down (9 halves give 4, 1 halved gives 0), so that halving, a
// penalty, costs every score above 0 something. The one rounding rule of the
// popups.
double divide_rounded(double score, double divisor);

class ScorePopup : public Actor {
protected:
    // The frame of the kind's picture that shows the change.
    explicit ScorePopup(int shown) : shown_(shown) {}
    // The new score from the old.
    virtual double apply(double score) const = 0;
    // When the fade has ended.
    virtual void on_faded() { remove(); }

    void on_create() override;
    void on_timer(int i) override;
    void on_frame() override;

private:
    int shown_;
};

// Add or take away a fixed amount.
template <int Change, int Shown>
class ShiftPopup final : public ScorePopup {
public:
    ShiftPopup() : ScorePopup(Shown) {}

protected:
    double apply(double score) const override { return score + Change; }
};

using GamePointsPlus1 = ShiftPopup<1, 0>;
using GamePointsPlus2 = ShiftPopup<2, 1>;
using GamePointsPlus3 = ShiftPopup<3, 2>;
using GamePointsPlus5 = ShiftPopup<5, 3>;
using GamePointsMinus1 = ShiftPopup<-1, 0>;
using GamePointsMinus2 = ShiftPopup<-2, 1>;
using GamePointsMinus3 = ShiftPopup<-3, 2>;
using GamePointsMinus5 = ShiftPopup<-5, 3>;

// Divide and round to the nearest whole number.
template <int Divisor, int Shown>
class DividePopup final : public ScorePopup {
public:
    DividePopup() : ScorePopup(Shown) {}

protected:
    double apply(double score) const override { return divide_rounded(score, Divisor); }
};

using GamePointsDivide2 = DividePopup<2, 1>;
using GamePointsDivide3 = DividePopup<3, 2>;

class GamePointsZero final : public ScorePopup {
public:
    GamePointsZero() : ScorePopup(0) {}

protected:
    double apply(double) const override { return 0; }
};

// Zero and the end of the run: stops the director and closes the gate at
// once, and ends the run when its fade is over.
class GamePointsZeroOver final : public ScorePopup {
public:
    GamePointsZeroOver() : ScorePopup(0) {}

protected:
    double apply(double) const override { return 0; }
    void on_create() override;
    void on_faded() override;
};

}  // namespace vimbo::game::run
