// Three colours: three uncoloured cans stand side by side; each press gives a
// can a colour or moves it on to the next one, and the player must make all
// three show the same colour in time.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameColoursMaster final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

// The three cans behave alike; each has its own changeable flag.
class ColoursCan : public Actor {
public:
    static constexpr int kLastColour = 4;  // frames 0..4 are the five colours
    static constexpr int kUncoloured = 5;
    // 1 while presses may change the can, 0 once the three match.
    virtual double& changeable() = 0;

protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class GameColoursA final : public ColoursCan {
public:
    double change_a = 1;
    double& changeable() override { return change_a; }
};

class GameColoursB final : public ColoursCan {
public:
    double change_b = 1;
    double& changeable() override { return change_b; }
};

class GameColoursC final : public ColoursCan {
public:
    double change_c = 1;
    double& changeable() override { return change_c; }
};

}  // namespace vimbo::game::run
