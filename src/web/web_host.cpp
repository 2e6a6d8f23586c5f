// The browser host: the same game as the desktop's, run by the page's
// animation frames at a fixed 30 frames per second. The page's address
// carries the options a command line would (?seed=7&room=rm_game); with
// &script=FILE&frames=N it plays an input script as fast as it can and hands
// back the trace (and chosen frames as pictures), as the headless host does;
// with &bench=N it times N frames of the benchmark's player; &trace=1 keeps
// the trace of a live run.
#include <emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/autoplay.hpp"
#include "core/fakes.hpp"
#include "core/input_script.hpp"
#include "core/trace.hpp"
#include "core/world.hpp"
#include "game/game.hpp"
#include "platform/cli.hpp"
#include "platform/frame_input.hpp"
#include "web/js_bridge.hpp"
#include "web/web_canvas.hpp"
#include "web/web_ports.hpp"

namespace vimbo::web {
namespace {

constexpr double kTickMs = 1000.0 / kFramesPerSecond;
constexpr int kMaxCatchUp = 4;             // frames run at once after a stall
constexpr int kScriptFramesPerCall = 200;  // a scripted run's frames per animation frame
constexpr const char* kSaveFolder = "/saves";
constexpr const char* kSettingsFile = "/settings.ini";

std::optional<std::int64_t> whole(const std::string& s) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

std::string query(const char* name) {
    return take_text(vimbo_js_query(name));
}

class Page {
public:
    bool start();
    void animation_frame();
    // The trace so far (a live run started with &trace=1), for the tests.
    std::string trace_text() {
        if (trace_) trace_->flush();
        return trace_text_.str();
    }
    void input(const InputEvent& e) {
        if (!scripted_) input_.push(e);
    }

private:
    bool read_options();
    void run_scripted();
    void run_bench();
    void draw();

    Options options_;
    bool scripted_ = false;
    std::int64_t bench_frames_ = 0;
    InputScript script_;
    std::set<std::int64_t> shots_;
    std::ostringstream trace_text_;
    std::optional<Trace> trace_;

    std::unique_ptr<WebSound> sound_;
    std::unique_ptr<WebIniStore> ini_;
    WebHttp http_;
    WebResolver resolver_;
    WebReplays replays_;
    WebBrowser browser_;
    WebHaptics haptics_;
    WebDialogs dialogs_;
    WebClock clock_;
    Sha1Digest digest_;
    WebCanvas canvas_;
    game::Game game_;
    std::unique_ptr<World> world_;

