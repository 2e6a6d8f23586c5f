// The start of a game that both the desktop's hosts and the browser's share:
// no window, file system or SDL call in here beyond reading the settings.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/world.hpp"
#include "game/game.hpp"
#include "platform/cli.hpp"
#include "platform/presentation.hpp"
#include "platform/settings.hpp"

namespace vimbo {

namespace {

// Whole-number division drops the remainder: 1536 bytes reads as "1 KiB", and anything under 1024
// as "0 KiB".
std::string size_text(std::uintmax_t bytes) {
    constexpr std::uintmax_t kKiB = 1024, kMiB = 1024 * 1024;
    return bytes >= kMiB ? std::to_string(bytes / kMiB) + " MiB"
                         : std::to_string(bytes / kKiB) + " KiB";
}

}  // namespace

// Returns the first reason found, worded to follow a file name in a message, or "" when the file
// may be read. stat() follows symbolic links, so a link to a regular file passes.
std::string file_problem(const std::string& path, std::uintmax_t max_bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return errno == ENOENT ? "it does not exist" : std::string("it ") + std::strerror(errno);
    }
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    // The limit itself is allowed: only a file of max_bytes + 1 or more is refused.
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        return "it is larger than " + size_text(max_bytes);
    }
    if (::access(path.c_str(), R_OK) != 0) return "it cannot be read";
    return "";
}

// The world gets default Ports and is never started: install() alone gives it the screens whose
// names are printed.
void list_rooms(std::ostream& out) {
    game::Game game;
    World world(Ports{}, &game);
    game::install(world);
    for (const std::string& name : world.screen_names()) out << name << "\n";
}

// install() must come first, since configure_launch() looks the asked room up among the world's
// screens. On false nothing has been started.
bool launch(World& world, game::Game& game, const Options& o, const Clock& clock,
            std::ostream& err) {
    game::install(world);
    if (!configure_launch(world, game, o, err)) return false;
    start_launched(world, o, clock);
    return true;
}

// A settings file named in the options must be readable, or the launch fails; the default path is
// not checked here. Both refusals come before the game's fields are set, so a failed call leaves
// them alone.
bool configure_launch(World& world, game::Game& game, const Options& o, std::ostream& err) {
    std::string settings = o.settings;
    if (!settings.empty()) {
        if (const std::string why = file_problem(settings, kMaxSettingsBytes); !why.empty()) {
            err << "vimbo: cannot read the settings file \"" << settings << "\" (" << why << ")\n";
            return false;
        }
    } else {
        settings = default_settings_path();
    }
    if (!o.room.empty() && !world.has_screen(o.room)) {
        err << "vimbo: there is no room \"" << o.room << "\"\n";
        return false;
    }
    game.scoreboard = load_scoreboard_settings(settings, err);
    game.presentation = load_presentation(settings, o, err);
    return true;
}

// Seeding precedes game::start(), so that anything drawn while starting already follows the seed.
// The option is tested for presence, so a seed of 0 counts as given.
void start_launched(World& world, const Options& o, const Clock& clock) {
    if (o.seed) {
        world.random().fix_seed(*o.seed);
        world.random().seed_with(*o.seed);
    } else {
        world.random().seed_with(clock.now_ms());
    }
    game::start(world, o.room);
}

}  // namespace vimbo
