/*
 * Replays a recorded run on a private world and turns the outcome into a verdict. The constructor
 * puts the replay's seed, ticket and player into the game before starting the run; step then feeds
 * one frame of input at a time and measures reactions. verify repeats step until it returns false,
 * and verdict_of compares the result with the replay's claims. Text goes through the same path
 * once parsed, and the verdict can be written as JSON.
 */
#include "game/replay/playback.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/replay/rules.hpp"

namespace vimbo::game::replay {

namespace {
constexpr const char* kRunScreen = "rm_game";
// A power of two is not needed; at 30 frames a second this is about eight and a half seconds of
// play between two looks.
constexpr std::int64_t kFramesBetweenClockLooks = 256;
constexpr Color kFingerColour = Color::rgb(0xFF3366);
constexpr double kFingerRing = 26, kFingerDot = 7;
constexpr double kFingerAlpha = 0.8;
constexpr int kLiftedFrames = 10;  // a tap stays visible this long after it
}  // namespace

Playback::Playback(Replay replay, Sound* sound)
    : replay_(std::move(replay)),
      quiet_(sound_lengths()),
      world_(Ports{sound != nullptr ? sound : &quiet_, &saves_, nullptr, nullptr, nullptr, nullptr,
                   &clock_, nullptr, &replays_},
             &game_) {
    install(world_);
    game_.run_log.next_seed = replay_.seed;
    game_.run_log.next_ticket = replay_.ticket;
    game_.g.playername = replay_.player;
    // The run's screen, as a launch with --room starts it: the start-up's
    // work, then the run, whose director reseeds from the replay's seed in
    // the first frame, which is the replay's frame 0.
    start(world_, kRunScreen);
}

bool Playback::step() {
    if (ended() || frame_ >= replay_.frames) return false;
    const auto it = replay_.input.find(frame_);
    // Binding to the empty member for a frame without input avoids copying the recorded events.
    const std::vector<InputEvent>& events = it == replay_.input.end() ? nothing_ : it->second;
    const bool press = std::any_of(events.begin(), events.end(), [](const InputEvent& e) {
        return e.type == InputEvent::Type::down;
    });
    // Read before the world steps, since the lift shows only as a change from down to up across
    // the step.
    const bool was_down = world_.touch_down();
    world_.step(events);
    if (was_down && !world_.touch_down()) lifted_ = frame_;
    // A press taken in the frame in which a piece appeared still counts for it.
    RunLog& run = game_.run_log;
    if (press && run.piece_sent >= 0) {
        // A piece sent in frame 100 and a press in frame 112 give 12. Setting piece_sent back to
        // -1 lets one piece yield at most one reaction; later presses wait for the next piece.
        run.reactions.push_back(static_cast<int>(frame_ - run.piece_sent));
        run.piece_sent = -1;
    }
    // Advanced last, so the code above uses the number of the frame just played.
    ++frame_;
    return true;
}

void Playback::draw_finger(Canvas& c) const {
    double alpha = kFingerAlpha;
    if (!world_.touch_down()) {
        // frame_ is already one past the frame just played, so this starts at 1. The alpha falls
        // from 0.8 * 10/11 to 0.8 * 1/11 at 10 frames, and at 11 nothing is drawn.
        const std::int64_t since = frame_ - lifted_;
        if (lifted_ < 0 || since > kLiftedFrames) return;
        alpha *= 1.0 - static_cast<double>(since) / (kLiftedFrames + 1);
    }
    const double x = world_.touch_x(), y = world_.touch_y();
    c.rect(x - kFingerRing, y - kFingerRing, x + kFingerRing, y + kFingerRing, kFingerColour, alpha,
           true);
    c.rect(x - kFingerDot, y - kFingerDot, x + kFingerDot, y + kFingerDot, kFingerColour, alpha,
           false);
}

std::string unknown_rules(const Replay& replay) {
    // The versions must match exactly; an empty result means the replay can be played.
    if (replay.rules == rules_version()) return "";
    return "the replay was played under rules \"" + replay.rules +
           "\", and this game knows only rules \"" + rules_version() + "\"";
}

Verdict verdict_of(const Playback& p) {
    Verdict v;
    v.rules = rules_version();
    // ok says only that the replay was playable; whether the claim holds is claimed_ok, which also
    // needs the run to have ended.
    v.ok = true;
    v.ended = p.ended();
    // An ended run has its final figures in the log; an unfinished one is read from the live score
    // and the frames played so far.
    v.score = std::llround(p.ended() ? p.run().score : p.game().g.gamescore);
    v.frames = p.ended() ? p.run().frames : p.frame();
    v.claimed_ok = v.ended && v.score == p.replay().score && v.frames == p.replay().frames;
    v.reactions = p.run().reactions;
    if (!v.reactions.empty()) {
        // Sorted in a copy, so the verdict keeps the reactions in playing order.
        std::vector<int> sorted = v.reactions;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        // For 3, 5, 8, 12 the median is (5 + 8) / 2.0 = 6.5; dividing by 2.0 keeps the half.
        v.median_reaction = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    }
    return v;
}

Verdict verify(const Replay& replay, const std::function<bool()>& out_of_time) {
    Verdict v;
    v.rules = rules_version();
    v.error = unknown_rules(replay);
    if (!v.error.empty()) return v;
    Playback p(replay);
    while (p.step()) {
        // step has already advanced the frame, so the first look comes after 256 frames. An empty
        // function means no time limit.
        if (out_of_time && p.frame() % kFramesBetweenClockLooks == 0 && out_of_time()) {
            v.error = "the replay took longer to play than a replay may";
            return v;
        }
    }
    return verdict_of(p);
}

Verdict verify_text(std::string_view text) {
    Reading r = read_replay(text);
    if (!r.replay) {
        Verdict v;
        // Text that cannot be read leaves ok false and the rules empty, as nothing was played.
        v.error = r.error;
        return v;
    }
    return verify(*r.replay);
}

std::string verdict_json(const Verdict& v) {
    nlohmann::ordered_json j;
    j["ok"] = v.ok;
    if (!v.ok) {
        j["error"] = v.error;
    } else {
        j["score"] = v.score;
        j["frames"] = v.frames;
        j["rules"] = v.rules;
        j["claimed_ok"] = v.claimed_ok;
        j["ended"] = v.ended;
        j["median_reaction"] = v.median_reaction;
    }
    // Indent -1 keeps it on one line. Bytes that are not valid UTF-8, which an error quoting the
    // replay's rules could carry, are replaced instead of making dump throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vimbo::game::replay
