/*
 * Runs the game for a fixed number of frames without a window, feeding it scripted input and, when
 * asked, writing a trace and screenshots. run_headless() prepares the input, folder and trace
 * file, builds the ports and the world on them, then steps the world once a frame and lets
 * Photographer picture the chosen frames after their step. It returns 2 when the run cannot be set
 * up, 1 when the trace or a screenshot could not be written, and 0 otherwise.
 */
#include "platform/headless_host.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/fakes.hpp"
#include "core/input_script.hpp"
#include "core/trace.hpp"
#include "core/world.hpp"
#include "game/game.hpp"
#include "platform/browser.hpp"
#include "platform/http_curl.hpp"
#include "platform/ini_store.hpp"
#include "platform/openssl_digest.hpp"
#include "platform/replay_files.hpp"
#include "platform/resolver.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/system_clock.hpp"

namespace vimbo {

namespace {

// Time a headless run gives the scoreboard's requests still in flight.
constexpr int kDrainMs = 2000;

// Draws chosen frames with the window's canvas onto a picture in memory.
class Photographer {
public:
    // The order matters: the canvas draws through the renderer, the renderer draws onto the
    // surface, and the video subsystem must outlast them all. The checks cover a ready() that
    // stopped halfway.
    ~Photographer() {
        canvas_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool take(const World& world, const std::string& file) {
        if (!ready(world)) return false;
        canvas_->clear(kBlack);
        world.draw(*canvas_);
        // SDL may hold drawing commands back in a batch; without the flush the surface could be
        // saved before they have reached it.
        SDL_RenderFlush(renderer_);
        if (IMG_SavePNG(surface_, file.c_str()) != 0) {
            std::cerr << "vimbo: cannot write the screenshot \"" << file << "\" (" << IMG_GetError()
                      << ")\n";
            return false;
        }
        return true;
    }

private:
    // Sets up SDL on the first picture, so a run without screenshots never starts video. The
    // canvas is made last and its presence marks success.
    bool ready(const World& world) {
        if (canvas_) return true;
        if (failed_) return false;
        // Set before the work and cleared at its end, so each early return leaves it true: later
        // pictures then fail at once, without a second try or a repeated message.
        failed_ = true;
        // SDL's own SIGINT and SIGTERM handlers would only queue a quit
        // event that no one reads here: the run must stay stoppable.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // The last argument replaces a value already in the environment, so a driver chosen there
        // cannot open a real window.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::cerr << "vimbo: cannot draw screenshots (" << SDL_GetError() << ")\n";
            return false;
        }
        started_ = true;
        // The picture has the field's own size and the canvas a scale of 1.0, so one field pixel
        // is one pixel of the PNG.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kFieldWidth, kFieldHeight, 32,
                                                  SDL_PIXELFORMAT_RGBA32);
        if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_ == nullptr) {
            std::cerr << "vimbo: cannot draw screenshots (" << SDL_GetError() << ")\n";
            return false;
        }
        canvas_ = std::make_unique<SdlCanvas>(renderer_, find_asset_dir(), 1.0);
        std::vector<const SpriteInfo*> pictured = world.sprites();
        // Sprites used only as masks are left out of the pictures to prepare.
        std::erase_if(pictured, [](const SpriteInfo* s) { return s->mask_only; });
        canvas_->prepare(pictured);
        failed_ = false;
        return true;
    }

    bool started_ = false;
    bool failed_ = false;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

std::optional<InputScript> read_script(const std::string& source) {
    // No script is a valid run without input, unlike nothing returned, which means the script
    // could not be read.
    if (source.empty()) return InputScript{};
    if (source == "-") return parse_input_script(std::cin, std::cerr);
    std::string why = file_problem(source, kMaxInputScriptBytes);
    std::ifstream in;
    if (why.empty()) {
        in.open(source);
        if (!in) why = "it cannot be opened";
    }
    if (!why.empty()) {
        std::cerr << "vimbo: cannot read the input file \"" << source << "\" (" << why << ")\n";
        return std::nullopt;
    }
    return parse_input_script(in, std::cerr);
}

}  // namespace

int run_headless(const Options& o) {
    // The script and the folder are checked before the trace file is opened, because opening it
    // empties it: a bad input script leaves an earlier trace as it was.
    const auto script = read_script(o.input);
    if (!script) return 2;
    const auto save_dir = prepare_save_dir(o, std::cerr);
    if (!save_dir) return 2;

    std::ofstream trace_file;
    std::ostream* trace_out = nullptr;
    if (o.trace == "-") {
        trace_out = &std::cout;
    } else if (!o.trace.empty()) {
        trace_file.open(o.trace, std::ios::binary | std::ios::trunc);
        if (!trace_file) {
            std::cerr << "vimbo: cannot write the trace file \"" << o.trace << "\"\n";
            return 2;
        }
        trace_out = &trace_file;
    }
    std::optional<Trace> trace;
    if (trace_out != nullptr) trace.emplace(*trace_out);

    // The trace holds every sound call: the fake mixer keeps no log of its own.
    FakeSound sound(game::sound_lengths(), 0);
    SimpleIniStore ini(*save_dir, std::cerr, Commits::in_background);
    CurlHttp http;
    SystemResolver resolver;
    NullBrowser browser;
    FakeDialogs dialogs;
    SystemClock clock;
    OpenSslDigest digest;
    DiskReplays replays(*save_dir, std::cerr);
    // The ports are plain pointers to the locals above. Those are declared before the world and so
    // are destroyed after it; keep that order when adding one.
    Ports ports{&sound, &ini, &http, &resolver, &browser, &dialogs, &clock, &digest, &replays};

    game::Game game;
    World world(ports, &game, trace ? &*trace : nullptr);
    if (!launch(world, game, o, clock, std::cerr)) return 2;

    std::map<std::int64_t, std::vector<std::string>> shots;
    // One frame may be asked for several times under different file names; each of them is
    // written.
    for (const auto& s : o.screenshots) shots[s.frame].push_back(s.file);
    Photographer camera;
    bool shots_ok = true;

    // Debug builds draw every frame unseen: a sprite drawn on a screen that
    // does not keep its pictures stops the run at once.
    NullCanvas unseen;
    const std::vector<InputEvent> nothing;
    for (std::int64_t f = 0; f < o.frames; ++f) {
        const auto events = script->find(f);
        world.step(events == script->end() ? nothing : events->second);
        if (world.strict_names()) world.draw(unseen);
        if (const auto it = shots.find(f); it != shots.end()) {
            // take() stands to the left of && so that it runs even after an earlier picture
            // failed; the other way round, one failure would skip the rest.
            for (const auto& file : it->second) shots_ok = camera.take(world, file) && shots_ok;
        }
        // Tested after the pictures, so the frame that asks to quit can still be photographed.
        if (world.quit_requested()) break;
    }
    // Requests in flight get their time first, then the world finishes, and the trace is flushed
    // last so that what these steps add to it is written too.
    world.drain_http(kDrainMs);
    world.finish();
    if (trace) trace->flush();
    // A stream keeps its failed state, so this one test after the flush also catches a write that
    // failed during the run, such as on a full disk.
    if (trace_out != nullptr && !*trace_out) {
        std::cerr << "vimbo: writing the trace failed\n";
        return 1;
    }
    return shots_ok ? 0 : 1;
}

}  // namespace vimbo
