// The storage contract, run on SQLite and on a real PostgreSQL server that
// the test starts in a temporary folder.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "postgres_cluster.hpp"
#include "server/postgres_store.hpp"
#include "server/sqlite_store.hpp"
#include "temp_folder.hpp"

namespace vimbo::test {
namespace {

using server::Kept;
using server::ScoreRow;
using server::ScoreStore;

enum class Backend { sqlite, postgresql };

// One cluster for every PostgreSQL case of this process.
PostgresCluster& cluster() {
    // Started on first use, so a run limited to the SQLite cases starts no server. It then lives
    // until the process ends and so outlasts the tests that use it.
    static PostgresCluster c;
    return c;
}

class StoreContract : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::postgresql) {
            if (!cluster().problem().empty()) {
                // GTEST_SKIP returns from SetUp and the test body is not run. TearDown still is,
                // with store_ and folder_ empty, and resetting an empty pointer does nothing.
                GTEST_SKIP() << "PostgreSQL cannot start here, so its store is not tested: "
                             << cluster().problem();
            }
            // A new database for each test, so rows and schema changes of one test do not reach
            // the next.
            conninfo_ = cluster().new_database();
        } else {
            folder_ = std::make_unique<TempFolder>();
        }
        store_ = open();
    }
    void TearDown() override {
        // The store goes first because it has the database file open in the folder that is removed
        // next.
        store_.reset();
        folder_.reset();
    }

    // Opens one more store on the same data and hands it to the caller. SetUp uses it for the main
    // store, and tests call it again to see what a restarted or second server would see.
    std::unique_ptr<ScoreStore> open() const {
        if (GetParam() == Backend::postgresql) {
            return std::make_unique<server::PostgresStore>(conninfo_, 4);
        }
        return std::make_unique<server::SqliteStore>(file());
    }
    // Valid for SQLite alone: folder_ is empty when the backend is PostgreSQL.
    std::string file() const { return folder_->path("scores.sqlite"); }

    // Writes a schema version behind the store's back.
    void set_schema_version(int v) const {
        behind_its_back("UPDATE schema_version SET version = " + std::to_string(v));
    }
    // Uses the client library directly on a connection of its own, so the store's code takes no
    // part in the change. The connection is closed before returning.
    void behind_its_back(const std::string& sql) const {
        if (GetParam() == Backend::postgresql) {
            PGconn* c = PQconnectdb(conninfo_.c_str());
            PQclear(PQexec(c, sql.c_str()));
            PQfinish(c);
        } else {
            sqlite3* db = nullptr;
            sqlite3_open(file().c_str(), &db);
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }

    ScoreStore& store() { return *store_; }

private:
    std::string conninfo_;
    std::unique_ptr<TempFolder> folder_;
    // Declared last and so destroyed first, which keeps the order of TearDown.
    std::unique_ptr<ScoreStore> store_;
};

TEST_P(StoreContract, KeepsEachPlayersBest) {
    struct Step {
        std::int64_t score;
        bool improved;
        std::int64_t best;
    };
    // Reaching 15 again is not an improvement; it takes 16. The best reported is the one after the
    // step, so a lower score gets the old best back.
    const Step steps[] = {{15, true, 15}, {9, false, 15}, {15, false, 15}, {16, true, 16}};
    for (const Step& s : steps) {
        const Kept k = store().submit("vimbo", "ABCDE1", s.score);
        EXPECT_EQ(k.improved, s.improved) << "score " << s.score;
        EXPECT_EQ(k.best, s.best) << "score " << s.score;
    }
    EXPECT_EQ(store().best("vimbo", "ABCDE1"), 16);
    EXPECT_EQ(store().best("vimbo", "NOBODY"), std::nullopt);
    // Four submissions, one row: the count is of players, not of submissions.
    EXPECT_EQ(store().count("vimbo"), 1);
}

TEST_P(StoreContract, ListsBestFirstAndEqualScoresInTheOrderReached) {
    store().submit("vimbo", "ZEBRA", 10);
    // The pause puts the two tens apart in time. Their names run against the alphabet, so a list
    // that settled ties by name would put ALPHA first and fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    store().submit("vimbo", "ALPHA", 10);
    store().submit("vimbo", "MIDDLE", 30);
    store().submit("vimbo", "LOWEST", 1);
    const std::vector<ScoreRow> top = store().top("vimbo", 3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].player, "MIDDLE");
    EXPECT_EQ(top[0].score, 30);
    EXPECT_EQ(top[1].player, "ZEBRA");
    EXPECT_EQ(top[2].player, "ALPHA");
    // Asking for more than there is returns what there is.
    EXPECT_EQ(store().top("vimbo", 100).size(), 4u);
    EXPECT_TRUE(store().top("nothing", 10).empty());
}

