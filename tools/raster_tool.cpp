// vimbo_raster_tool SVGDIR OUTDIR: draws every frame of every sprite of the
// game (and of its English pictures, "en_<name>") from its SVG picture into
// PNG pictures at the exact sizes the hosts draw them: OUTDIR/1x/<file>.png
// for the headless screenshots and OUTDIR/2x/<file>.png for the window's
// frame. The game then only decodes
// them, and nothing is scaled when a sprite is drawn at its own size.
//
// The browser draws the SVG files themselves, and its XML parser refuses a
// file that is not well-formed where SDL_image's would draw what it can read.
// So every picture must be there, be well-formed XML (read by expat) with an
// <svg> root, and decode to a picture here: anything else fails the build,
// naming the file and the fault.
//
// vimbo_raster_tool --check FILE...: the same checks of the given files alone.
#include <SDL.h>
#include <SDL_image.h>
#include <expat.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "core/world.hpp"
#include "game/game.hpp"
#include "game/words/words.hpp"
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

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The root element's name, seen by expat's first start tag.
void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** /*attrs*/) {
    auto* root = static_cast<std::string*>(data);
    if (root->empty()) *root = name;
}

// Why `text` is no picture every host can read: "" for a well-formed XML
// document whose root is an <svg> element.
std::string svg_fault(const std::string& text) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) return "cannot start the XML parser";
    std::string root;
    XML_SetUserData(parser, &root);
    XML_SetStartElementHandler(parser, on_start);
    std::string fault;
    if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) ==
        XML_STATUS_ERROR) {
        fault = "not well-formed XML: " + std::string(XML_ErrorString(XML_GetErrorCode(parser))) +
                " at line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                std::to_string(XML_GetCurrentColumnNumber(parser));
    } else if (root != "svg") {
        fault = "its root element is <" + root + ">, not <svg>";
    }
    XML_ParserFree(parser);
    return fault;
}

// The picture of `path` as SDL_image decodes it at w by h (0: its own size
// times `density`), or why it cannot be had.
SDL_Surface* decode(const std::string& path, int w, int h, int density, std::string& fault) {
    const std::optional<std::string> text = read_file(path);
    if (!text) {
        fault = "no picture";
        return nullptr;
    }
    fault = svg_fault(*text);
    if (!fault.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
    SDL_Surface* s = nullptr;
    if (w > 0) {
        s = IMG_LoadSizedSVG_RW(rw, w, h);
    } else {
        SDL_Surface* natural = IMG_LoadSizedSVG_RW(rw, 0, 0);
        if (natural != nullptr && density != 1) {
            SDL_RWseek(rw, 0, RW_SEEK_SET);
            s = IMG_LoadSizedSVG_RW(rw, natural->w * density, natural->h * density);
            SDL_FreeSurface(natural);
        } else {
            s = natural;
        }
    }
    SDL_RWclose(rw);
    if (s == nullptr || s->w <= 0 || s->h <= 0) {
        if (s != nullptr) SDL_FreeSurface(s);
        fault = std::string("SDL_image cannot draw it: ") + IMG_GetError();
        return nullptr;
    }
    return s;
}

bool report(const std::string& path, const std::string& fault) {
    std::fprintf(stderr, "vimbo_raster_tool: %s: %s\n", path.c_str(), fault.c_str());
    return false;
}

bool draw(const Job& job) {
    std::string fault;
    SDL_Surface* s = decode(job.svg, job.w, job.h, job.density, fault);
    if (s == nullptr) return report(job.svg, fault);
    const bool ok = IMG_SavePNG(s, job.png.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok || report(job.png, "cannot write it");
}

int check(int count, char** files) {
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        std::string fault;
        SDL_Surface* s = decode(files[i], 0, 0, 1, fault);
        if (s == nullptr) {
            report(files[i], fault);
            ++failed;
        } else {
            SDL_FreeSurface(s);
        }
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) return check(argc - 2, argv + 2);
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: vimbo_raster_tool SVGDIR OUTDIR\n"
                     "       vimbo_raster_tool --check FILE...\n");
        return 2;
    }
    const fs::path svg_dir(argv[1]), out(argv[2]);
    vimbo::World world(vimbo::Ports{}, nullptr);
    vimbo::game::install(world);
    // Every sprite, and the English pictures of those whose pictures hold words.
    std::vector<const vimbo::SpriteInfo*> sprites = world.sprites();
    const vimbo::game::EnglishLooks english;
    for (const vimbo::SpriteInfo* s : world.sprites()) {
        if (const vimbo::SpriteInfo& en = english.sprite(*s); &en != s) sprites.push_back(&en);
    }
    std::vector<Job> jobs;
    for (const int d : kDensities) {
        std::error_code ec;
        fs::create_directories(out / (std::to_string(d) + "x"), ec);
        for (const vimbo::SpriteInfo* s : sprites) {
            if (s->mask_only) continue;  // a box, with no picture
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
            if (!draw(jobs[i])) ++failed;
        }
    };
    std::vector<std::thread> threads;
    const unsigned n = std::max(1U, std::min(kMaxThreads, std::thread::hardware_concurrency()));
    for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (failed != 0) {
        std::fprintf(stderr, "vimbo_raster_tool: %d of %zu pictures cannot be drawn\n",
                     failed.load(), jobs.size());
        return 1;
    }
    return 0;
}
