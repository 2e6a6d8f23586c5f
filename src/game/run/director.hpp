// The run's director: opens the run, sends a plain can first, then one
// challenge at a time drawn from the spawn table whenever a finished
// challenge sets its timer 0.
#pragma once

#include <string_view>

#include "core/random.hpp"
#include "game/game.hpp"

namespace vimbo::game::run {

// The four draws of one spawn: the case and the three sub-choices, each of
// which matters only in its own case.
struct SpawnDraws {
    int azar = 0;        // 0..17
    int azar_can = 0;    // 0..7
    int azar_false = 0;  // 0..4
    int azar_camo = 0;   // 0..6
};

// What a case creates and where.
struct Spawn {
    std::string_view kind;
    double x = 0, y = 0;
};

inline constexpr int kSpawnCases = 18;

// The challenge of a case; positions that the table gives as ranges are
// drawn from `random` here, after the four draws.
Spawn spawn_for(const SpawnDraws& draws, Random& random);

class GameMaster final : public Actor {
public:
    SpawnDraws draws;  // the draws of the last spawn

    // Sends the challenge of these draws and notes its row of the sheet.
    void send(const SpawnDraws& d);

protected:
    void on_create() override;
    void on_timer(int i) override;

private:
    void send_practice();  // the practised challenge, in place of a drawn one
};

}  // namespace vimbo::game::run
