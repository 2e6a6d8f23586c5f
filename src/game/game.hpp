// The game as the hosts see it: its context (the global record and the
// settings) and the one call that registers every kind, sprite, screen and
// script on a world.
#pragma once

#include <map>
#include <span>
#include <string>

#include "core/world.hpp"
#include "game/global_state.hpp"
#include "game/replay/run_log.hpp"
#include "game/words/words.hpp"

namespace vimbo::game {

// The scoreboard's settings, read by the host from the settings file
// (section [scoreboard]). `enabled` is false when any value is missing or
// not of its form; the scoreboard then sends nothing.
struct ScoreboardSettings {
    bool enabled = false;
    std::string base_url;           // scheme and host, no trailing path
    std::string tag_id;             // 27 lowercase hex digits
    std::string hash_key;           // 27 lowercase hex digits
    std::string test_tag_id;        // 24 lowercase hex digits
    std::string test_hash_key;      // 24 lowercase hex digits
    std::string connectivity_host;  // host name resolved by the connectivity test
    // The test board of the scoreboard console is named.
    bool names_test_board() const {
        return enabled && !test_tag_id.empty() && !test_hash_key.empty();
    }
};

// How this player wants the game shown and felt, read by the host from the
// device and the settings. None of it changes a rule, the trace or a save.
struct Presentation {
    Language language = Language::spanish;
    bool calm_motion = false;  // backgrounds switch at most once a second, no shakes
    bool vibration = true;     // a buzz for a can taken and a longer one for a failure
};

// How long the device buzzes, in milliseconds.
inline constexpr int kBuzzTaken = 25;
inline constexpr int kBuzzFailed = 180;

class Game final : public Context {
public:
    GlobalState g;
    ScoreboardSettings scoreboard;
    Presentation presentation;
    EnglishLooks english;
    // True once the current run has been counted into the statistics, so that
    // two pieces of one challenge failing together count the run once.
    bool run_counted = false;
    // Practice (rm_practice): the challenge sheet's row to practise, whether
    // the current run is a practice run, and the lifetime statistics as they
    // stood before it, which it puts back as it ends.
    int practice_row = -1;
    bool practising = false;
    GlobalState before_practice;
    // The challenge the director sent last (its row of the challenge sheet),
    // and the one that ended the last run, which the score screen shows on
    // its card; -1 when the score screen was not reached from a run's end.
    // A practice started from that card leads back to the score screen.
    int live_row = -1;
    int run_end_row = -1;
    bool practice_from_score = false;
    // The arcade run's seed, its ticket and its replay (game/replay).
    replay::RunLog run_log;
    std::string globals_json() const override {
        std::string s = "{";
        s += g.to_json_fields();
        s += '}';
        return s;
    }
};

// The screen a launch starts on when no --room is given.
inline constexpr const char* kFirstScreen = "rm_title";
// The kind that performs the start-up when a launch starts on another screen.
inline constexpr const char* kBootKind = "shell_boot";

// Registers everything the game consists of.
void install(World& world);
// install() as its steps, to be run in order: a host may spread them over
// several frames.
using InstallStep = void (*)(World&);
std::span<const InstallStep> install_steps();
// Starts the world: on the title screen, or on `room` with the same start-up.
void start(World& world, const std::string& room = "");
// The length of every sound in milliseconds (for the fake mixer).
std::map<std::string, int> sound_lengths();

// Base of every kind of the game: reaches the global record.
class Actor : public Entity {
protected:
    Game& game() const { return world().context_as<Game>(); }
    GlobalState& g() const { return game().g; }
    // A buzz of the player's device, unless the player turned it off.
    void buzz(int ms) const;
};

// Base of the kinds a player taps as a button or a key: while a touch is
// held on it, it is drawn pressed in (a little smaller and lower). Only the
// picture changes; its press area and its rules stay as they are.
class Button : public Actor {
public:
    bool pressed_in() const;

protected:
    void on_draw(Canvas& c) override;
};

}  // namespace vimbo::game