TEST_P(StoreContract, KeepsBoardsApart) {
    store().submit("vimbo", "ABCDE1", 50);
    store().submit("example", "ABCDE1", 7);
    EXPECT_EQ(store().best("vimbo", "ABCDE1"), 50);
    EXPECT_EQ(store().best("example", "ABCDE1"), 7);
    EXPECT_EQ(store().count("example"), 1);
}

TEST_P(StoreContract, StoresTextAsGivenNeverAsSql) {
    // The texts hold what could upset a query: quotes, a comment, a parameter mark, a backslash, a
    // wildcard and bytes outside ASCII. Each serves as board and as player.
    const std::string hostile[] = {
        "x'); DROP TABLE scores; --", "\" OR 1=1 --", "<script>alert(1)</script>",
        "JOS\xC3\x89 \xC3\x91",       "$1 \\ %",
    };
    std::int64_t score = 1;
    for (const std::string& name : hostile) store().submit(name, name, score++);
    // Counts from 1 again, so each name must return its own number and two names taken for one
    // another would show.
    score = 1;
    for (const std::string& name : hostile) {
        EXPECT_EQ(store().best(name, name), score++) << name;
        ASSERT_EQ(store().top(name, 10).size(), 1u) << name;
        EXPECT_EQ(store().top(name, 10)[0].player, name);
    }
    EXPECT_EQ(store().count("vimbo"), 0);  // the table is still there and whole
}

TEST_P(StoreContract, ReopeningKeepsTheScores) {
    store().submit("vimbo", "ABCDE1", 42);
    // Both stores are open at once. The 43 written through the second is read through the first,
    // so a store must not answer from a copy of the best it keeps in memory.
    const auto again = open();
    EXPECT_EQ(again->best("vimbo", "ABCDE1"), 42);
    again->submit("vimbo", "ABCDE1", 43);
    EXPECT_EQ(store().best("vimbo", "ABCDE1"), 43);
}

TEST_P(StoreContract, RefusesADatabaseOfANewerServer) {
    store().submit("vimbo", "ABCDE1", 42);
    // A version above its own means a layout this code does not know, so opening must throw
    // instead of working on it. Putting the version back and finding 42 shows that the refused
    // opening left the data alone.
    set_schema_version(server::kSchemaVersion + 1);
    EXPECT_THROW(open(), server::StoreError);
    set_schema_version(server::kSchemaVersion);
    EXPECT_EQ(open()->best("vimbo", "ABCDE1"), 42);
}

// A digest covers the name and the score one after the other: "SPLIT9"
// with 50 and "SPLIT" with 950 have the same one. The first split accepted
// owns the text; the same split again is as any submission.
TEST_P(StoreContract, TheTextOfANameAndScoreKeepsTheFirstSplitAccepted) {
    EXPECT_TRUE(store().submit("vimbo", "SPLIT9", 50).improved);
    // "SPLIT" and 950 join to "SPLIT950", as "SPLIT9" and 50 did. The refusal is reported in the
    // result, not thrown, and leaves no row for "SPLIT".
    const Kept moved = store().submit("vimbo", "SPLIT", 950);
    EXPECT_TRUE(moved.other_split);
    EXPECT_FALSE(moved.improved);
    EXPECT_EQ(store().best("vimbo", "SPLIT"), std::nullopt);
    const Kept again = store().submit("vimbo", "SPLIT9", 50);
    EXPECT_FALSE(again.other_split);
    EXPECT_EQ(again.best, 50);
    EXPECT_TRUE(store().submit("vimbo", "SPLIT", 951).improved) << "another text is free";
    EXPECT_TRUE(store().submit("example", "SPLIT", 950).improved) << "boards are apart";
}

// A database of the first schema: its stored bests own their texts.
TEST_P(StoreContract, AnOlderDatabaseBindsTheBestsItHolds) {
    store().submit("vimbo", "SPLIT9", 50);
    // As a database of the first schema: neither the texts nor the replays.
    for (const char* table : {"submitted_texts", "replays", "spent_tickets", "refusals"}) {
        behind_its_back(std::string("DROP TABLE ") + table);
    }
    set_schema_version(1);
    // Opening brings the old schema up to date. The table of texts was dropped, so the link from
    // "SPLIT950" to "SPLIT9" can come only from the stored score of 50.
    const auto reopened = open();
    EXPECT_TRUE(reopened->submit("vimbo", "SPLIT", 950).other_split);
    EXPECT_EQ(reopened->best("vimbo", "SPLIT9"), 50);
}

TEST_P(StoreContract, ConcurrentSubmissionsAreAllKept) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run; the rest can
        // be taken by reference as it outlives the join.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Name and score joined give a different text each time, so no submission here is
                // refused as another split of an earlier one.
                store().submit("vimbo", "P" + std::to_string(t) + "X" + std::to_string(i), i + 1);
                store().submit("vimbo", "SHARED", t * kPerThread + i + 1);  // everyone races here
            }
        });
    }
    for (auto& th : threads) th.join();
    // 8 threads times 50 names is 400 rows, and SHARED adds one. SHARED gets the scores 1 to 400
    // once each, the highest from thread 7 at i = 49: 7 * 50 + 49 + 1 = 400. A lost update would
    // leave a lower best.
    EXPECT_EQ(store().count("vimbo"), kThreads * kPerThread + 1);
    EXPECT_EQ(store().best("vimbo", "SHARED"), kThreads * kPerThread);
    EXPECT_EQ(store().best("vimbo", "P3X49"), 50);
}