    FrameInput input_;
    double last_ms_ = 0, owed_ms_ = kTickMs;  // the first frame at once
    std::int64_t frame_ = 0;
    bool first_drawn_ = false, done_ = false;
};

bool Page::read_options() {
    if (const std::string seed = query("seed"); !seed.empty()) {
        const auto n = whole(seed);
        if (!n) {
            std::cerr << "vimbo: seed takes a whole number from 0, not \"" << seed << "\"\n";
            return false;
        }
        options_.seed = static_cast<std::uint64_t>(*n);
    }
    options_.room = query("room");
    options_.lang = query("lang");
    if (!options_.lang.empty() && options_.lang != "es" && options_.lang != "en") {
        std::cerr << "vimbo: lang takes es or en, not \"" << options_.lang << "\"\n";
        return false;
    }
    options_.device_language = take_text(vimbo_js_device_language());
    if (options_.device_language.empty()) options_.device_language = "es";
    options_.device_calm = vimbo_js_reduced_motion() != 0;
    if (const std::string bench = query("bench"); !bench.empty()) {
        bench_frames_ = whole(bench).value_or(0);
        return bench_frames_ > 0;
    }
    const std::string frames = query("frames");
    if (frames.empty()) return true;
    const auto n = whole(frames);
    if (!n) {
        std::cerr << "vimbo: frames takes a whole number, not \"" << frames << "\"\n";
        return false;
    }
    scripted_ = true;
    options_.frames = *n;
    std::istringstream script(take_text(vimbo_js_file("script")));
    auto parsed = parse_input_script(script, std::cerr);
    if (!parsed) return false;
    script_ = std::move(*parsed);
    std::istringstream shots(query("shots"));
    for (std::string f; std::getline(shots, f, ',');) {
        if (const auto shot = whole(f)) shots_.insert(*shot);
    }
    return true;
}

bool Page::start() {
    if (!read_options()) {
        vimbo_js_finished("{\"error\":\"bad options\"}");
        return false;
    }
    if (bench_frames_ > 0) return true;
    if (scripted_ || !query("trace").empty()) trace_.emplace(trace_text_);
    sound_ = std::make_unique<WebSound>(game::sound_lengths());
    ini_ = std::make_unique<WebIniStore>(kSaveFolder);
    // The page fetched its settings.ini, if the server has one.
    if (const std::string settings = take_text(vimbo_js_file("settings")); !settings.empty()) {
        std::ofstream(kSettingsFile, std::ios::binary) << settings;
        options_.settings = kSettingsFile;
    }
    Ports ports{sound_.get(), ini_.get(), &http_,   &resolver_, &browser_,
                &dialogs_,    &clock_,    &digest_, &replays_,  &haptics_};
    world_ = std::make_unique<World>(ports, &game_, trace_ ? &*trace_ : nullptr);
    if (!launch(*world_, game_, options_, clock_, std::cerr)) {
        vimbo_js_finished("{\"error\":\"cannot start\"}");
        return false;
    }
    last_ms_ = emscripten_get_now();
    return true;
}

void Page::draw() {
    world_->draw(canvas_);
    // The first frame shows once its pictures have come in; until then the
    // game waits on it.
    if (!first_drawn_ && vimbo_js_pictures_pending() == 0) {
        first_drawn_ = true;
        vimbo_js_first_frame();
    }
}

void Page::run_scripted() {
    const std::vector<InputEvent> nothing;
    for (int i = 0; i < kScriptFramesPerCall && frame_ < options_.frames; ++i, ++frame_) {
        const auto events = script_.find(frame_);
        world_->step(events == script_.end() ? nothing : events->second);
        if (shots_.contains(frame_)) {
            draw();
            vimbo_js_snapshot(static_cast<int>(frame_));
        }
        if (world_->quit_requested()) frame_ = options_.frames - 1;
    }
    if (frame_ < options_.frames) return;
    world_->drain_http(0);
    world_->finish();
    trace_->flush();
    done_ = true;
    vimbo_js_finished(trace_text_.str().c_str());
}

void Page::run_bench() {
    const auto t = bench::time_autoplay_scene(bench_frames_);
    done_ = true;
    std::ostringstream report;
    report << "{\"frames\":" << bench_frames_ << ",\"us_per_frame\":" << t.us_per_frame
           << ",\"score\":" << t.score << "}";
    vimbo_js_finished(report.str().c_str());
}

void Page::animation_frame() {
    if (done_) return;
    if (bench_frames_ > 0) return run_bench();
    if (scripted_) return run_scripted();
    const double now = emscripten_get_now();
    if (world_->frame() > 0 && !first_drawn_) {
        last_ms_ = now;
        return draw();
    }
    owed_ms_ = std::min(owed_ms_ + (now - last_ms_), kTickMs * kMaxCatchUp);
    last_ms_ = now;
    bool stepped = false;
    while (owed_ms_ >= kTickMs && !world_->quit_requested()) {
        world_->step(input_.take());
        owed_ms_ -= kTickMs;
        stepped = true;
        // A blocking dialog held the page: carry on from now.
        const double after = emscripten_get_now();
        if (after - now > kTickMs * kMaxCatchUp) {
            last_ms_ = after;
            owed_ms_ = 0;
            break;
        }
    }
    if (world_->quit_requested()) {
        done_ = true;
        vimbo_js_finished("{\"quit\":true}");
        return;
    }
    if (stepped) draw();
}

Page* g_page = nullptr;

void animation_frame() {
    g_page->animation_frame();
}

}  // namespace
}  // namespace vimbo::web

// A finger, a key or the page being sent away, from the page's listeners:
// type 0 down, 1 move, 2 up, 3 key down, 4 key up, 5 background; keys
// 0 back, 1 m, 2 space, 3 enter, 4 shift.
extern "C" EMSCRIPTEN_KEEPALIVE void vimbo_web_input(int type, double x, double y, int key) {
    using T = vimbo::InputEvent::Type;
    if (vimbo::web::g_page == nullptr || type < 0 || type > static_cast<int>(T::background) ||
        key < 0 || key >= vimbo::kKeyCount) {
        return;
    }
    vimbo::InputEvent e;
    e.type = static_cast<T>(type);
    e.x = x;
    e.y = y;
    e.key = static_cast<vimbo::Key>(key);
    vimbo::web::g_page->input(e);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vimbo_web_trace() {
    static std::string text;
    text = vimbo::web::g_page == nullptr ? "" : vimbo::web::g_page->trace_text();
    return text.c_str();
}

int main() {
    // The page lives as long as the tab: the loop outlives main.
    vimbo::web::g_page = new vimbo::web::Page();
    if (!vimbo::web::g_page->start()) return 2;
    emscripten_set_main_loop(vimbo::web::animation_frame, 0, false);
    return 0;
}
