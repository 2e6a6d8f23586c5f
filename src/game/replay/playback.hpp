// Playing a replay again: the real game on fakes (no window, no saves, no
// network), started on the run's screen with the replay's seed and fed its
// input frame by frame. Verification plays it through at once; a host that
// shows it steps it at the game's speed and draws its world.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fakes.hpp"
#include "core/world.hpp"
#include "game/game.hpp"
#include "game/replay/replay.hpp"

namespace vimbo::game::replay {

class Playback {
public:
    // `sound` may be null (silence); the host's own sound makes it heard.
    explicit Playback(Replay replay, Sound* sound = nullptr);
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Plays the next frame with its recorded input; false once the run has
    // ended or its frames have run out (nothing is played then).
    bool step();
    // The frame about to be played (0 before the first).
    std::int64_t frame() const { return frame_; }
    bool ended() const { return game_.run_log.ended; }
    World& world() { return world_; }
    const Replay& replay() const { return replay_; }
    const RunLog& run() const { return game_.run_log; }
    const Game& game() const { return game_; }
    // Draws where the finger touches, and for a moment where it last let go.
    void draw_finger(Canvas& c) const;

private:
    Replay replay_;
    FakeSound quiet_;
    FakeIniStore saves_;
    FakeReplays replays_;
    FakeClock clock_;
    Game game_;
    World world_;
    std::int64_t frame_ = 0;
    std::vector<InputEvent> nothing_;
    std::int64_t lifted_ = -1;  // the frame in which the finger last went up
};

struct Verdict {
    bool ok = false;    // it could be played
    std::string error;  // why not
    std::string rules;  // the rules it was played under
    std::int64_t score = 0;
    std::int64_t frames = 0;     // frames played, to the run's end when it ended
    bool ended = false;          // the run ended within the replay's frames
    bool claimed_ok = false;     // it ended with the header's score in the header's frames
    std::vector<int> reactions;  // frames from each piece's appearance to the next press
    double median_reaction = 0;  // 0 with no reactions
};

// Why this build cannot play the replay's rules; "" when it can.
std::string unknown_rules(const Replay& replay);
// What a playback has reached so far: its score and frames (to the run's end
// when it ended), whether that is the claimed run, and the reaction times.
Verdict verdict_of(const Playback& p);
// Plays a replay through, under this build's rules only. `out_of_time`,
// asked every few hundred frames, stops the play with an error when true.
Verdict verify(const Replay& replay, const std::function<bool()>& out_of_time = {});
// Reads the text and plays it through.
Verdict verify_text(std::string_view text);
// One JSON line: {"ok": true, "score": N, "frames": N, "rules": "...",
// "claimed_ok": bool, ...} or {"ok": false, "error": "..."}.
std::string verdict_json(const Verdict& v);

}  // namespace vimbo::game::replay
