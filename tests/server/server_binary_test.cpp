// The vimbo-scoreboard program itself: a fresh settings file, the game's
// settings lines that point at it, serving, and a graceful stop on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings.hpp"
#include "program.hpp"
#include "server/config.hpp"
#include "server/sqlite_store.hpp"
#include "server/submission.hpp"
#include "temp_folder.hpp"

namespace vimbo::test {
namespace {

// A port that was free a moment ago.
int free_port() {
    return server::free_loopback_port();
}

TEST(ScoreboardProgram, InitWritesAPrivateFileWhoseGameSettingsTheGameAccepts) {
    const TempFolder f;
    const std::string ini = f.path("board/scoreboard.ini");
    ASSERT_EQ(run({"--init", ini, "--port", "8765"}, f), 0);
    struct stat st {};
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::string lines;
    ASSERT_EQ(run({"--game-settings", ini}, f, &lines), 0);
    EXPECT_EQ(lines.rfind("[scoreboard]\nbase_url=http://127.0.0.1:8765\n", 0), 0u) << lines;
    std::ofstream(f.path("game.ini")) << lines;
    std::ostringstream why;
    const auto game = load_scoreboard_settings(f.path("game.ini"), why);
    EXPECT_TRUE(game.enabled) << why.str();

    const auto config = server::load_config(ini);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->sqlite_file, f.path("board/scoreboard.sqlite"));
    EXPECT_EQ(game.tag_id, config->boards[0].tag_id);
    EXPECT_NE(game.tag_id, game.hash_key);

    // A second --init keeps the keys the game already has.
    std::string err;
    EXPECT_EQ(run({"--init", ini}, f, nullptr, &err), 1);
    EXPECT_NE(err.find("exists already"), std::string::npos);
    EXPECT_EQ(server::load_config(ini)->boards[0].hash_key, config->boards[0].hash_key);
    // Two fresh files never share keys.
    ASSERT_EQ(run({"--init", f.path("other.ini")}, f), 0);
    EXPECT_NE(server::load_config(f.path("other.ini"))->boards[0].hash_key,
              config->boards[0].hash_key);
}

TEST(ScoreboardProgram, ServesAndStopsGracefullyOnSigterm) {
    const TempFolder f;
    const int port = free_port();
    const std::string ini = f.path("scoreboard.ini");
    ASSERT_EQ(run({"--init", ini, "--port", std::to_string(port)}, f), 0);
    const auto config = server::load_config(ini);
    ASSERT_TRUE(config);
    const server::Board& board = config->boards[0];

    const pid_t pid = spawn({"--config", ini}, f.path("serve.out"), f.path("serve.err"));
    ASSERT_GT(pid, 0);
    httplib::Client cli("127.0.0.1", port);
    bool up = false;
    for (int i = 0; i < kWaitRounds && !up; ++i) {
        up = static_cast<bool>(cli.Get(board.page.c_str()));
        if (!up) std::this_thread::sleep_for(kPause);
    }
    ASSERT_TRUE(up) << read_file(f.path("serve.err"));
    const std::string digest = server::sha1_hex(board.hash_key + "ABCDE1" + "15");
    const auto res = cli.Post(
        ("/handle_score.php?tagid=" + board.tag_id + "&player=ABCDE1&score=15&hash=" + digest)
            .c_str(),
        "", "text/plain");
    ASSERT_TRUE(res) << httplib::to_string(res.error()) << read_file(f.path("serve.err"));
    EXPECT_EQ(res->status, 200) << res->body;

    kill(pid, SIGTERM);
    EXPECT_EQ(wait_exit(pid), 0);
    const std::string err = read_file(f.path("serve.err"));
    EXPECT_NE(err.find("stopping"), std::string::npos) << err;
    EXPECT_NE(err.find("stopped"), std::string::npos) << err;
    EXPECT_NE(err.find("new-best board=vimbo"), std::string::npos) << err;
    EXPECT_EQ(err.find(board.hash_key), std::string::npos);
    EXPECT_EQ(err.find(digest), std::string::npos);
    server::SqliteStore store(config->sqlite_file);
    EXPECT_EQ(store.best("vimbo", "ABCDE1"), 15);
    EXPECT_EQ(store.integrity_check(), "ok");
}

TEST(ScoreboardProgram, BadSettingsNameTheKeyAndNeverShowTheValue) {
    const TempFolder f;
    std::ofstream(f.path("bad.ini"))
        << "[server]\nport=99999\nstorage=oracle\n"
           "[board.vimbo]\nname=Vimbo\npage=/Vimbo\ntag_id=0123456789abcdef0123456789a\n"
           "hash_key=0123456789abcdef0123456789a\n"
           "[board.copy]\nname=Copy\npage=/Vimbo\ntag_id=0123456789abcdef0123456789b\n"
           "hash_key=0123456789abcdef0123456789a\n"
           "[board.bad]\nname=Bad\npage=/Bad\ntag_id=SECRETSECRET\nhash_key=SECRETSECRET\n";
    std::string err;
    EXPECT_EQ(run({"--config", f.path("bad.ini")}, f, nullptr, &err), 1);
    for (const char* key : {"[server] port", "[server] storage", "[board.bad] tag_id",
                            "[board.bad] hash_key", "[board.copy] page"}) {
        EXPECT_NE(err.find(key), std::string::npos) << key << "\n" << err;
    }
    EXPECT_EQ(err.find("SECRET"), std::string::npos) << err;
    EXPECT_EQ(err.find("0123456789abcdef"), std::string::npos) << err;
    EXPECT_EQ(run({"--config", f.path("missing.ini")}, f, nullptr, &err), 1);
    EXPECT_NE(err.find("cannot be read"), std::string::npos);
    EXPECT_EQ(run({"--bogus"}, f), 2);
}

}  // namespace
}  // namespace vimbo::test
