// The online scoreboard client: the offline flag, the entry's submission and
// the test console.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/trace.hpp"
#include "game/scores/replies.hpp"
#include "game/scores/scoreboard.hpp"
#include "game/scores_world.hpp"

namespace vimbo::test {
namespace {

// The tests run the game against fake ports and then look at what reached them: requests posted,
// settings files written, pages opened and boxes shown. Entering rm_score or the console screen
// starts a lookup, so the record, the score_http flag and the resolver's answer are set first. A
// flag of 0 means online and 1 offline; on the score screen it decides whether the record is
// posted. Requests are numbered from 1 in the order sent, and a reply is matched by that number.
// With the resolver in background mode, an answer waits for answer_all() and is checked after the
// next step.
constexpr const char* kDataFile = "vimbo_data_115.ini";
// An answer with a dot in it counts as online, so this address passes the connectivity test. The
// empty string is used for a lookup that failed.
constexpr const char* kOnline = "93.184.216.34";
// The point where a tap lands on the score_http entry of the score screen.
constexpr double kEntryX = 240, kEntryY = 600;

// No key may leave the game: not in a request, a page or a message.
void expect_no_key_shown(const ScoreWorld& w) {
    // Everything that goes out or is shown is copied into one list, so a single loop searches
    // requests, pages and both kinds of message. The keys must not be empty here, because find("")
    // matches at position 0 of every string.
    std::vector<std::string> out = w.http.posted;
    out.insert(out.end(), w.browser.opened.begin(), w.browser.opened.end());
    out.insert(out.end(), w.dialogs.shown.begin(), w.dialogs.shown.end());
    out.insert(out.end(), w.dialogs.waited.begin(), w.dialogs.waited.end());
    for (const std::string& s : out) {
        EXPECT_EQ(s.find(kHashKey), std::string::npos) << s;
        EXPECT_EQ(s.find(kTestHashKey), std::string::npos) << s;
    }
}

// ---------------------------------------------------------------- trace
// Every traced request once carried the whole URL, tag identifier and digest.
TEST(ScoreTrace, RequestsAreTracedByPathWithTheirSettingsHidden) {
    // The world is put together by hand because the trace is handed to its constructor. The ports,
    // the game and the trace are declared before the world, which holds pointers to them, so they
    // are destroyed after it.
    std::ostringstream out;
    Trace trace(out);
    FakeIniStore ini;
    FakeHttp http;
    FakeResolver resolver;
    resolver.answer = kOnline;
    game::Game game;
    game.scoreboard = usable_scoreboard();
    World world(Ports{nullptr, &ini, &http, &resolver}, &game, &trace);
    game::install(world);
    add_test_screens(world);
    game::start(world, kIdleScreen);
    world.step();
    // Name and record are set before rm_score is entered, as the entry there posts them. The order
    // of the screens fixes the order of the requests: 0 is the score screen's entry, 1 the
    // console's entry and 2 the list asked for with SPACE.
    game.g.playername = "ABCDE1";
    game.g.hiscore = 15;
    world.goto_screen("rm_score");
    world.step();
    world.goto_screen(kConsoleScreen);
    world.step();
    world.step({{InputEvent::Type::key_down, 0, 0, Key::space}});
    // The flush comes before out.str() is read, so that no line is still held back by the trace.
    trace.flush();

    ASSERT_EQ(http.posted.size(), 3u);  // the score screen's and the console entry's, the list
    std::vector<std::string> traced;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // Other events are traced too; those with "ev":"http" are kept, one line for each request.
        if (line.find("\"ev\":\"http\"") != std::string::npos) traced.push_back(line);
    }
    ASSERT_EQ(traced.size(), 3u) << out.str();
    // The path, the player and the score stay readable, while the values of tagid and hash are
    // replaced. The server address is left out altogether.
    EXPECT_NE(traced[0].find("\"url\":\"/handle_score.php?tagid=<hidden>&player=ABCDE1&score=15"
                             "&hash=<hidden>\""),
              std::string::npos)
        << traced[0];
    EXPECT_NE(traced[2].find("\"url\":\"/handle_score.php?tagid=<hidden>&getscore=10\""),
              std::string::npos)
        << traced[2];
    // The digest is taken from the request really sent, as the fourth pair after tagid, player and
    // score, so the search below looks for the very value that went out.
    const std::string digest = query_of(http.posted[0])[3].second;
    // The search covers the whole trace and not just the http lines, so a value written by another
    // event would fail here as well.
    for (const std::string& secret :
         {std::string(kTagId), std::string(kTestTagId), digest, std::string(kBaseUrl)}) {
        EXPECT_EQ(out.str().find(secret), std::string::npos) << secret;
    }
}

// ---------------------------------------------------------------- offline flag
TEST(ScoreOfflineFlag, UpdatedAndSavedOnlyWhenTheTestChangesIt) {
    struct Case {
        double flag;
        const char* answer;
        double flag_after;
        bool written;
    };
    // The new flag follows from the answer alone: with a dot it is 0, otherwise 1. The file is
    // written when that differs from the old flag. With flag 0 and "localhost" there is no dot, so
    // the flag becomes 1 and is saved; with flag 1 and "::1" it stays 1 and no file appears.
    const Case cases[] = {
        {1, kOnline, 0, true},      // back online
        {1, "", 1, false},          // still offline
        {0, kOnline, 0, false},     // still online
        {0, "", 1, true},           // went offline
        {0, "localhost", 1, true},  // an answer without a dot is no address
        {1, "::1", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flag " + std::to_string(c.flag) + " answer '" + c.answer + "'");
        ScoreWorld w;
        w.boot();
        // A score of 0 stays under the record of 15. A new record would save the data file by
        // itself, and the check that the file is absent would fail for another reason.
        w.g().gamescore = 0;
        w.g().hiscore = 15;
        w.g().score_http = c.flag;
        w.resolver.answer = c.answer;
        w.go("rm_score");

        // Comparing the whole list shows that one visit makes exactly one lookup, and for this
        // host.
        EXPECT_EQ(w.resolver.asked, std::vector<std::string>{"example.org"});
        EXPECT_DOUBLE_EQ(w.g().score_http, c.flag_after);
        EXPECT_EQ(w.ini.exists(kDataFile), c.written);
        if (c.written) {
            EXPECT_DOUBLE_EQ(w.ini.number(kDataFile, "scores", "score_http"), c.flag_after);
        }
        // The record is posted only while the flag is 0.
        EXPECT_EQ(w.http.posted.size(), c.flag_after == 0 ? 1u : 0u);
        // The entry shows either way and opens the public page.
        ASSERT_EQ(w.count("score_http"), 1);
        w.click(kEntryX, kEntryY);
        EXPECT_EQ(w.browser.opened, std::vector<std::string>{std::string(kBaseUrl) + "/Vimbo"});
    }
}

// A slow name lookup once froze the screen for up to 2 s at every score
// screen (4 s on the console). Where the resolver looks up in the background,
// the frames go on, and the answer has the same effects in the same order
// when it comes.
TEST(ScoreOfflineFlag, ALookupInTheBackgroundFreezesNoFrameAndTakesEffectWhenItComes) {
    ScoreWorld w;
    w.boot();
    // Background mode must be on before the screen is entered; otherwise the lookup would be
    // answered at once and nothing would be waiting.
    w.resolver.background = true;
    w.resolver.answer = kOnline;
    w.g().gamescore = 0;
    w.g().hiscore = 15;
    w.g().score_http = 1;
    w.go("rm_score");
    EXPECT_EQ(w.resolver.waiting(), 1u);
    // The frame counter is compared over 20 frames: a lookup that held up the loop would leave it
    // behind.
    const std::int64_t before = w.world().frame();
    w.run(20);
    EXPECT_EQ(w.world().frame(), before + 20);
    EXPECT_EQ(w.count("score_http"), 1);  // the screen is up meanwhile
    // Until the answer comes the flag keeps its old value, here 1, so nothing is saved and the
    // record is held back.
    EXPECT_DOUBLE_EQ(w.g().score_http, 1);
    EXPECT_FALSE(w.ini.exists(kDataFile));
    EXPECT_TRUE(w.http.posted.empty());

    // Delivering the answer and running one frame is enough for all its effects: the flag goes
    // from 1 to 0, is saved, and the record goes out.
    w.resolver.answer_all();
    w.step();
    EXPECT_DOUBLE_EQ(w.g().score_http, 0);  // first the flag, saved ...
    EXPECT_DOUBLE_EQ(w.ini.number(kDataFile, "scores", "score_http"), 0);
    EXPECT_EQ(w.http.posted.size(), 1u);  // ... then the record posted under it
}

// The first failed test sets the flag to 1 and writes gamescore.ini. That flag is what starts the
// second test, whose failure writes vimbo_data.ini, so the two files show how far the sequence has
// come.
TEST(ScoreOfflineFlag, TheConsolesTwoTestsRunOneAfterTheOtherInTheBackground) {
    ScoreWorld w;
    w.boot();
    w.resolver.background = true;
    w.resolver.answer = "";
    w.g().score_http = 0;
    w.g().hiscore = 0;
    w.go(kConsoleScreen);
    EXPECT_EQ(w.resolver.waiting(), 1u);
    w.run(5);
    EXPECT_FALSE(w.ini.exists("gamescore.ini"));
    w.resolver.answer_all();
    w.step();
    EXPECT_DOUBLE_EQ(w.g().score_http, 1);
    EXPECT_TRUE(w.ini.exists("gamescore.ini"));
    EXPECT_FALSE(w.ini.exists("vimbo_data.ini"));
    EXPECT_EQ(w.resolver.waiting(), 1u);  // the second test
    // The second lookup began after the first call of answer_all(), so it needs a call of its own.
    w.resolver.answer_all();
    w.step();
    EXPECT_TRUE(w.ini.exists("vimbo_data.ini"));
    EXPECT_EQ(w.resolver.asked.size(), 2u);
}

// The late answer is an offline one, which on a live score screen would turn the flag to 1 and
// save it. The empty list of requests also shows that the record waits for the lookup even when
// the flag is already 0.
TEST(ScoreOfflineFlag, AnAnswerThatComesAfterTheScreenIsGoneChangesNothing) {
    ScoreWorld w;
    w.boot();
    w.resolver.background = true;
    w.resolver.answer = "";
    w.g().gamescore = 0;
    w.g().hiscore = 15;
    w.go("rm_score");
    w.go(kIdleScreen);
    w.resolver.answer_all();
    // Two frames give the late answer time to act, if anything were still listening.
    w.run(2);
    EXPECT_DOUBLE_EQ(w.g().score_http, 0);
    EXPECT_FALSE(w.ini.exists(kDataFile));
    EXPECT_TRUE(w.http.posted.empty());
}

TEST(ScoreOfflineFlag, BothValuesAreReadAtTheNextLaunch) {
    // The first character tells the cases apart: it is the terminating zero in "", the offline
    // case, and a digit in kOnline.
    for (const char* answer : {"", kOnline}) {
        ScoreWorld w;
        // The file starts with the opposite of what the lookup will find, so the visit has to
        // change and save the flag. For kOnline it goes from 1 to 0, for "" from 0 to 1.
        w.ini.put_text(kDataFile,
                       std::string("[scores]\nscore_http=") + (*answer ? "1" : "0") + "\n");
        w.resolver.answer = answer;  // offline flips 0 to 1, online flips 1 to 0
        w.boot();
        w.go("rm_score");
        const double saved = *answer ? 0 : 1;
        // The next launch keeps the stored files, so the value checked after boot() comes from the
        // saved one.
        w.next_launch();
        w.boot();
        EXPECT_DOUBLE_EQ(w.g().score_http, saved) << "answer '" << answer << "'";
    }
}

TEST(ScoreOfflineFlag, UnusableSettingsKeepTheScoreboardOff) {
    struct Case {
        const char* base;
        bool opens;
    };
    for (const Case c : {Case{kBaseUrl, true}, Case{"", false}}) {
        SCOPED_TRACE(std::string("base '") + c.base + "'");
        ScoreWorld w;
        // The settings are changed before arrive(), which boots the game and enters the screen.
        w.game.scoreboard.enabled = false;
        w.game.scoreboard.base_url = c.base;
        w.resolver.answer = "";
        w.arrive(3, 15);
        // The empty answer would have turned the flag to 1 and saved it, so the three checks on
        // lookup, flag and file agree that no test was run.
        EXPECT_TRUE(w.resolver.asked.empty());
        EXPECT_DOUBLE_EQ(w.g().score_http, 0);
        EXPECT_FALSE(w.ini.exists(kDataFile));
        EXPECT_TRUE(w.http.posted.empty());
        ASSERT_EQ(w.count("score_http"), 1);
        w.click(kEntryX, kEntryY);
        // Opening the public page depends on the base address and not on the enabled setting: with
        // an address the tap opens it, without one it does nothing.
        EXPECT_EQ(w.browser.opened.size(), c.opens ? 1u : 0u);
        // The rest of the screen works as ever.
        w.click(130, 720);
        // The tap asks for the change of screen and the next step carries it out.
        w.step();
        EXPECT_EQ(w.world().screen_name(), "rm_game");
    }
}

// ---------------------------------------------------------------- entry
TEST(ScoreEntry, PostsTheRecordOnceWithItsDigest) {
    ScoreWorld w;
    w.boot();
    w.g().playername = "ABCDE1";
    w.g().gamescore = 4;
    w.g().hiscore = 15;
    w.resolver.answer = kOnline;
    w.go("rm_score");
    // Thirty more frames would bring out a second post if the entry sent its record again.
    w.run(30);

    ASSERT_EQ(w.http.posted.size(), 1u);
    const std::string& url = w.http.posted[0];
    // rfind with position 0 looks at the start of the string and nowhere else, so this is a test
    // for the prefix.
    EXPECT_EQ(url.rfind(std::string(kBaseUrl) + "/handle_score.php?", 0), 0u) << url;
    const auto q = query_of(url);
    ASSERT_EQ(q.size(), 4u) << url;
    EXPECT_EQ(q[0], (std::pair<std::string, std::string>{"tagid", kTagId}));
    EXPECT_EQ(q[1], (std::pair<std::string, std::string>{"player", "ABCDE1"}));
    EXPECT_EQ(q[2], (std::pair<std::string, std::string>{"score", "15"}));
    // sha1sum of the key followed by "ABCDE115".
    EXPECT_EQ(q[3], (std::pair<std::string, std::string>{
                        "hash", "31afc2f7e6b7d9e65c12056f604c07be9773bb95"}));
    // The cast gives null if the object has another type, and the ASSERT then stops the test
    // before the pointer is used.
    auto* entry = dynamic_cast<game::ScoreHttp*>(w.first("score_http"));
    ASSERT_NE(entry, nullptr);
    // The entry remembers the number of its own request, which is 1 as nothing was sent before it.
    // The reply below is addressed to that number.
    EXPECT_EQ(entry->last_request(), 1);
    // Its reply is never shown.
    w.http.reply(1, 0, "{\"status\":\"success\"}");
    w.step();
    EXPECT_TRUE(w.dialogs.waited.empty());
    expect_no_key_shown(w);
}

// Off or offline, a tap on the entry says why nothing was sent, in a message
// that behaves as the lock messages do.
TEST(ScoreEntry, ATapSaysWhenTheScoreboardIsOffOrOffline) {
    struct Case {
        const char* name;
        bool enabled;
        double flag;
        const char* answer;
        int frame;  // -1: no message
        double record = 15;
    };
    // The reasons have an order. A scoreboard that is not set up wins over a missing record, so
    // "no record, not set up" shows frame 0; a missing record wins over being offline, so "no
    // record, offline" shows frame 2 and not 1.
    const Case cases[] = {
        {"online", true, 0, kOnline, -1},
        {"offline", true, 1, "", 1},
        {"not set up", false, 0, "", 0},
        // No record yet: nothing to send, whatever the connection.
        {"no record, offline", true, 1, "", 2, 0},
        {"no record, online", true, 0, kOnline, 2, 0},
        {"no record, not set up", false, 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreWorld w;
        w.game.scoreboard.enabled = c.enabled;
        w.resolver.answer = c.answer;
        // The score stays at or under the record, 3 against 15 or 0 against 0, so no banner covers
        // the entry.
        w.arrive(c.record > 0 ? 3 : 0, c.record, c.flag);
        w.click(kEntryX, kEntryY);
        ASSERT_EQ(w.count("locked_messages"), c.frame < 0 ? 0 : 1);
        if (c.frame < 0) continue;
        Entity* message = w.first("locked_messages");
        EXPECT_EQ(message->sprite_name(), "spr_score_http_messages");
        EXPECT_EQ(message->shown_frame(), c.frame);
        w.click(kEntryX, kEntryY);  // one message at a time
        EXPECT_EQ(w.count("locked_messages"), 1);
        // The message goes away by itself within these 100 frames, without another tap.
        w.run(100);
        EXPECT_EQ(w.count("locked_messages"), 0);
    }
}

TEST(ScoreEntry, ARecordOfZeroIsNeverPosted) {
    ScoreWorld w;
    w.arrive(0, 0);
    w.run(30);
    // The entry is on the screen all the same; what is missing is the request.
    EXPECT_EQ(w.count("score_http"), 1);
    EXPECT_TRUE(w.http.posted.empty());
}

// ---------------------------------------------------------------- console
class ScoreConsoleTest : public ::testing::Test {
protected:
    ScoreWorld w;
    // The world owns the console. This pointer is set by open_console() and is good for as long as
    // the console's screen is up.
    game::ScoreboardConsole* console = nullptr;

    // The default record of 0 keeps the entry that the console makes from posting, so the first
    // request in a test is the console's own and has number 1. The helper returns void because
    // ASSERT_NE leaves the function it stands in with a plain return.
    void open_console(double flag = 0, const char* answer = kOnline, double record = 0) {
        w.boot();
        w.g().score_http = flag;
        w.g().hiscore = record;
        w.resolver.answer = answer;
        w.go(kConsoleScreen);
        console = dynamic_cast<game::ScoreboardConsole*>(w.first("scoreboard_console"));
        ASSERT_NE(console, nullptr);
    }
    // The key is released and a frame is run before returning, so a later press of the same key
    // counts as a new one.
    void press_key(Key k) {
        w.key_down(k);
        w.step();
        w.key_up(k);
        w.step();
    }
};

TEST_F(ScoreConsoleTest, CreationRunsItsTwoConnectivityTests) {
    struct Case {
        double flag;
        const char* answer;
        int tests, entries;
        bool gamescore_file, old_data_file;
    };
    // The second test runs when the flag is 1 after the first. An online answer leaves the flag as
    // it was, unlike on the score screen, so flag 1 with kOnline gives two tests. With flag 0 and
    // kOnline the first test is also the last.
    const Case cases[] = {
        {0, kOnline, 1, 1, false, false},
        {0, "", 2, 0, true, true},         // offline: the flag becomes 1, so the second test runs
        {1, kOnline, 2, 1, false, false},  // one entry, even when both tests pass
        {1, "", 2, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flag " + std::to_string(c.flag) + " answer '" + c.answer + "'");
        // Each case gets its own world, since files and lookups left by the case before would
        // upset the counts.
        ScoreWorld fresh;
        fresh.boot();
        fresh.g().score_http = c.flag;
        fresh.g().hiscore = 0;
        fresh.resolver.answer = c.answer;
        fresh.go(kConsoleScreen);
        EXPECT_EQ(static_cast<int>(fresh.resolver.asked.size()), c.tests);
        EXPECT_EQ(fresh.count("score_http"), c.entries);
        EXPECT_EQ(fresh.ini.exists("gamescore.ini"), c.gamescore_file);
        EXPECT_EQ(fresh.ini.exists("vimbo_data.ini"), c.old_data_file);
        if (c.gamescore_file) {
            // The two tests write to different files and sections: score_http in gamescore.ini for
            // the first, scores in vimbo_data.ini for the second.
            EXPECT_DOUBLE_EQ(fresh.ini.number("gamescore.ini", "score_http", "score_http"), 1);
            EXPECT_DOUBLE_EQ(fresh.ini.number("vimbo_data.ini", "scores", "score_http"), 1);
        }
        // The console never touches the game's own data file.
        EXPECT_FALSE(fresh.ini.exists(kDataFile));
        EXPECT_DOUBLE_EQ(fresh.g().score_http, c.answer[0] ? c.flag : 1);
    }
}

TEST_F(ScoreConsoleTest, DrawsItsThreeLinesCentredOneUnderTheOther) {
    open_console();
    const RecordingCanvas c = w.draw();
    std::vector<std::string> lines;
    for (const std::string& l : c.lines) {
        // The canvas records a text as font, x, y, alignment and the words. This prefix picks the
        // lines in fnt_ui at x 240 and leaves out other texts on the screen.
        if (l.rfind("text fnt_ui 240 ", 0) == 0) lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(" center 1 Press ENTER to submit a score."), std::string::npos);
    EXPECT_NE(lines[1].find(" center 1 Press SPACE request score data."), std::string::npos);
    EXPECT_NE(lines[2].find(" center 1 Press SHIFT to visit scoreboard page"), std::string::npos);
    // The lines are compared as strings, which agrees with the numbers while each y has as many
    // digits as the next. A y of 90 above one of 100 would fail, as "9" sorts after "1".
    EXPECT_LT(lines[0], lines[1]);  // "text fnt_ui 240 <y>": y grows line by line
    EXPECT_LT(lines[1], lines[2]);
}

TEST_F(ScoreConsoleTest, EnterSubmitsTheTypedNameAndScoreAsTyped) {
    open_console();
    // The answers are handed out in the order of the questions, the name first and then the score,
    // and must be ready before ENTER is pressed.
    w.dialogs.answers = {"JOS\xC3\x89 \xC3\x91&=", "42"};
    press_key(Key::enter);
    EXPECT_EQ(w.dialogs.asked,
              (std::vector<std::string>{"Type a player name:", "Type a score for the player:"}));
    ASSERT_EQ(w.http.posted.size(), 1u);
    // The name is encoded for the address, but the digest is taken over its raw bytes: the space
    // is %20 in the query and a single byte in the hash. The console uses the test board's tag and
    // key, not those of the game.
    EXPECT_EQ(w.http.posted[0], std::string(kBaseUrl) + "/handle_score.php?tagid=" + kTestTagId +
                                    "&player=JOS%C3%89%20%C3%91%26%3D&score=42"
                                    "&hash=1f274f914f071683d15b17bccf74293f91d2303c");
    EXPECT_EQ(console->last_request(), 1);
    expect_no_key_shown(w);
}

TEST_F(ScoreConsoleTest, SpaceAsksForTheListAndShiftOpensTheExamplePage) {
    open_console();
    press_key(Key::space);
    ASSERT_EQ(w.http.posted.size(), 1u);
    EXPECT_EQ(w.http.posted[0],
              std::string(kBaseUrl) + "/handle_score.php?tagid=" + kTestTagId + "&getscore=10");
    EXPECT_EQ(console->last_request(), 1);
    press_key(Key::shift);
    EXPECT_EQ(w.browser.opened,
              std::vector<std::string>{std::string(kBaseUrl) + "/Example-Scoreboard-Secure"});
    // The count is still 1, so SHIFT opened the page without sending a request.
    EXPECT_EQ(w.http.posted.size(), 1u);
}

TEST_F(ScoreConsoleTest, RepliesAreShownRawAndReadAsJsonWhenTheyCan) {
    struct Case {
        const char* name;
        bool older;  // answers the request before the last one
        int status;
        const char* body;
        const char* shown;
        const char* status_read;
    };
    // A reply to an older request or one with a status other than 0 is shown as the word null,
    // whatever its body. The status is kept as JSON text, so the string success is read back with
    // its quotes, and it is empty when the body has no readable status.
    const Case cases[] = {
        {"success", false, 0, "{\"status\":\"success\",\"n\":3}",
         "{\"status\":\"success\",\"n\":3}", "\"success\""},
        {"older request", true, 0, "{\"status\":\"success\"}", "null", ""},
        {"failed request", false, 7, "{\"status\":\"success\"}", "null", ""},
        {"not JSON", false, 0, "<html>502 Bad Gateway", "<html>502 Bad Gateway", ""},
        {"JSON, not an object", false, 0, "[1,2,3]", "[1,2,3]", ""},
        {"object without status", false, 0, "{\"ok\":true}", "{\"ok\":true}", ""},
        {"empty", false, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreWorld fresh;
        fresh.boot();
        fresh.g().hiscore = 0;
        fresh.resolver.answer = kOnline;
        fresh.go(kConsoleScreen);
        auto* con = dynamic_cast<game::ScoreboardConsole*>(fresh.first("scoreboard_console"));
        ASSERT_NE(con, nullptr);
        // Two presses make requests 1 and 2. The case with the older request answers number 1
        // while the console waits for number 2.
        for (int i = 0; i < 2; ++i) {
            fresh.key_down(Key::space);
            fresh.step();
            fresh.key_up(Key::space);
            fresh.step();
        }
        ASSERT_EQ(con->last_request(), 2);
        fresh.http.reply(c.older ? 1 : 2, c.status, c.body);
        EXPECT_NO_THROW(fresh.step());
        EXPECT_EQ(fresh.dialogs.waited, std::vector<std::string>{c.shown});
        EXPECT_EQ(con->last_status(), c.status_read);
        fresh.run(3);  // and the game goes on
        EXPECT_EQ(fresh.count("scoreboard_console"), 1);
    }
}

// A reply nested without bound once overflowed the stack when its status
// was written back; now it is shown and left unread.
TEST_F(ScoreConsoleTest, HostileRepliesAreShownAndNeverCrashTheGame) {
    // The 1 in the middle keeps the text valid JSON for arrays and objects alike: two levels give
    // [[1]] or {"a":{"a":1}}.
    const auto nesting = [](int levels, const std::string& open, const std::string& close) {
        std::string out;
        for (int i = 0; i < levels; ++i) out += open;
        out += "1";
        for (int i = 0; i < levels; ++i) out += close;
        return out;
    };
    const auto with_status = [](const std::string& status) {
        return "{\"status\":" + status + "}";
    };
    // The outer object takes one level of the limit, which leaves one less for the value of
    // status. The cases below stand on both sides of that edge.
    const int deepest_read = game::scores::kMaxReplyDepth - 1;  // under the outer object
    const std::string deepest = nesting(deepest_read, "[", "]");
    struct Case {
        const char* name;
        std::string body;
        std::string status_read;
    };
    // The garbage case gives its length, 13, because the text begins with a zero byte and would
    // otherwise end there. In the last case a lone \xC3 lacks the byte that must follow it, so the
    // status stays unread.
    const Case cases[] = {
        {"arrays 100,000 deep", with_status(nesting(100000, "[", "]")), ""},
        {"objects 100,000 deep", with_status(nesting(100000, "{\"a\":", "}")), ""},
        {"arrays at the deepest level read", with_status(deepest), deepest},
        {"arrays one level deeper", with_status(nesting(deepest_read + 1, "[", "]")), ""},
        {"a huge status", "{\"status\":\"" + std::string(1000000, 'x') + "\"}",
         "\"" + std::string(1000000, 'x') + "\""},
        {"unclosed nesting", std::string(200000, '['), ""},
        {"garbage", std::string("\x00\xff{{\"status\":", 13), ""},
        {"invalid UTF-8 in the status", "{\"status\":\"\xC3\"}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreWorld fresh;
        fresh.boot();
        fresh.g().hiscore = 0;
        fresh.resolver.answer = kOnline;
        fresh.go(kConsoleScreen);
        auto* con = dynamic_cast<game::ScoreboardConsole*>(fresh.first("scoreboard_console"));
        ASSERT_NE(con, nullptr);
        fresh.key_down(Key::space);
        fresh.step();
        fresh.key_up(Key::space);
        fresh.step();
        fresh.http.reply(con->last_request(), 0, c.body);
        EXPECT_NO_THROW(fresh.step());
        ASSERT_EQ(fresh.dialogs.waited.size(), 1u);
        // The box must hold the reply at full length. A text cut at its first zero byte would have
        // size 0 instead of 13 in the garbage case.
        EXPECT_EQ(fresh.dialogs.waited[0].size(), c.body.size());
        EXPECT_EQ(con->last_status(), c.status_read);
        fresh.run(3);
        EXPECT_EQ(fresh.count("scoreboard_console"), 1);
    }
}

// The entry the console makes posts the record; its reply is the entry's, and
// the console shows no box for it.
TEST_F(ScoreConsoleTest, TheEntrysOwnPostIsNotShown) {
    // A record of 15 makes the entry post while the console is being opened, so number 1 belongs
    // to the entry and the console's first request is number 2.
    open_console(0, kOnline, 15);
    ASSERT_EQ(w.http.posted.size(), 1u);  // the entry's post
    w.http.reply(1, 0, "{\"status\":\"success\"}");
    w.step();
    EXPECT_TRUE(w.dialogs.waited.empty());
    EXPECT_EQ(console->last_status(), "");
    press_key(Key::space);  // the console's own request is still answered
    ASSERT_EQ(w.http.posted.size(), 2u);
    w.http.reply(console->last_request(), 0, "[]");
    w.step();
    // The list holds one box, so the reply to the entry added none, neither at the time nor later.
    EXPECT_EQ(w.dialogs.waited, std::vector<std::string>{"[]"});
}

TEST_F(ScoreConsoleTest, UnusableSettingsSendNothing) {
    w.game.scoreboard.enabled = false;
    // An offline answer would have written both files if the tests had run, so their absence shows
    // that neither did.
    open_console(0, "");
    EXPECT_TRUE(w.resolver.asked.empty());
    EXPECT_FALSE(w.ini.exists("gamescore.ini"));
    EXPECT_FALSE(w.ini.exists("vimbo_data.ini"));
    // Answers are ready, yet ENTER asks no question: the console checks the settings before it
    // opens a dialog.
    w.dialogs.answers = {"ABCDE1", "10"};
    press_key(Key::enter);
    press_key(Key::space);
    EXPECT_TRUE(w.http.posted.empty());
    EXPECT_TRUE(w.dialogs.asked.empty());
    press_key(Key::shift);  // the base address is known: the page still opens
    EXPECT_EQ(w.browser.opened.size(), 1u);
}

// The challenge sheet holds the console only when the settings name a test
// board: out of the box, and on a phone, it shows the game alone.
TEST(ScoreConsoleOnTheSheet, OnlyWithATestBoard) {
    struct Case {
        const char* what;
        bool enabled;
        bool console;
    };
    const Case cases[] = {{"no settings", false, false}, {"a test board", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScoreWorld w;
        // The world starts with usable settings, so the case without a board replaces them by
        // default ones before the sheet is opened.
        if (!c.enabled) w.game.scoreboard = game::ScoreboardSettings{};
        w.start("rm_clues");
        EXPECT_EQ(w.count("scoreboard_console"), c.console ? 1 : 0);
        EXPECT_EQ(w.draw().has_text("Press ENTER to submit a score."), c.console);
        // The sheet itself is there in both cases; the settings decide about the console alone.
        EXPECT_EQ(w.count("menu_clues_sheet"), 1);
    }
}

}  // namespace
}  // namespace vimbo::test
