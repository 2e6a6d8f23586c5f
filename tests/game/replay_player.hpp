// A quick player for replays: taps the plain cans, false cats and golden cans
// the moment they appear, one frame down and one up, and leaves the rest to
// fail; so its runs score a little and end soon.
#pragma once

#include <string>

#include "game/fixture.hpp"
#include "game/replay/replay.hpp"

namespace vimbo::test {

inline void play_quickly(GameWorld& gw, int limit = 20000) {
    bool down = false;
    for (int i = 0; i < limit && !gw.game.run_log.ended; ++i) {
        if (down) {
            gw.release();
            down = false;
        } else {
            for (const char* kind : {"game_can", "game_can_falsecat", "game_golden"}) {
                if (Entity* e = gw.first(kind)) {
                    gw.press(e->x, e->y);
                    down = true;
                    break;
                }
            }
        }
        gw.step();
    }
}

// A fresh launch's run, played quickly: its replay. `seed` and `ticket`, when
// given, deal the run as a ticket does.
inline std::string quick_replay(std::uint64_t launch_seed = 7, const std::string& ticket = "",
                                std::uint64_t seed = 0) {
    GameWorld gw;
    gw.world().random().fix_seed(launch_seed);
    gw.world().random().seed_with(launch_seed);
    if (!ticket.empty()) {
        gw.game.run_log.next_seed = seed;
        gw.game.run_log.next_ticket = ticket;
    }
    gw.start("rm_game");
    play_quickly(gw);
    return gw.replays.kept[game::replay::kLastRun];
}

}  // namespace vimbo::test