// ---------------------------------------------------------------- replays
server::ReplayRecord replay_of(const std::string& player, std::int64_t score,
                               const std::string& fingerprint, bool own_seed = false) {
    server::ReplayRecord r;
    r.board = "vimbo";
    r.player = player;
    r.score = score;
    r.frames = 900;
    r.rules = "0123456789abcdef";
    r.own_seed = own_seed;
    r.fingerprint = fingerprint;
    // Line breaks and SQL in the text check that a replay comes back exactly as it was stored.
    r.text = "format: 1\n'); DROP TABLE replays; --\n";
    return r;
}

TEST_P(StoreContract, KeepsEachRunOnceAndServesItBack) {
    const auto id = store().add_replay(replay_of("ANA", 12, "f1"));
    ASSERT_TRUE(id);
    // Another player sends the same fingerprint and is refused, so the fingerprint decides and a
    // run cannot be claimed under a second name.
    EXPECT_FALSE(store().add_replay(replay_of("BEA", 12, "f1"))) << "the same run twice";
    const auto back = store().replay(*id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->player, "ANA");
    EXPECT_EQ(back->score, 12);
    EXPECT_EQ(back->text, replay_of("ANA", 12, "f1").text);
    EXPECT_FALSE(back->own_seed);
    // An unknown id gives an empty result, not an exception.
    EXPECT_FALSE(store().replay(*id + 1000));
    EXPECT_EQ(open()->replay(*id)->fingerprint, "f1");
}

TEST_P(StoreContract, ListsEachPlayersBestVerifiedRunAndHidesOwnSeedRunsWhenAsked) {
    store().add_replay(replay_of("ANA", 5, "a"));
    store().add_replay(replay_of("ANA", 9, "b"));
    store().add_replay(replay_of("BEA", 7, "c", /*own_seed=*/true));
    store().add_replay(replay_of("CAR", 1, "d"));
    // Four runs make three rows, as ANA's 5 gives way to her 9. The last argument says whether
    // runs with their own seed are included: with false BEA drops out and CAR moves up to second
    // place.
    const auto all = store().verified("vimbo", 10, true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].player, "ANA");
    EXPECT_EQ(all[0].score, 9);
    EXPECT_EQ(all[1].player, "BEA");
    EXPECT_TRUE(all[1].own_seed);
    const auto ticketed = store().verified("vimbo", 10, false);
    ASSERT_EQ(ticketed.size(), 2u);
    EXPECT_EQ(ticketed[1].player, "CAR");
    EXPECT_TRUE(store().verified("example", 10, true).empty());
}

TEST_P(StoreContract, SpendsATicketOnceAndCountsRefusals) {
    EXPECT_TRUE(store().spend_ticket("t1"));
    EXPECT_FALSE(store().spend_ticket("t1"));
    // Asked through a newly opened store, so the spent ticket has to be in the database and not
    // just in memory.
    EXPECT_FALSE(open()->spend_ticket("t1")) << "spent is spent for good";
    // A board without refusals reads as 0, with no row needed beforehand.
    EXPECT_EQ(store().refusals("vimbo"), 0);
    store().count_refusal("vimbo");
    store().count_refusal("vimbo");
    EXPECT_EQ(store().refusals("vimbo"), 2);
    EXPECT_EQ(store().refusals("example"), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract,
                         ::testing::Values(Backend::sqlite, Backend::postgresql),
                         [](const ::testing::TestParamInfo<Backend>& p) {
                             // Becomes part of the test names, where googletest accepts letters,
                             // digits and underscores.
                             return p.param == Backend::sqlite ? "SQLite" : "PostgreSQL";
                         });

TEST(SqliteStore, KeepsOneFileInWalModeThatChecksWhole) {
    const TempFolder folder;
    const std::string file = folder.path("scores.sqlite");
    {
        server::SqliteStore s(file);
        s.submit("vimbo", "ABCDE1", 3);
        EXPECT_EQ(s.integrity_check(), "ok");
        // A plain second connection can tell the mode because WAL is recorded in the database file
        // itself.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        // The text belongs to the statement, so it is compared before sqlite3_finalize; the
        // statement in turn has to be finalized before sqlite3_close can succeed.
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // SQLite creates a missing file but not missing folders, so the constructor must report the
    // failure.
    EXPECT_THROW(server::SqliteStore(folder.path("no/such/folder.sqlite")), server::StoreError);
}

}  // namespace
}  // namespace vimbo::test
