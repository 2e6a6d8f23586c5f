// How much one frame costs. The goal: the busiest scene's logic stays under
// 1% of the 33 ms frame, and a headless run goes over 1000 times real time.
#include <benchmark/benchmark.h>

#include "autoplay.hpp"
#include "core/canvas.hpp"
#include "core/fakes.hpp"
#include "core/world.hpp"
#include "game/game.hpp"

namespace {

using namespace vimbo;

// A busy test kind: moves, bounces off the edges, keeps two timers going,
// animates and takes presses.
class Busy final : public Entity {
protected:
    void on_create() override {
        set_motion(world().random().range(0, 359), world().random().range(1, 6));
        set_timer(0, world().random().range(1, 30));
        set_timer(1, 7);
        anim_speed = 0.25;
        touches("busy_wall");
    }
    void on_timer(int i) override {
        if (i == 0) {
            set_direction(direction() + 90);
            set_timer(0, 30);
        } else {
            alpha = alpha > 0.5 ? 0.4 : 1;
            set_timer(1, 7);
        }
    }
    void on_press() override { ++presses; }
    void on_frame() override {
        if (x < 0 || x > kFieldWidth) hspeed = -hspeed;
        if (y < 0 || y > kFieldHeight) vspeed = -vspeed;
    }
    void on_touch(Entity& wall) override { bounce_off(wall); }

public:
    int presses = 0;
};

class Wall final : public Entity {};

void BM_BusySceneFrame(benchmark::State& state) {
    World world(Ports{}, nullptr);
    world.add_sprite({"spr_busy", 4, 60, 80, 30, 40});
    world.add_sprite({"spr_wall", 1, 480, 10, 0, 0});
    world.add_kind<Busy>("busy", "spr_busy");
    world.add_kind<Wall>("busy_wall", "spr_wall");
    world.add_screen(Screen{"rm_busy", {}, {}, kBlack});
    world.start("rm_busy");
    world.step();
    world.create("busy_wall", 0, 100);
    world.create("busy_wall", 0, 700);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        world.create("busy", world.random().range(0, 480), world.random().range(0, 800));
    }
    NullCanvas canvas;
    std::vector<InputEvent> held = {{InputEvent::Type::down, 240, 400, Key::back}};
    long frames = 0;
    for (auto _ : state) {
        world.step(frames == 0 ? held : std::vector<InputEvent>{});
        world.draw(canvas);
        ++frames;
    }
    state.counters["entities"] = world.live_count();
    // Per frame: the time shown; the goal is under 333 us (1% of a 30 fps frame).
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_BusySceneFrame)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole game, headless: the arcade run with a player who taps every can
// and leaves every cat alone, over and over (retry on the score screen).
void BM_HeadlessRun(benchmark::State& state) {
    FakeSound sound(game::sound_lengths());
    FakeIniStore ini;
    game::Game g;
    World world(Ports{&sound, &ini}, &g);
    game::install(world);
    world.random().seed_with(1);
    game::start(world, "rm_game");
    long frames = 0;
    for (auto _ : state) {
        world.step(bench::autoplay_input(world));
        ++frames;
    }
    state.counters["score"] = g.g.gamescore;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(
        static_cast<double>(frames) / kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
