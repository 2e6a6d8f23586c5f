// A headless world running the real game on fakes, for behaviour tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/canvas.hpp"
#include "core/fakes.hpp"
#include "core/trace.hpp"
#include "core/world.hpp"
#include "game/game.hpp"

namespace vimbo::test {

class GameWorld {
public:
    FakeSound sound{game::sound_lengths()};
    FakeIniStore ini;
    FakeHttp http;
    FakeResolver resolver;
    FakeBrowser browser;
    FakeDialogs dialogs;
    FakeClock clock;
    FakeHaptics haptics;
    FakeReplays replays;
    game::Game game;
    std::unique_ptr<World> world_ptr;

    GameWorld() { rebuild(); }

    // A fresh world over the same fakes (the saved files survive): the next launch.
    void rebuild() {
        world_ptr = std::make_unique<World>(Ports{&sound, &ini, &http, &resolver, &browser,
                                                  &dialogs, &clock, nullptr, &replays, &haptics},
                                            &game, nullptr);
        world_ptr->set_strict_names(true);  // a mistyped kind name fails the test
        game::install(*world_ptr);
        world_ptr->random().fix_seed(7);
        world_ptr->random().seed_with(7);
    }
    void relaunch() {
        game = game::Game{};
        rebuild();
    }

    World& world() { return *world_ptr; }
    game::GlobalState& g() { return game.g; }

    // Starts on `room` (the title screen when empty) and runs its first frame.
    void start(const std::string& room = "") {
        game::start(world(), room);
        step();
    }
    // One frame, drawn as a host would draw it: a sprite drawn on a screen
    // it is not kept for fails the test (SpriteNotKept).
    void step() {
        world().step(pending_);
        pending_.clear();
        world().draw(unseen_);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }
    // Runs frames until `done` holds (at most `limit` frames); true when it held.
    template <class F>
    bool run_until(F&& done, int limit = 5000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // Input for the next frame.
    void press(double x, double y) {
        pending_.push_back({InputEvent::Type::down, x, y, Key::back});
    }
    void release() { pending_.push_back({InputEvent::Type::up, 0, 0, Key::back}); }
    void move(double x, double y) { pending_.push_back({InputEvent::Type::move, x, y, Key::back}); }
    // Down in the next frame, up in the frame after (two frames run).
    void tap(double x, double y) {
        press(x, y);
        step();
        release();
        step();
    }
    void key_down(Key k) { pending_.push_back({InputEvent::Type::key_down, 0, 0, k}); }
    void key_up(Key k) { pending_.push_back({InputEvent::Type::key_up, 0, 0, k}); }
    // A character typed on a physical keyboard, arriving with the next step.
    void type(char c) { pending_.push_back({InputEvent::Type::text, 0, 0, Key::back, c}); }
    void background() { pending_.push_back({InputEvent::Type::background, 0, 0, Key::back}); }

    int count(const std::string& kind, CallSite at = CallSite::current()) {
        return world().count(kind, at);
    }
    Entity* first(const std::string& kind, CallSite at = CallSite::current()) {
        return world().first(kind, at);
    }
    std::vector<std::string> drawn_texts() {
        RecordingCanvas c;
        world().draw(c);
        return c.texts();
    }
    RecordingCanvas draw() {
        RecordingCanvas c;
        world().draw(c);
        return c;
    }

private:
    std::vector<InputEvent> pending_;
    NullCanvas unseen_;
};

}  // namespace vimbo::test
