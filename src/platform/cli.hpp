// The command line of the game: playing in a window, or running a number of
// frames without one (for traces and screenshots).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vimbo {

class Clock;
class World;
namespace game {
class Game;
}

struct Screenshot {
    std::int64_t frame = 0;  // taken after this frame's step (frames count from 0)
    std::string file;        // a PNG
};

struct Options {
    bool help = false;
    bool version = false;
    bool list_rooms = false;
    bool headless = false;
    std::int64_t frames = 0;
    std::string input;  // input script, "-" for standard input, "" for none
    std::string trace;  // trace file, "-" for standard output, "" for none
    std::vector<Screenshot> screenshots;
    std::optional<std::uint64_t> seed;
    std::string save_dir;  // "" for the platform's own folder
    std::string settings;  // "" for the default settings file
    std::string room;      // "" for the first screen
    std::string lang;      // --lang: "es", "en", or "" for the settings' or the device's
    // What the host knows of the device: its language ("" reads LC_ALL,
    // LC_MESSAGES and LANG) and whether it asks for reduced motion.
    std::string device_language;
    bool device_calm = false;
    std::string verify;  // a replay to play through headless (--verify), "" for none
    std::string replay;  // a replay to watch in the window (--replay), "" for none
};

// The usage text printed by --help.
std::string usage_text();

// "vimbo 1.0": the line printed by --version (the version of the build).
std::string version_text();

// Reads the arguments after the program name. On a bad argument writes one
// line to `err` and returns nothing (the program then exits with 2).
std::optional<Options> parse_cli(const std::vector<std::string>& args, std::ostream& err);

// Largest input script and settings file read.
inline constexpr std::uintmax_t kMaxInputScriptBytes = 16 * 1024 * 1024;
inline constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

// Why the file at `path` cannot be read as a small text file without
// blocking ("does not exist", "is not a regular file", "is larger than 64
// KiB"), or "" when it can. Never opens it, so a FIFO cannot hang the game.
std::string file_problem(const std::string& path, std::uintmax_t max_bytes);

// Writes the name of every room, one a line (--list-rooms).
void list_rooms(std::ostream& out);

// What both hosts do with the options.
//
// The folder of the saved games (--save-dir, else the platform's data
// folder), created when missing. Nothing, after a message, when unusable.
// `consequence` ends that message ("; playing on without saving").
std::optional<std::string> prepare_save_dir(const Options& o, std::ostream& err,
                                            const std::string& consequence = "");
// Installs the game on the world, checks --room, reads the settings into
// the game, seeds the generator and starts the first screen. False, after a
// message, when --room names no screen or --settings cannot be read.
bool launch(World& world, game::Game& game, const Options& o, const Clock& clock,
            std::ostream& err);
// launch() after game::install(), in two halves, for a host that gives each
// a task of its own (a phone's page): --room checked and the settings read
// (false, after a message, as launch()), then the generator seeded and the
// first screen started.
bool configure_launch(World& world, game::Game& game, const Options& o, std::ostream& err);
void start_launched(World& world, const Options& o, const Clock& clock);

}  // namespace vimbo
