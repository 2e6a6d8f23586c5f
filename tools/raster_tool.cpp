// vimbo_raster_tool SVGDIR OUTDIR: draws every frame of every sprite of the
// game from its SVG picture into PNG pictures at the exact sizes the hosts
// draw them: OUTDIR/1x/<file>.png for the headless screenshots and
// OUTDIR/2x/<file>.png for the window's frame. The game then only decodes
// them, and nothing is scaled when a sprite is drawn at its own size.
#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/world.hpp"
#include "game/game.hpp"
#include "platform/sdl_canvas.hpp"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kMaxThreads = 8;
constexpr int kDensities[] = {1, 2};

struct Job {
    std::string svg;
    std::string png;
    int w = 0, h = 0;  // 0: the picture's own size times the density
    int density = 1;
};

bool draw(const Job& job) {
    SDL_RWops* rw = SDL_RWFromFile(job.svg.c_str(), "rb");
    if (rw == nullptr) {
        // A sprite without its picture yet: the game draws a placeholder.
        std::fprintf(stderr, "vimbo_raster_tool: no picture %s\n", job.svg.c_str());
        return true;
    }
    SDL_Surface* s = nullptr;
    if (job.w > 0) {
        s = IMG_LoadSizedSVG_RW(rw, job.w, job.h);
    } else {
        SDL_Surface* natural = IMG_LoadSizedSVG_RW(rw, 0, 0);
        if (natural != nullptr && job.density != 1) {
            SDL_RWseek(rw, 0, RW_SEEK_SET);
            s = IMG_LoadSizedSVG_RW(rw, natural->w * job.density, natural->h * job.density);
            SDL_FreeSurface(natural);
        } else {
            s = natural;
        }
    }
    SDL_RWclose(rw);
    if (s == nullptr) return false;
    const bool ok = IMG_SavePNG(s, job.png.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vimbo_raster_tool SVGDIR OUTDIR\n");
        return 2;
    }
    const fs::path svg_dir(argv[1]), out(argv[2]);
    vimbo::World world(vimbo::Ports{}, nullptr);
    vimbo::game::install(world);
    std::vector<Job> jobs;
    for (const int d : kDensities) {
        std::error_code ec;
        fs::create_directories(out / (std::to_string(d) + "x"), ec);
        for (const vimbo::SpriteInfo* s : world.sprites()) {
            for (int f = 0; f < s->frames; ++f) {
                const std::string file = vimbo::picture_file(*s, f);
                const bool sized = s->width > 0 && s->height > 0;
                jobs.push_back({(svg_dir / (file + ".svg")).string(),
                                (out / (std::to_string(d) + "x") / (file + ".png")).string(),
                                sized ? static_cast<int>(std::lround(s->width * d)) : 0,
                                sized ? static_cast<int>(std::lround(s->height * d)) : 0, d});
            }
        }
    }
    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            if (!draw(jobs[i])) {
                std::fprintf(stderr, "vimbo_raster_tool: cannot draw %s\n", jobs[i].svg.c_str());
                ++failed;
            }
        }
    };
    std::vector<std::thread> threads;
    const unsigned n = std::max(1U, std::min(kMaxThreads, std::thread::hardware_concurrency()));
    for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    return failed == 0 ? 0 : 1;
}
