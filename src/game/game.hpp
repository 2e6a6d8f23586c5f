// The game as the hosts see it: its context (the global record and the
// settings) and the one call that registers every kind, sprite, screen and
// script on a world.
#pragma once

#include <map>
#include <string>

#include "core/world.hpp"
#include "game/global_state.hpp"
#include "game/replay/run_log.hpp"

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
};

class Game final : public Context {
public:
    GlobalState g;
    ScoreboardSettings scoreboard;
    // True once the current run has been counted into the statistics, so that
    // two pieces of one challenge failing together count the run once.
    bool run_counted = false;
    // Practice (rm_practice): the challenge sheet's row to practise, whether
    // the current run is a practice run, and the lifetime statistics as they
    // stood before it, which it puts back as it ends.
    int practice_row = -1;
    bool practising = false;
    GlobalState before_practice;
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
// Starts the world: on the title screen, or on `room` with the same start-up.
void start(World& world, const std::string& room = "");
// The length of every sound in milliseconds (for the fake mixer).
std::map<std::string, int> sound_lengths();

// Base of every kind of the game: reaches the global record.
class Actor : public Entity {
protected:
    Game& game() const { return world().context_as<Game>(); }
    GlobalState& g() const { return game().g; }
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
