// The droppings can: tapped in time it pays two points, but leaves three big
// droppings behind that sink and fade while the next challenges go on. Left
// alone it costs nothing.
#pragma once

#include <array>
#include <string_view>

#include "game/game.hpp"

namespace vimbo::game::run {

// The six droppings sounds, one picked at random per tap (the tutorial plays
// them too).
inline constexpr std::array<std::string_view, 6> kDroppingsSounds = {
    "snd_shit_1", "snd_shit_2", "snd_shit_3", "snd_shit_4", "snd_shit_5", "snd_shit_6"};

class GameCanShit final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;
};

// The tapped droppings can: +2 at once, the droppings a moment later, then a
// short rest on its last picture before the next challenge is called.
class GameShitOut final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_animation_end() override;

private:
    bool rested_ = false;
};

// One dropping: takes no press and shields nothing under it.
class GameShit final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_frame() override;
};

}  // namespace vimbo::game::run
