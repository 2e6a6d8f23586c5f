// The scene in which the browser's frame logic is timed against the
// desktop's (tests/web/bench.mjs): the arcade on fakes, with a player who taps
// every can, leaves every cat alone and retries on the score screen, over and
// over. Compiled into both builds, so that only the compilers differ.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "core/fakes.hpp"
#include "core/world.hpp"
#include "game/game.hpp"

namespace vimbo::bench {

// The input of the next frame: a release when the finger is down, else a
// press on the first thing worth pressing.
inline std::vector<InputEvent> autoplay_input(const World& world) {
    std::vector<InputEvent> input;
    if (world.touch_down()) {
        input.push_back({InputEvent::Type::up, 0, 0, Key::back});
        return input;
    }
    for (const char* kind :
         {"game_can", "game_can_falsecat", "score_banner", "game_over_banner", "score_retry"}) {
        if (Entity* target = world.first(kind)) {
            const Box b = target->box();
            input.push_back({InputEvent::Type::down, (b.left + b.right) / 2, (b.top + b.bottom) / 2,
                             Key::back});
            break;
        }
    }
    return input;
}

struct SceneTiming {
    double us_per_frame = 0;
    double score = 0;
};

// Runs `frames` frames of the scene after a fifth as many untimed ones (the
// browser's engine optimizes hot code only after a while).
inline SceneTiming time_autoplay_scene(std::int64_t frames) {
    constexpr std::int64_t kWarmUpShare = 5;
    FakeSound sound(game::sound_lengths());
    FakeIniStore ini;
    game::Game g;
    World world(Ports{&sound, &ini}, &g);
    game::install(world);
    world.random().seed_with(1);
    game::start(world, "rm_game");
    for (std::int64_t i = 0; i < frames / kWarmUpShare; ++i) world.step(autoplay_input(world));
    const auto begin = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < frames; ++i) world.step(autoplay_input(world));
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - begin;
    return {took.count() / static_cast<double>(frames > 0 ? frames : 1), g.g.gamescore};
}

}  // namespace vimbo::bench
