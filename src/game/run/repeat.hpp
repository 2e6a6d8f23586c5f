// The repeating can: tap it within 25 frames; after each tap it may come
// back for another tap, end the chain with a point, or end it with a cat
// test that pays its point once the cat has had its time.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameRepeat final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

// The splash of a tap; when it goes it decides how the chain goes on.
class GameRepeatHit final : public Actor {
public:
    double azar = 0;

protected:
    void on_create() override;
    void on_timer(int i) override;
};

// The cat test that may end a chain.
class GameRepeatCats final : public Actor {
public:
    double azar = 0, azar_eyes = 0;

protected:
    void on_create() override;
    void on_timer(int i) override;
};

}  // namespace vimbo::game::run
