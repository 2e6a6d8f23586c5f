// The game's part in replays on the scoreboard: the replay of each new record
// is sent as it is, and a ticket asked for ahead deals the next run.
#include <string>

#include "game/replay/replay.hpp"
#include "replay_player.hpp"
#include "scores_world.hpp"

namespace vimbo::test {
namespace {

const std::string kReplayUrl = std::string(kBaseUrl) + "/replay?tagid=" + kTagId;
const std::string kTicketUrl = std::string(kBaseUrl) + "/ticket";

class ReplayClient : public ::testing::Test {
protected:
    ScoreWorld sw;
    // A quick run from the menu's way in, then the score screen.
    void play_a_run_and_see_the_score() {
        sw.boot();
        sw.go("rm_game");
        play_quickly(sw);
        ASSERT_TRUE(sw.game.run_log.ended);
        sw.go("rm_score");
        // The record's banner, tapped once it takes taps, gives way to the entry.
        sw.run(kFrames);
        Entity* banner = sw.first("score_banner");
        ASSERT_NE(banner, nullptr);
        sw.click(banner->x, banner->y);
        sw.run(kFrames);
        ASSERT_NE(sw.first("score_http"), nullptr);
        // The service answers the record: it takes replays.
        ASSERT_EQ(sw.http.posted.size(), 1u);
        sw.http.reply(1, 0, R"({"status": 0, "new_best": true, "replays": true})");
        sw.run(1);
    }
    static constexpr int kFrames = 90;
    int ticket_request() const {
        for (std::size_t i = 0; i < sw.http.posted.size(); ++i) {
            if (sw.http.posted[i] == kTicketUrl) return static_cast<int>(i) + 1;
        }
        return 0;
    }
};

TEST_F(ReplayClient, ANewRecordSendsItsReplayAndAsksForATicket) {
    play_a_run_and_see_the_score();
    ASSERT_EQ(sw.http.bodies.count(kReplayUrl), 1u);
    EXPECT_EQ(sw.http.bodies[kReplayUrl], sw.game.run_log.replay);
    EXPECT_NE(ticket_request(), 0);
}

TEST_F(ReplayClient, AServiceThatSaysNothingOfReplaysGetsNone) {
    sw.boot();
    sw.go("rm_game");
    play_quickly(sw);
    sw.go("rm_score");
    sw.run(kFrames);
    sw.click(sw.first("score_banner")->x, sw.first("score_banner")->y);
    sw.run(kFrames);
    sw.http.reply(1, 0, R"({"status": 0, "new_best": true})");
    sw.run(kFrames);
    EXPECT_EQ(sw.http.posted.size(), 1u) << "only the record";
}

TEST_F(ReplayClient, ARunBelowTheRecordSendsNoReplay) {
    sw.game.run_log.scoreboard_takes_replays = true;
    sw.boot();
    sw.g().hiscore = 1e6;
    sw.go("rm_game");
    play_quickly(sw);
    sw.go("rm_score");
    sw.run(5);
    EXPECT_EQ(sw.http.bodies.count(kReplayUrl), 0u);
}

TEST_F(ReplayClient, ATicketThatCameDealsTheNextRunAndOneThatDidNotChangesNothing) {
    play_a_run_and_see_the_score();
    const int asked = ticket_request();
    ASSERT_NE(asked, 0);
    // A reply that is no ticket leaves the next run on its own seed.
    sw.http.reply(asked, 0, R"({"status": 9, "error": "this scoreboard gives no tickets"})");
    sw.run(1);
    EXPECT_FALSE(sw.game.run_log.next_seed);
    // Nor does one whose seed is not its ticket's.
    sw.http.reply(asked, 0, R"({"status": 0, "ticket": "78-99-ab", "seed": "77"})");
    sw.run(1);
    EXPECT_FALSE(sw.game.run_log.next_seed);
    sw.http.reply(asked, 0, R"({"status": 0, "ticket": "77-99-ab", "seed": "77"})");
    sw.run(1);
    ASSERT_TRUE(sw.game.run_log.next_seed);
    sw.go("rm_game");
    EXPECT_EQ(sw.game.run_log.seed, 77u);
    EXPECT_EQ(sw.game.run_log.ticket, "77-99-ab");
}

}  // namespace
}  // namespace vimbo::test
