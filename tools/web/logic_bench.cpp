// vimbo_logic_bench FRAMES: the desktop's side of the browser's frame-logic
// benchmark (tests/web/bench.mjs); prints {"us_per_frame":..,"score":..}.
#include <cstdio>
#include <cstdlib>

#include "bench/autoplay.hpp"

int main(int argc, char** argv) {
    const long long frames = argc > 1 ? std::atoll(argv[1]) : 0;
    if (frames <= 0) {
        std::fprintf(stderr, "usage: vimbo_logic_bench FRAMES\n");
        return 2;
    }
    const auto t = vimbo::bench::time_autoplay_scene(frames);
    std::printf("{\"us_per_frame\":%.4f,\"score\":%.0f}\n", t.us_per_frame, t.score);
    return 0;
}
