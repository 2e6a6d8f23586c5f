// Course 1: tap a can, leave a cat alone, tap the golden can for three
// points. The demonstration walks through the three with the banner; the
// drill mixes plain cans, cats, golden cans, cans that peek in from a side
// and cans that cross the screen (the last two a cat one time in four).
#pragma once

#include "core/world.hpp"
#include "game/game.hpp"
#include "game/tutorial/pieces.hpp"

namespace vimbo::game::tutorial {

// The side entries' movements: in at a slant, a stop, out again fast.
Script tuto_appear_script_from_left();   // tml_tuto_appearL
Script tuto_appear_script_from_right();  // tml_tuto_appearR

// ---------------------------------------------------------------- demonstration
class TutoCan10 final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoCat10 final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoGolden10 final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

// ---------------------------------------------------------------- drill
class TutoCan1 final : public DrillCan {
public:
    TutoCan1();

protected:
    void on_create() override;
};

class TutoCat1 final : public DrillCat {
public:
    TutoCat1();
};

class TutoAppear1 final : public Actor {
public:
    double left_right = 0;  // 0 from the left edge, 1 from the right

protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
    void on_leave_field() override;

private:
    bool missed_ = false;
};

class TutoAppearcat1 final : public Actor {
public:
    double left_right = 0;

protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoGolden1 final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoHorizontal1 final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_press() override;
};

class TutoHorizoncat1 final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_press() override;
    void on_timer(int i) override;
};

// Two early lessons that nothing in the game creates any more; they report
// to nobody.
class TutoCan0 final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoCat0 final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

}  // namespace vimbo::game::tutorial
