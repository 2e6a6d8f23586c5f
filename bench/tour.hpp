// A scripted player for the benchmarks: it plays the real game on a headless
// world (fake sound, saves in memory), looks at the screen the way a player
// would (where is the can, where is the back button) and records every event
// it sends as an input script, so that the same frames can be played again
// by the real command line and by the window.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/fakes.hpp"
#include "core/input_script.hpp"
#include "core/world.hpp"
#include "game/game.hpp"

namespace vimbo::bench {

// A save in which every screen and song is open; no name is entered yet, so
// the title opens the name keyboard.
void plant_unlocked_save(IniStore& ini);

class Player {
public:
    // Called after every frame with the frame's logic time in microseconds.
    using FrameHook = std::function<void(World&, double logic_us)>;

    explicit Player(std::uint64_t seed, const std::string& room = "");
    World& world() { return *world_; }
    const InputScript& script() const { return script_; }
    void on_frame(FrameHook hook) { hook_ = std::move(hook); }

    // One frame with these events.
    void step(std::vector<InputEvent> events = {});
    void wait(int frames);
    // Runs frames until `kind` exists (false after `limit` frames).
    bool wait_for(const char* kind, int limit);
    // Presses the middle of the first entity of `kind` and lets go a frame
    // later. False when there is none.
    bool tap(const char* kind);
    void key(Key k, bool down);
    // Drags the first entity of `kind` up the field and lets go; false when
    // there is none.
    bool throw_up(const char* kind);
    // A press and a release at this point of the field.
    bool tap_at(double x, double y);
    // Runs frames until `screen` shows (false after `limit` frames).
    bool reach(const char* screen, int limit);
    // For `frames` frames, taps the first entity of the first of these
    // kinds that exists.
    void tap_for(int frames, std::initializer_list<const char*> kinds);

    // The whole tour: title and its name keyboard, menu, every song of the
    // music screen, the arcade (a long run tapping every can, then a loss),
    // the banner, the score screen, statistics, the tutorial and its first
    // course, the mini-game menu and each mini-game, the clue sheet and a
    // practice run, the credits.
    // Writes a line on `log` for each step that did not go as planned.
    void tour(std::ostream& log);
    // Arcade runs one after the other until `frames` frames have passed:
    // every can tapped for a while, then a loss, the banner, retry. Starts
    // on rm_game.
    void runs(std::int64_t frames, std::ostream& log);
    // Plays the arcade, tapping what a good player taps, for `frames` frames
    // or until the run is lost.
    void play_arcade(int frames);
    // Waits for the loss, the banner's fade and taps it (to rm_score).
    bool lose_and_leave(std::ostream& log);

private:
    FakeSound sound_{game::sound_lengths()};
    FakeIniStore ini_;
    game::Game game_;
    std::unique_ptr<World> world_;
    InputScript script_;
    FrameHook hook_;
};

// Writes a script in the input-script text format.
void write_script(const InputScript& script, std::ostream& out);

}  // namespace vimbo::bench
