// The start-up of a launch that begins on a screen other than the title.
#pragma once

#include "game/game.hpp"

namespace vimbo::game {

// Created by the world before the first screen's entities: does what the
// title screen does at start-up (reseed, load the saved data, set up the
// music list, start the first track), all in frame 0, and goes.
class ShellBoot final : public Actor {
protected:
    void on_create() override;
};

}  // namespace vimbo::game
