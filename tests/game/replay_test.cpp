// Replays: an arcade run deals from a seed of its own and records its input;
// its replay, played again on the game's own rules, ends with its score.
#include "game/replay/replay.hpp"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/replay/playback.hpp"
#include "game/replay/rules.hpp"
#include "replay_player.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

using game::replay::kBestRun;
using game::replay::kLastRun;

// Arcade runs are played by the quick player, and the text kept under kLastRun goes either to
// read_replay, which parses it, or to verify_text, which plays it again and compares the outcome
// with the header. The fixture's gw holds the run log, the game state and the kept replays, so a
// test must let the run end before it compares them. Wrong replays are made by editing a good
// text. without_line cuts one whole line, matched between its newlines, and returns the text
// unchanged when the line is not found.
std::string without_line(const std::string& text, const std::string& line) {
    std::string out = text;
    const auto at = out.find("\n" + line + "\n");
    if (at != std::string::npos) out.erase(at + 1, line.size() + 1);
    return out;
}

// The replay of a run that scored, played by the quick player.
class ReplayTest : public RunTest {
protected:
    // `before` changes the record after the launch has loaded it.
    std::string played_replay(const std::function<void(game::GlobalState&)>& before = nullptr) {
        start_run();
        if (before) before(gw.g());
        play_quickly(gw);
        // play_quickly also stops at its frame limit, so a return from it does not prove that the
        // run ended. EXPECT is used because ASSERT returns without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(gw.game.run_log.ended) << "the run did not end";
        // The tests that alter a replay need points to lose; a run that scored nothing could not
        // show the difference.
        EXPECT_GT(gw.g().gamescore, 0) << "the player scored nothing";
        return gw.replays.kept[kLastRun];
    }
};

TEST_F(ReplayTest, ARecordedRunPlaysAgainToItsScore) {
    const std::string text = played_replay();
    const auto v = game::replay::verify_text(text);
    // ok says that the text was read and played under these rules; claimed_ok, that the run came
    // out as its header claims. A forged score gives the first without the second.
    ASSERT_TRUE(v.ok) << v.error;
    EXPECT_TRUE(v.ended);
    EXPECT_TRUE(v.claimed_ok);
    EXPECT_EQ(v.score, static_cast<std::int64_t>(gw.g().gamescore));
    EXPECT_EQ(v.frames, gw.game.run_log.frames);
    EXPECT_EQ(v.rules, game::replay::rules_version());
    // The run set the record: it is also the best run.
    EXPECT_EQ(gw.replays.kept[kBestRun], text);
}

TEST_F(ReplayTest, TheHeaderSaysWhoseRunItWasAndHowItEnded) {
    // The name changes after start_run, so the header has to take it later than the launch.
    const auto r = game::replay::read_replay(
        played_replay([](game::GlobalState& g) { g.playername = "ANA"; }));
    ASSERT_TRUE(r.replay) << r.error;
    EXPECT_EQ(r.replay->player, "ANA");
    EXPECT_EQ(r.replay->seed, gw.game.run_log.seed);
    EXPECT_EQ(r.replay->score, static_cast<std::int64_t>(gw.g().gamescore));
    EXPECT_EQ(r.replay->frames, gw.game.run_log.frames);
    EXPECT_TRUE(r.replay->ticket.empty()) << "an own-seed run carries no ticket";
}

TEST_F(ReplayTest, OneTapLessIsAnotherRunAndNotTheClaimedOne) {
    const std::string text = played_replay();
    const auto r = game::replay::read_replay(text);
    ASSERT_TRUE(r.replay);
    // The run's last press, left out.
    std::istringstream lines(text);
    std::string line, last;
    // An input line reads like "12 down 240 540", so the spaces around the word pick out presses,
    // and the last match wins.
    while (std::getline(lines, line)) {
        if (line.find(" down ") != std::string::npos) last = line;
    }
    // With an empty `last`, without_line would look for a blank line instead of a press.
    ASSERT_FALSE(last.empty()) << text;
    // Only the press is cut; a release recorded after it stays in the text. The result is still a
    // valid replay, so it must play, but to another score.
    const auto v = game::replay::verify_text(without_line(text, last));
    ASSERT_TRUE(v.ok) << v.error;
    EXPECT_NE(v.score, r.replay->score);
    EXPECT_FALSE(v.claimed_ok);
}

