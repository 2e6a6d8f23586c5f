// Replays over HTTP: a real run's replay is re-played by the service and kept
// only when it is the claimed run; every other text is refused with a reason
// and leaves nothing stored; tickets deal runs nobody chose, once each.
#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/replay_player.hpp"
#include "running_service.hpp"
#include "server/tickets.hpp"

namespace vimbo::test {
namespace {

using nlohmann::json;

// The service's config and the tests share this value, so a ticket the tests issue themselves
// passes for the service's own, and they can read the seed out of one the service dealt.
constexpr const char* kSecret = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

server::Config replay_config() {
    server::Config c = test_config();
    c.replays.ticket_secret = kSecret;
    c.replays.workers = 2;
    return c;
}

// A code of 0 with a null body means that no reply came at all.
struct Reply {
    int code = 0;
    json body;
};

// Swaps the value of the first "key: " found and leaves the newline in place. The key must be in
// the text: if it is missing, replace is given npos and throws std::out_of_range.
std::string replace_header(std::string text, const std::string& key, const std::string& value) {
    const auto at = text.find(key + ": ");
    const auto end = text.find('\n', at);
    return text.replace(at, end - at, key + ": " + value);
}

// The text with a ticket in its header and, when `dealt`, the ticket's seed.
std::string with_ticket(std::string text, const server::Ticket& t, bool dealt = true) {
    // With `dealt` false the run keeps its own seed, so the ticket is genuine but does not match
    // the run that carries it.
    if (dealt) text = replace_header(text, "seed", std::to_string(t.seed));
    return text.insert(text.find("player: "), "ticket: " + t.text + "\n");
}

// GoogleTest builds a new fixture for each test, so every test has a service of its own. The
// counts from kept() rely on that store starting empty.
class ReplayService : public ::testing::Test {
protected:
    RunningService service{replay_config()};
    void SetUp() override { ASSERT_TRUE(service.running()); }

