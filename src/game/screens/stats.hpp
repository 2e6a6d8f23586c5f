// The statistics screen: lifetime totals and the runs lost by challenge.
#pragma once

#include <string>

#include "game/game.hpp"

namespace vimbo::game {

// Points per run as shown: "0" before any run.
std::string average_text(double totalpoints, double totalgames);

class StatsMaster final : public Actor {
protected:
    void on_draw(Canvas& c) override;
};

}  // namespace vimbo::game