TEST_F(ReplayTest, AMachineQuickPlayerReactsInUnderFiveFrames) {
    const auto v = game::replay::verify_text(played_replay());
    ASSERT_TRUE(v.ok) << v.error;
    // Checked first, because a median of no reactions would say nothing.
    EXPECT_FALSE(v.reactions.empty());
    // The player presses a can in the first free frame after it appears and spends two frames on a
    // tap. The median keeps a few cans that had to wait behind others from deciding the result.
    EXPECT_LT(v.median_reaction, 5);
}

TEST_F(ReplayTest, TheSameSeedAndInputDealTheSameRunSeed) {
    start_run();
    const auto first = gw.game.run_log.seed;
    // The second launch repeats the first, so the seed must depend only on the launch and its
    // input; a seed taken from a clock would differ here.
    gw.relaunch();
    start_run();
    EXPECT_EQ(gw.game.run_log.seed, first);
    // The next run of the same launch is dealt another.
    gw.world().goto_screen("rm_game");
    gw.run(2);
    EXPECT_NE(gw.game.run_log.seed, first);
}

TEST_F(ReplayTest, AChosenSeedDealsTheRunAndCarriesItsTicket) {
    // Set before the run starts, because the run takes its seed and ticket as it is dealt.
    gw.game.run_log.next_seed = 42;
    gw.game.run_log.next_ticket = "T";
    start_run();
    EXPECT_EQ(gw.game.run_log.seed, 42u);
    EXPECT_EQ(gw.game.run_log.ticket, "T");
    EXPECT_FALSE(gw.game.run_log.next_seed) << "a seed deals one run only";
}

TEST_F(ReplayTest, ARunBelowTheRecordIsTheLastRunOnly) {
    // A record no quick run can reach, put in place after the launch has loaded its own.
    played_replay([](game::GlobalState& g) { g.hiscore = 1e9; });
    EXPECT_EQ(gw.replays.kept.count(kLastRun), 1u);
    // Uses count because [] on a map would add an empty entry for the best run.
    EXPECT_EQ(gw.replays.kept.count(kBestRun), 0u);
}

TEST_F(ReplayTest, APracticeRunLeavesNoReplay) {
    gw.game.practice_row = 0;
    gw.start("rm_practice");
    // A little over 66 seconds at 30 frames a second, without a single tap.
    gw.run(2000);
    EXPECT_TRUE(gw.replays.kept.empty());
}

// Each text is refused, or played and found not to be the claimed run.
TEST_F(ReplayTest, WhatIsNotTheClaimedRunIsRefused) {
    const std::string good = played_replay();
    // Replaces the value of the first "key: " in a copy of the good text and keeps the newline, so
    // one header line changes and the rest stays as recorded.
    auto with = [&good](const std::string& key, const std::string& value) {
        std::string t = good;
        const auto at = t.find(key + ": ");
        const auto end = t.find('\n', at);
        return t.replace(at, end - at, key + ": " + value);
    };
    using game::replay::Fault;
    // A row with `plays` set must verify as ok yet miss its claim; the other rows must be refused
    // with an error that contains `error_has`.
    struct Case {
        const char* what;
        std::string text;
        bool plays;             // it is a replay of these rules
        const char* error_has;  // for one that is not
        Fault fault;            // the kind of text the reader refused
    };
    // "unknown rules" is the one refused row with Fault::none: the text reads well, and it is
    // verify_text that turns it down. The row past the bound adds kMaxBytes to a text that is not
    // empty, so it is too large whatever the run's length. The NUL is built with a count because
    // the literal "\0" would convert to an empty string.
    const std::vector<Case> cases = {
        {"a forged score", with("score", "999999999"), true, "", Fault::none},
        {"forged frames", with("frames", "5000"), true, "", Fault::none},
        {"unknown rules", with("rules", "0123456789abcdef"), false, "rules", Fault::none},
        {"no header", "12 down 240 540\n13 up\n", false, "no format", Fault::not_a_replay},
        {"another format", with("format", "2"), false, "format 2", Fault::other_version},
        {"a seed that is no number", with("seed", "-1"), false, "seed", Fault::damaged},
        {"ten million frames", with("frames", "10000000"), false, "an hour", Fault::too_long},
        {"an unknown header", "colour: red\n" + good, false, "header line 1", Fault::not_a_replay},
        {"a broken input line", good + "77 jump 1 2\n", false, "unknown event", Fault::damaged},
        {"input past the end", good + "900000 down 1 1\n", false, "after the run's",
         Fault::damaged},
        {"a name too long", with("player", std::string(40, 'A')), false, "longer than",
         Fault::damaged},
        {"a header given twice", "score: 1\n" + good, false, "twice", Fault::damaged},
        {"bytes past the bound", good + std::string(game::replay::kMaxBytes, '#'), false,
         "larger than", Fault::too_large},
        {"a NUL byte", good + std::string(1, '\0'), false, "not text", Fault::not_a_replay},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::replay::read_replay(c.text).fault, c.fault) << c.what;
        const auto v = game::replay::verify_text(c.text);
        EXPECT_EQ(v.ok, c.plays) << c.what << ": " << v.error;
        EXPECT_FALSE(v.claimed_ok) << c.what;
        // An empty `error_has` would be found in any text, so the message is checked for refused
        // rows only.
        if (!c.plays) {
            EXPECT_NE(v.error.find(c.error_has), std::string::npos) << c.what << ": " << v.error;
            EXPECT_NE(game::replay::verdict_json(v).find("\"ok\":false"), std::string::npos);
        }
    }
}

