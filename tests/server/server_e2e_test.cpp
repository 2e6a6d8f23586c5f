// The game's own scoreboard client (the score screen's entry and the test
// console, on libcurl and the system's resolver) against the real service on
// the loopback interface.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/scores/requests.hpp"
#include "game/scores/scoreboard.hpp"
#include "platform/networked_game.hpp"
#include "running_service.hpp"

namespace vimbo::test {
namespace {

using nlohmann::json;

class ScoreboardAgainstTheService : public ::testing::Test {
protected:
    RunningService service;
    void SetUp() override { ASSERT_TRUE(service.running()); }

    // Comes to the score screen with this record and waits for the post to
    // be answered.
    void post_record(NetworkedGame& net, const std::string& name, double record) {
        net.game.g.playername = name;
        net.game.g.gamescore = 1;
        net.game.g.hiscore = record;
        net.go("rm_score");
        ASSERT_DOUBLE_EQ(net.game.g.score_http, 0) << "localhost did not resolve";
        ASSERT_TRUE(net.run_until([&] { return net.http.in_flight() == 0; }));
        net.go(kIdleScreen);
    }
    // Types a name and a score into the console and waits for its message box.
    std::string console_submit(NetworkedGame& net, const std::string& name,
                               const std::string& score) {
        net.dialogs.answers = {name, score};
        const std::size_t shown = net.dialogs.waited.size();
        net.press_key(Key::enter);
        if (!net.run_until([&] { return net.dialogs.waited.size() > shown; })) return "(none)";
        return net.dialogs.waited.back();
    }
    std::string page(const char* path) {
        const auto res = service.client().Get(path);
        return res ? res->body : "";
    }
    std::int64_t stored() {
        return service.store().count("vimbo") + service.store().count("example");
    }
};

TEST_F(ScoreboardAgainstTheService, ARecordFromTheScoreScreenReachesTheListAndThePage) {
    NetworkedGame net(service.base_url());
    post_record(net, "SECOND2", 15);
    post_record(net, "ABCDE1", 40);
    post_record(net, "ABCDE1", 12);  // a lower record changes nothing
    EXPECT_EQ(service.store().best("vimbo", "ABCDE1"), 40);

    // The list as the game asks for it, through the game's own client.
    const int id = net.http.post(game::scores::score_list_url(service.base_url(), kTagId));
    std::vector<HttpReply> replies;
    ASSERT_TRUE(net.run_until([&] {
        for (auto& r : net.http.poll()) replies.push_back(r);
        return !replies.empty();
    }));
    ASSERT_EQ(replies[0].id, id);
    ASSERT_EQ(replies[0].status, 0);
    const json list = json::parse(replies[0].body);
    EXPECT_EQ(list["status"], 0);
    ASSERT_EQ(list["scores"].size(), 2u);
    EXPECT_EQ(list["scores"][0], (json{{"player", "ABCDE1"}, {"score", 40}}));
    EXPECT_EQ(list["scores"][1], (json{{"player", "SECOND2"}, {"score", 15}}));

    // The page the entry opens when tapped.
    const std::string html = page("/Vimbo");
    const auto first = html.find("ABCDE1</td><td class=\"score\">40<");
    const auto second = html.find("SECOND2</td><td class=\"score\">15<");
    ASSERT_NE(first, std::string::npos) << html;
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

TEST_F(ScoreboardAgainstTheService, TheConsoleSubmitsAndListsOnTheTestBoard) {
    NetworkedGame net(service.base_url());
    net.game.g.hiscore = 0;
    net.go(kConsoleScreen);
    auto* console = dynamic_cast<game::ScoreboardConsole*>(net.world->first("scoreboard_console"));
    ASSERT_NE(console, nullptr);

    const json submitted = json::parse(console_submit(net, "TESTER1", "42"), nullptr, false);
    EXPECT_EQ(submitted.value("status", -1), 0) << submitted.dump();
    EXPECT_EQ(console->last_status(), "0");

    const std::size_t shown = net.dialogs.waited.size();
    net.press_key(Key::space);
    ASSERT_TRUE(net.run_until([&] { return net.dialogs.waited.size() > shown; }));
    const json list = json::parse(net.dialogs.waited.back(), nullptr, false);
    ASSERT_TRUE(list.is_object()) << net.dialogs.waited.back();
    EXPECT_EQ(list["scores"], (json::array({{{"player", "TESTER1"}, {"score", 42}}})));
    EXPECT_NE(page("/Example-Scoreboard-Secure").find("TESTER1"), std::string::npos);
    EXPECT_EQ(service.store().count("vimbo"), 0);
}

TEST_F(ScoreboardAgainstTheService, AWrongKeyOrAnUnknownTagIsRefusedAndStoredNowhere) {
    struct Case {
        const char* what;
        const char* tag;
        const char* key;
    };
    const Case cases[] = {
        {"a wrong hash key", kTagId, "00000000000000000000000000a"},
        {"an unknown tag", "00000000000000000000000000a", kHashKey},
    };
    for (const Case& c : cases) {
        NetworkedGame net(service.base_url());
        net.game.scoreboard.tag_id = c.tag;
        net.game.scoreboard.hash_key = c.key;
        post_record(net, "ABCDE1", 15);
        EXPECT_EQ(stored(), 0) << c.what;
        EXPECT_EQ(page("/Vimbo").find("ABCDE1"), std::string::npos) << c.what;
    }
}

TEST_F(ScoreboardAgainstTheService, HostileNamesAreRefusedAndNeverReachThePage) {
    NetworkedGame net(service.base_url());
    net.game.g.hiscore = 0;
    net.go(kConsoleScreen);
    const std::string names[] = {
        "<script>alert('vimbo')</script>",
        "<img src=x onerror=alert(1)>",
        "ROBERT'); DROP TABLE scores; --",
        "ABCDE1' OR '1'='1",
        std::string(3000, 'A'),
        "\xFF\xFE\xC3(ABCDE",
        "ABCDE\nFORGED",
    };
    for (const std::string& name : names) {
        // The console's digest is right: only the name is wrong. A refusal
        // is not a success, so the console shows "null".
        EXPECT_EQ(console_submit(net, name, "77"), "null") << name.substr(0, 40);
    }
    EXPECT_EQ(stored(), 0);
    for (const char* path : {"/Vimbo", "/Example-Scoreboard-Secure"}) {
        const std::string html = page(path);
        EXPECT_NE(html.find("<html"), std::string::npos);
        EXPECT_EQ(html.find("<script"), std::string::npos) << path;
        EXPECT_EQ(html.find("<img"), std::string::npos) << path;
        EXPECT_EQ(html.find("DROP TABLE"), std::string::npos) << path;
    }
}

}  // namespace
}  // namespace vimbo::test
