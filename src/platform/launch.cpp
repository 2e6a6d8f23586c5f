// The start of a game that both the desktop's hosts and the browser's share:
// no window, file system or SDL call in here beyond reading the settings.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/world.hpp"
#include "game/game.hpp"
#include "platform/cli.hpp"
#include "platform/settings.hpp"

namespace vimbo {

bool launch(World& world, game::Game& game, const Options& o, const Clock& clock,
            std::ostream& err) {
    std::string settings = o.settings;
    if (!settings.empty()) {
        std::error_code ec;
        std::ifstream probe(settings);
        if (!probe || std::filesystem::is_directory(settings, ec)) {
            err << "vimbo: cannot read the settings file \"" << settings << "\"\n";
            return false;
        }
    } else {
        settings = default_settings_path();
    }
    game::install(world);
    if (!o.room.empty() && !world.has_screen(o.room)) {
        err << "vimbo: there is no room \"" << o.room << "\"\n";
        return false;
    }
    game.scoreboard = load_scoreboard_settings(settings, err);
    if (o.seed) {
        world.random().fix_seed(*o.seed);
        world.random().seed_with(*o.seed);
    } else {
        world.random().seed_with(clock.now_ms());
    }
    game::start(world, o.room);
    return true;
}

}  // namespace vimbo
