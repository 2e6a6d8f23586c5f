// The statistics screen's "VER MI MEJOR PARTIDA": plays the replay of the run
// that set the record, when there is one (game/replay).
#pragma once

#include "game/game.hpp"

namespace vimbo::game {

// Where the button stands: below the panel, clear of the back button.
inline constexpr double kBestRunX = 240, kBestRunY = 655;

class StatsBestRun final : public Button {
protected:
    void on_create() override;
    void on_release() override;
    void on_draw(Canvas& c) override;
};

}  // namespace vimbo::game
