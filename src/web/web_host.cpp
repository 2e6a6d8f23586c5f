// The browser host: the same game as the desktop's, run by the page's
// animation frames at a fixed 30 frames per second. The page's address
// carries the options a command line would (?seed=7&room=rm_game); with
// &script=FILE&frames=N it plays an input script as fast as it can and hands
// back the trace (and chosen frames as pictures), as the headless host does;
// with &bench=N it times N frames of the benchmark's player; &trace=1 keeps
// the trace of a live run; ?replay=ID (a verified score's number on the
// scoreboard) or ?replay=URL (of the page's own site) plays that replay at
// the game's speed, showing where the finger touched, on a world of its own.
#include <emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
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
#include "game/replay/playback.hpp"
#include "game/replay/replay.hpp"
#include "platform/cli.hpp"
#include "platform/frame_input.hpp"
#include "platform/settings.hpp"
#include "web/js_bridge.hpp"
#include "web/web_canvas.hpp"
#include "web/web_ports.hpp"

namespace vimbo::web {
namespace {

constexpr double kTickMs = 1000.0 / kFramesPerSecond;
// The time the game's install steps may take in one frame, on a phone.
constexpr double kInstallSliceMs = 2;
constexpr int kMaxCatchUp = 4;             // frames run at once after a stall
constexpr int kScriptFramesPerCall = 200;  // a scripted run's frames per animation frame
constexpr const char* kSaveFolder = "/saves";
constexpr const char* kSettingsFile = "/settings.ini";
constexpr int kFramesAfterReplay = 3 * kFramesPerSecond;  // the end of a replay stays a moment
constexpr int kReplayFetchMs = 15000;
constexpr std::size_t kMaxReplayIdDigits = 18;

// What the player reads of a replay that cannot be watched.
const char* said_of(game::replay::Fault fault) {
    using game::replay::Fault;
    switch (fault) {
        case Fault::not_a_replay:
            return "Esto no es una repetición del juego.";
        case Fault::too_large:
            return "Esta repetición es demasiado grande.";
        case Fault::too_long:
            return "Esta repetición dura más de una hora.";
        case Fault::other_version:
            return "Esta repetición es de otra versión del juego.";
        case Fault::none:
        case Fault::damaged:
            break;
    }
    return "Esta repetición está dañada.";
}

bool replay_id(const std::string& s) {
    return !s.empty() && s.size() <= kMaxReplayIdDigits &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A replay shown: its own world on fakes (no saves, no network), stepped at
// the game's speed until its run has ended a moment ago or the player stops it.
struct Showing {
    Showing(game::replay::Replay r, Sound* sound) : playback(std::move(r), sound) {}
    game::replay::Playback playback;
    int after_end = 0;
    bool reported = false;
};

std::optional<std::int64_t> whole(const std::string& s) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

std::string query(const char* name) {
    return take_text(vimbo_js_query(name));
}

// The settings.ini the page fetched, if the server has one, put where the
// settings reader finds it; false when there is none.
bool put_settings() {
    const std::string settings = take_text(vimbo_js_file("settings"));
    if (settings.empty()) return false;
    std::ofstream(kSettingsFile, std::ios::binary) << settings;
    return true;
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
    // The replay to watch came, or why it cannot be watched.
    void replay_arrived(bool ok, const std::string& bytes);

private:
    bool read_options();
    void run_scripted();
    // Runs the game's next install steps, for about a slice of time.
    void install_some();
    bool prepare_game();
    void start_game();
    void run_bench();
    void draw();
    bool start_watching();
    // Starts showing a replay's text; false when it is none or of rules
    // this build does not know, with why in `why` (for the log) and in
    // `said` (for the player). Null `sound`: silent.
    bool show(const std::string& text, Sound* sound, std::string& why, std::string& said);
    // One frame of the replay shown, with the player's input of that frame.
    void step_showing();
    void stop_showing();
    void report_watched();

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

    std::string watch_;  // ?replay=
    std::unique_ptr<Showing> showing_;

    FrameInput input_;
    double last_ms_ = 0, owed_ms_ = kTickMs;  // the first frame at once
    std::int64_t frame_ = 0;
    std::size_t installed_ = 0;  // the game's install steps run
    bool started_ = false, prepared_ = false, launched_ = false, first_drawn_ = false,
         done_ = false;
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
    // Watching a replay takes none of the options of a run.
    watch_ = query("replay");
    if (!watch_.empty()) return true;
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
    if (!watch_.empty()) return start_watching();
    if (scripted_ || !query("trace").empty()) trace_.emplace(trace_text_);
    sound_ = std::make_unique<WebSound>(game::sound_lengths());
    ini_ = std::make_unique<WebIniStore>(kSaveFolder);
    if (put_settings()) options_.settings = kSettingsFile;
    Ports ports{sound_.get(), ini_.get(), &http_,   &resolver_, &browser_,
                &dialogs_,    &clock_,    &digest_, &replays_,  &haptics_};
    world_ = std::make_unique<World>(ports, &game_, trace_ ? &*trace_ : nullptr);
    return true;
}

void Page::install_some() {
    const auto steps = game::install_steps();
    const double until = emscripten_get_now() + kInstallSliceMs;
    do {
        steps[installed_++](*world_);
    } while (installed_ < steps.size() && emscripten_get_now() < until);
}

bool Page::prepare_game() {
    if (!configure_launch(*world_, game_, options_, std::cerr)) {
        vimbo_js_finished("{\"error\":\"cannot start\"}");
        return false;
    }
    return true;
}

void Page::start_game() {
    start_launched(*world_, options_, clock_);
    last_ms_ = emscripten_get_now();
}

void Page::draw() {
    if (showing_) {
        showing_->playback.world().draw(canvas_);
        showing_->playback.draw_finger(canvas_);
    } else {
        world_->draw(canvas_);
    }
    // The first frame shows once its pictures have come in; until then the
    // game waits on it.
    if (!first_drawn_ && vimbo_js_pictures_pending() == 0) {
        first_drawn_ = true;
        vimbo_js_first_frame();
    }
}

// The replay is asked for where the page's scoreboard keeps them (its
// settings' base_url, else this site), or at the URL given, which must be of
// this site; it plays with sound, as `vimbo --replay` does.
bool Page::start_watching() {
    sound_ = std::make_unique<WebSound>(game::sound_lengths());
    std::string base;
    if (put_settings()) {
        std::ostringstream quiet;
        const auto scoreboard = load_scoreboard_settings(kSettingsFile, quiet);
        if (scoreboard.enabled) base = scoreboard.base_url;
    }
    if (replay_id(watch_)) {
        const std::string url = base + "/replay/" + watch_;
        vimbo_js_fetch_replay(url.c_str(), base.empty() ? 1 : 0, kReplayFetchMs);
    } else {
        vimbo_js_fetch_replay(watch_.c_str(), 1, kReplayFetchMs);
    }
    last_ms_ = emscripten_get_now();
    return true;
}

void Page::replay_arrived(bool ok, const std::string& bytes) {
    std::string why = bytes;  // the page's own words when it did not come
    std::string said = bytes;
    if (ok && show(bytes, sound_.get(), why, said)) {
        last_ms_ = emscripten_get_now();
        owed_ms_ = kTickMs;
        return;
    }
    std::cerr << "vimbo: cannot watch the replay \"" << watch_ << "\": " << why << "\n";
    const std::string note = "No se puede ver esta partida:\n" + said;
    vimbo_js_replay_note(note.c_str());
    done_ = true;
    nlohmann::ordered_json report;
    report["ok"] = false;
    report["error"] = why;
    vimbo_js_finished(
        report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

bool Page::show(const std::string& text, Sound* sound, std::string& why, std::string& said) {
    auto reading = game::replay::read_replay(text);
    if (!reading.replay) {
        why = reading.error;
        said = said_of(reading.fault);
        return false;
    }
    why = game::replay::unknown_rules(*reading.replay);
    if (!why.empty()) {
        said = said_of(game::replay::Fault::other_version);
        return false;
    }
    showing_ = std::make_unique<Showing>(std::move(*reading.replay), sound);
    first_drawn_ = first_drawn_ && world_ != nullptr;
    vimbo_js_showing_replay(1);
    return true;
}

void Page::step_showing() {
    Showing& s = *showing_;
    bool stop = false;
    for (const InputEvent& e : input_.take()) {
        // The back key ends it; so does a tap once its run is over.
        if ((e.type == InputEvent::Type::key_down && e.key == Key::back) ||
            (e.type == InputEvent::Type::down && s.after_end > 0)) {
            stop = true;
        }
    }
    if (!s.playback.step()) ++s.after_end;
    if (s.after_end > 0) report_watched();
    if (stop || s.after_end >= kFramesAfterReplay) stop_showing();
}

// Watching from the page's address: the page says how it went, once.
void Page::report_watched() {
    if (world_ || showing_->reported) return;
    showing_->reported = true;
    vimbo_js_finished(
        game::replay::verdict_json(game::replay::verdict_of(showing_->playback)).c_str());
}

void Page::stop_showing() {
    if (!world_) {
        // Nothing to go back to: the last frame stays, with how it ended.
        report_watched();
        const auto v = game::replay::verdict_of(showing_->playback);
        const std::string note = "FIN DE LA PARTIDA DE " + showing_->playback.replay().player +
                                 "\n" + std::to_string(v.score) +
                                 (v.score == 1 ? " PUNTO" : " PUNTOS");
        vimbo_js_replay_note(note.c_str());
        done_ = true;
        return;
    }
    showing_.reset();
    vimbo_js_showing_replay(0);
    // What the player did meanwhile reaches nothing of the game.
    input_ = FrameInput{};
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
    // The page's ports and the world are made in a frame of their own, the
    // game is installed over the next few, its settings are read in the one
    // after and its first screen is started in the next, its first step
    // comes next and is drawn in the frame after: on a phone each is a task
    // short enough to keep the page answering.
    if (!started_) {
        started_ = true;
        done_ = !start();
        return;
    }
    if (world_ && installed_ < game::install_steps().size()) return install_some();
    if (world_ && !prepared_) {
        prepared_ = true;
        done_ = !prepare_game();
        return;
    }
    if (world_ && !launched_) {
        launched_ = true;
        start_game();
        return;
    }
    if (bench_frames_ > 0) return run_bench();
    if (scripted_) return run_scripted();
    if (!world_ && !showing_) return;  // the replay to watch has not come yet
    const double now = emscripten_get_now();
    const std::int64_t frame = showing_ ? showing_->playback.frame() : world_->frame();
    if (frame > 0 && !first_drawn_) {
        last_ms_ = now;
        return draw();
    }
    owed_ms_ = std::min(owed_ms_ + (now - last_ms_), kTickMs * kMaxCatchUp);
    last_ms_ = now;
    bool stepped = false;
    while (owed_ms_ >= kTickMs && !done_ && (showing_ || !world_->quit_requested())) {
        owed_ms_ -= kTickMs;
        stepped = true;
        if (showing_) {
            step_showing();
            continue;
        }
        world_->step(input_.take());
        if (const auto name = replays_.take_show_request()) {
            // The game waits where it was while the replay plays, silent.
            std::string why = "it is not kept";
            std::string said = "No hay ninguna partida guardada.";
            const auto text = replays_.find(*name);
            if (!text || !show(*text, nullptr, why, said)) {
                std::cerr << "vimbo: cannot show the replay \"" << *name << "\": " << why << "\n";
                dialogs_.show("No se puede ver la partida: " + said);
            }
            break;
        }
        // A blocking dialog held the page: carry on from now.
        const double after = emscripten_get_now();
        if (after - now > kTickMs * kMaxCatchUp) {
            last_ms_ = after;
            owed_ms_ = 0;
            break;
        }
    }
    if (done_) return;
    if (!showing_ && world_->quit_requested()) {
        done_ = true;
        vimbo_js_finished("{\"quit\":true}");
        return;
    }
    if (stepped && (frame > 0 || first_drawn_)) draw();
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

extern "C" EMSCRIPTEN_KEEPALIVE void vimbo_web_replay_arrived(int ok, const char* bytes,
                                                              int length) {
    if (vimbo::web::g_page == nullptr) return;
    std::string text;
    if (bytes != nullptr && length > 0) text.assign(bytes, static_cast<std::size_t>(length));
    vimbo::web::g_page->replay_arrived(ok != 0, text);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vimbo_web_trace() {
    static std::string text;
    text = vimbo::web::g_page == nullptr ? "" : vimbo::web::g_page->trace_text();
    return text.c_str();
}

int main() {
    // The page lives as long as the tab: the loop outlives main.
    vimbo::web::g_page = new vimbo::web::Page();
    emscripten_set_main_loop(vimbo::web::animation_frame, 0, false);
    return 0;
}