    Reply post_replay(const std::string& text, const std::string& tag = kTagId) {
        auto cli = service.client();
        const auto res = cli.Post(("/replay?tagid=" + tag).c_str(), text, "text/plain");
        if (!res) return {};
        // Without exceptions, a body that is not JSON becomes a discarded value.
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    // EXPECT is used because ASSERT returns without a value, which a function returning a string
    // cannot do.
    std::string new_ticket() {
        auto cli = service.client();
        const auto res = cli.Post("/ticket");
        EXPECT_TRUE(res && res->status == 200);
        return res ? json::parse(res->body).value("ticket", "") : "";
    }
    // Asks the store directly, so the count does not depend on what the page shows.
    std::size_t kept() { return service.store().verified("vimbo", 100, true).size(); }
    std::string page() {
        auto cli = service.client();
        const auto res = cli.Get("/Vimbo");
        return res ? res->body : "";
    }
};

TEST_F(ReplayService, KeepsAVerifiedRunServesItAndListsItWithItsWayToWatch) {
    const std::string text = quick_replay();
    const Reply r = post_replay(text);
    ASSERT_EQ(r.code, 200) << r.body.dump();
    EXPECT_EQ(r.body["status"], 0);
    EXPECT_EQ(r.body["verified"], true);
    EXPECT_EQ(r.body["own_seed"], true);
    // The score in the reply must be the one in the replay's header. The newline ends the number,
    // so a 12 cannot match a header of 120.
    EXPECT_NE(text.find("score: " + std::to_string(r.body["score"].get<int>()) + "\n"),
              std::string::npos);
    const auto id = r.body["id"].get<std::int64_t>();

    auto cli = service.client();
    const auto served = cli.Get(("/replay/" + std::to_string(id)).c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, text);
    EXPECT_EQ(cli.Get("/replay/999999")->status, 404);

    const std::string html = page();
    EXPECT_NE(html.find("href=\"/play/?replay=" + std::to_string(id) + "\">VER</a>"),
              std::string::npos);
    EXPECT_NE(html.find("con su propia semilla"), std::string::npos);
    EXPECT_NE(html.find("SIN VERIFICAR"), std::string::npos);
}

TEST_F(ReplayService, ARunOnATicketIsNoOwnSeedRunAndItsTicketServesOnce) {
    const std::string ticket = new_ticket();
    // The reply to /ticket is used only for its text, so the seed to play on is read from the
    // ticket itself.
    const auto check = server::check_ticket(kSecret, ticket, std::time(nullptr));
    ASSERT_TRUE(check.ticket) << check.error;
    const Reply first = post_replay(quick_replay(7, ticket, check.ticket->seed));
    ASSERT_EQ(first.code, 200) << first.body.dump();
    EXPECT_EQ(first.body["own_seed"], false);
    EXPECT_EQ(page().find("con su propia semilla"), std::string::npos);
    // Another run on the same ticket.
    const Reply again = post_replay(quick_replay(8, ticket, check.ticket->seed));
    // This run is made with 8 instead of 7 so that it is not a copy of the stored one, which would
    // be answered 409 too.
    EXPECT_EQ(again.code, 409) << again.body.dump();
    EXPECT_EQ(kept(), 1u);
}

// Each is refused with a reason a person can read, and nothing is kept.
TEST_F(ReplayService, RefusesWhatIsNotTheClaimedRunAndKeepsNothing) {
    const std::string good = quick_replay();
    std::string untapped = good;
    // Cuts out the whole line of the last press, newline included, and leaves the claimed score as
    // it was. For a line that starts at 200 and has its newline at 215, 215 + 1 - 200 = 16
    // characters go.
    const auto last_press = untapped.rfind(" down ");
    const auto line_start = untapped.rfind('\n', last_press) + 1;
    untapped.erase(line_start, untapped.find('\n', last_press) + 1 - line_start);
    // Three tickets: one issued seven hours in the past, one made with another secret of the same
    // length, and one that is valid in itself, so that only the run's seed can be at fault.
    const auto expired = server::issue_ticket(kSecret, std::time(nullptr) - 7 * 3600);
    const auto foreign = server::issue_ticket(std::string(64, 'f'), std::time(nullptr));
    const auto fresh = server::issue_ticket(kSecret, std::time(nullptr));
    ASSERT_TRUE(expired && foreign && fresh);
    struct Case {
        const char* what;
        std::string text;
        const char* error_has;
    };
    // The unchanged run is accepted further down, so the refusals of its variants come from what
    // is altered here.
    const std::vector<Case> cases = {
        {"a forged claim", replace_header(good, "score", "999999"), "not the claimed"},
        {"one tap line removed", untapped, "not the claimed"},
        {"unknown rules", replace_header(good, "rules", "ffffffffffffffff"), "rules"},
        {"a malformed file", "GIF89a\x01\x02", "header"},
        {"ten million frames", replace_header(good, "frames", "10000000"), "an hour"},
        {"an expired ticket", with_ticket(good, *expired), "expired"},
        {"another scoreboard's ticket", with_ticket(good, *foreign),
         "not one of this scoreboard's"},
        {"a ticket the run was not dealt from", with_ticket(good, *fresh, false), "not dealt"},
    };
    for (const Case& c : cases) {
        const Reply r = post_replay(c.text);
        EXPECT_NE(r.code, 200) << c.what;
        // The defaults are values that fail the check, so a reply lacking one of these members
        // does not pass unnoticed.
        EXPECT_EQ(r.body.value("status", -1), server::kRefusedStatus) << c.what;
        EXPECT_EQ(r.body.value("verified", true), false) << c.what;
        EXPECT_NE(r.body.value("error", "").find(c.error_has), std::string::npos)
            << c.what << ": " << r.body.dump();
    }
    EXPECT_EQ(kept(), 0u);
    // Each of the eight cases must have been counted once. This is read before the posts below,
    // which are turned down for other reasons.
    EXPECT_NE(page().find("Partidas rechazadas: " + std::to_string(cases.size())),
              std::string::npos);
    // The same run under another name is a copy.
    ASSERT_EQ(post_replay(good).code, 200);
    // Only the player line differs, so the 409 shows that a new name does not make a stored run a
    // new one.
    const Reply copy = post_replay(replace_header(good, "player", "COPYCAT"));
    EXPECT_EQ(copy.code, 409);
    EXPECT_NE(copy.body.value("error", "").find("stored already"), std::string::npos);
    EXPECT_EQ(kept(), 1u);
    EXPECT_EQ(post_replay(good, "nosuchtag").code, 404);
}

TEST(ReplayServiceLimit, ReplaysAndTicketsSpendTheAddresssTokens) {
    server::Config c = replay_config();
    // The burst of 2 is spent by the first ticket and by the replay, even though that one is
    // refused with 400: 2 - 1 - 1 = 0. At one token a minute, none is back in time for the third
    // request.
    c.submissions_per_minute = 1;
    c.submission_burst = 2;
    RunningService service(c);
    ASSERT_TRUE(service.running());
    auto cli = service.client();
    EXPECT_EQ(cli.Post("/ticket")->status, 200);
    EXPECT_EQ(cli.Post("/replay?tagid=" + std::string(kTagId), "x", "text/plain")->status, 400);
    const auto third = cli.Post("/ticket");
    EXPECT_EQ(third->status, 429);
    EXPECT_EQ(json::parse(third->body).value("status", -1), 6);
}

TEST_F(ReplayService, ThePageEscapesEveryField) {
    // The name holds all five characters that HTML needs escaped. The expected text also shows
    // that each is escaped just once: & becomes &amp; and not &amp;amp;.
    const std::string text = replace_header(quick_replay(), "player", "<b>&\"'</b>");
    ASSERT_EQ(post_replay(text).code, 200);
    const std::string html = page();
    EXPECT_EQ(html.find("<b>&"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;&amp;&quot;&#39;&lt;/b&gt;"), std::string::npos);
}

}  // namespace
}  // namespace vimbo::test
