// The game on the real network adapters (libcurl, the system's resolver),
// everything else faked: for running the game's scoreboard client against a
// service on the loopback interface.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/fakes.hpp"
#include "core/world.hpp"
#include "game/game.hpp"
#include "game/scores_world.hpp"
#include "platform/http_curl.hpp"
#include "platform/resolver.hpp"

namespace vimbo::test {

// Bounds on the waiting loops (not speed goals): rounds of one frame and a
// short pause.
constexpr int kRounds = 500;
constexpr auto kPause = std::chrono::milliseconds(10);

// A game world that speaks to base_url and tests its connectivity on `host`.
class NetworkedGame {
public:
    FakeSound sound{game::sound_lengths()};
    FakeIniStore ini;
    CurlHttp http;
    SystemResolver resolver;
    FakeBrowser browser;
    FakeDialogs dialogs;
    FakeClock clock;
    game::Game game;
    std::unique_ptr<World> world;

    explicit NetworkedGame(const std::string& base_url, const std::string& host = "localhost") {
        game.scoreboard = usable_scoreboard();
        game.scoreboard.base_url = base_url;
        game.scoreboard.connectivity_host = host;
        world = std::make_unique<World>(
            Ports{&sound, &ini, &http, &resolver, &browser, &dialogs, &clock}, &game, nullptr);
        game::install(*world);
        add_test_screens(*world);
        world->random().fix_seed(7);
        world->random().seed_with(7);
        game::start(*world, kIdleScreen);
        world->step();
    }
    ~NetworkedGame() { world.reset(); }
    NetworkedGame(const NetworkedGame&) = delete;
    NetworkedGame& operator=(const NetworkedGame&) = delete;

    void go(const std::string& screen) {
        world->goto_screen(screen);
        world->step();
    }
    void step(const std::vector<InputEvent>& events = {}) { world->step(events); }
    // Steps frames with short pauses until `done` holds; false when it never did.
    template <class F>
    bool run_until(F&& done) {
        for (int i = 0; i < kRounds; ++i) {
            if (done()) return true;
            step();
            std::this_thread::sleep_for(kPause);
        }
        return done();
    }
    void press_key(Key k) {
        step({{InputEvent::Type::key_down, 0, 0, k}});
        step({{InputEvent::Type::key_up, 0, 0, k}});
    }
};

}  // namespace vimbo::test