TEST_F(ReplayTest, TheReplayTextReadsBackAsItWasWritten) {
    game::replay::Replay r;
    r.rules = "abc";
    // The largest 64-bit value, 2^64 - 1: reading it through a signed or floating type would not
    // give it back.
    r.seed = 18446744073709551615ULL;
    r.player = "A\nB";  // a name cannot break the header
    r.score = -3;
    // Must lie beyond the last input frame, 5, since input after the run's end is refused.
    r.frames = 10;
    // Neither coordinate has an exact binary form, so both come back equal only if enough digits
    // are written.
    r.input[0].push_back({InputEvent::Type::down, 0.1, 799.9999999999, Key::back});
    r.input[0].push_back({InputEvent::Type::text, 0, 0, Key::back, 'Q'});
    r.input[3].push_back({InputEvent::Type::key_down, 0, 0, Key::shift});
    r.input[4].push_back({InputEvent::Type::up, 0, 0, Key::back});
    r.input[5].push_back({InputEvent::Type::background});
    const auto back = game::replay::read_replay(game::replay::replay_text(r));
    ASSERT_TRUE(back.replay) << back.error;
    EXPECT_EQ(back.replay->seed, r.seed);
    EXPECT_EQ(back.replay->player, "AB");
    EXPECT_EQ(back.replay->score, -3);
    // Counts frames with input, not events: 0, 3, 4 and 5, with two events in frame 0 that must
    // keep their order.
    ASSERT_EQ(back.replay->input.size(), 4u);
    EXPECT_EQ(back.replay->input.at(0)[0].y, 799.9999999999);  // bit for bit
    EXPECT_EQ(back.replay->input.at(0)[1].ch, 'Q');
    EXPECT_EQ(back.replay->input.at(3)[0].key, Key::shift);
    EXPECT_EQ(back.replay->input.at(5)[0].type, InputEvent::Type::background);
}

// ---------------------------------------------------------------- statistics screen
TEST_F(ReplayTest, TheStatisticsOfferTheBestRunOnlyWhenThereIsOne) {
    gw.start("rm_stats");
    EXPECT_EQ(gw.count("stats_best_run"), 0);
    // A lone header line is enough, as the button needs a kept best run and not one that plays.
    // The screen is then opened again with the run in place.
    gw.replays.kept[kBestRun] = "format: 1\n";
    gw.world().goto_screen("rm_stats");
    gw.step();
    Entity* button = gw.first("stats_best_run");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(gw.draw().texts().size(), 0u);
    const auto texts = gw.drawn_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "VER MI MEJOR PARTIDA"), texts.end());
    // Clear of the back button, and wholly on the field.
    const Box b = button->box();
    EXPECT_FALSE(b.overlaps(gw.first("back_room")->box()));
    EXPECT_GE(b.left, 0);
    EXPECT_LE(b.right, kFieldWidth);
    // Taps the middle of the box rather than x and y, so the test does not depend on where the
    // button's origin lies.
    gw.tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    // Exactly one request, for the best run. The screen stays the same, so showing a replay is
    // handed over and is not a change of screen.
    EXPECT_EQ(gw.replays.shown, std::vector<std::string>{kBestRun});
    EXPECT_EQ(gw.world().screen_name(), "rm_stats");
}

}  // namespace
}  // namespace vimbo::test
