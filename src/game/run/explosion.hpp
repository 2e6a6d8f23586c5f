// An explosion that plays once and goes. Nothing in the run creates it yet;
// it is ready for a challenge that wants a bang.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class Explosion final : public Actor {
protected:
    void on_create() override;
    void on_animation_end() override;
};

}  // namespace vimbo::game::run
