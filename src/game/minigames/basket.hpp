// Basket: drag a can up to throw it into a basket that slides across the
// court, against a clock of 60 seconds.
#pragma once

#include <string>

#include "game/minigames/shared.hpp"

namespace vimbo::game::mini {

class MiniBasketMaster final : public MiniDirector {
public:
    MiniBasketMaster() : MiniDirector(Minigame::basket) {}
    double basket_tricolor = 0;  // plain cans still to come before a two-point can

protected:
    void start() override;
    void on_timer(int i) override;
};

// The clock: two digits counting down from 60 in seconds of 35 frames.
class MiniBasket321 final : public Actor {
public:
    double timer_left = 0;   // tens of seconds left
    double timer_right = 0;  // units of seconds left

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_frame() override;
    void on_draw(Canvas& c) override;

private:
    std::string font_;
};

class MiniBasketover final : public MiniGameOver {
public:
    double& basket_draw = draw_state;

protected:
    void on_create() override;
    void on_draw(Canvas& c) override;
};

// A can waiting to be dragged up; at the top it becomes its shot.
class MiniBasketcan final : public Actor {
public:
    MiniBasketcan(int look, const char* shot) : look_(look), shot_(shot) {}
    double mouse_on = 0;  // 1 while the player holds it

protected:
    void on_create() override;
    void on_press() override;
    void on_release() override;
    void on_frame() override;

private:
    int look_;
    const char* shot_;
};

// A thrown can, falling straight down.
class MiniBasketshoot final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
};

// The basket catches a shot only through its rim: the shot's middle drops
// through the rim's line within the ring's opening.
class MiniBasketbasket final : public Actor {
public:
    double rim_speed = 0;  // its pace after the last catch
    // Whether `shot` came down through the opening in this frame.
    bool falls_in(const Entity& shot) const;

protected:
    void on_create() override;
    void on_frame() override;
    void on_frame_end() override;
    void on_timer(int i) override;

private:
    void catch_shot(Entity& shot, double points, const char* look, double look_speed);
};

// Points the way up, stretching again and again until the first throw.
class MiniBasketarrow final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

}  // namespace vimbo::game::mini
