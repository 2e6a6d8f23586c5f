/*
 * Keeps scores, replays, spent tickets and refusal counts in one SQLite file through three
 * connections: a writer for scores, a writer for replay data and a reader. A call that writes
 * queues its work with a promise and blocks on the future; one thread per queue takes all that is
 * waiting, writes it in one transaction and answers after the commit, so callers that wait
 * together share one commit. Reads run on the caller's thread under read_mutex_. SQLite's errors
 * become StoreError, which a waiting caller receives through its future. On destruction both
 * threads empty their queues before the connections are closed.
 */
#include "server/sqlite_store.hpp"

#include <sqlite3.h>

#include <iterator>
#include <utility>

namespace vimbo::server {
namespace {

// How long SQLite keeps trying while another connection holds the write lock. The score and replay
// writers share one file, and WAL admits one writer at a time, so they do wait for each other.
constexpr int kBusyTimeoutMs = 5000;

// Each step takes the schema from the version before it to its own.
constexpr const char* kMigrations[] = {
    // 1: one best score per board and player; `reached` (milliseconds since
    // 1970) orders equal scores by who got there first.
    "CREATE TABLE scores ("
    "  board TEXT NOT NULL,"
    "  player TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  reached INTEGER NOT NULL,"
    "  PRIMARY KEY (board, player)"
    ") WITHOUT ROWID;"
    "CREATE INDEX scores_by_rank ON scores (board, score DESC, reached, player);",
    // 2: the text of each accepted name and score, bound to the length of
    // its name; the bests stored so far are bound as they are.
    "CREATE TABLE submitted_texts ("
    "  board TEXT NOT NULL,"
    "  text TEXT NOT NULL,"
    "  name_length INTEGER NOT NULL,"
    "  PRIMARY KEY (board, text)"
    ") WITHOUT ROWID;"
    "INSERT INTO submitted_texts (board, text, name_length)"
    "  SELECT board, player || score, length(player) FROM scores WHERE true"
    "  ON CONFLICT DO NOTHING;",
    // 3: verified replays (one per fingerprint of seed and input), the
    // tickets spent, and the replays refused on each board.
    "CREATE TABLE replays ("
    "  id INTEGER PRIMARY KEY,"
    "  board TEXT NOT NULL,"
    "  player TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  frames INTEGER NOT NULL,"
    "  rules TEXT NOT NULL,"
    "  own_seed INTEGER NOT NULL,"
    "  quick INTEGER NOT NULL,"
    "  fingerprint TEXT NOT NULL UNIQUE,"
    "  body TEXT NOT NULL,"
    "  stored INTEGER NOT NULL"
    ");"
    "CREATE INDEX replays_by_rank ON replays (board, score DESC, id);"
    "CREATE TABLE spent_tickets (id TEXT PRIMARY KEY, spent INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE refusals (board TEXT PRIMARY KEY, count INTEGER NOT NULL) WITHOUT ROWID;",
};
// Entry v takes a database from version v to v + 1, so a new step goes at the end together with a
// raised kSchemaVersion. Databases already past a step do not run it again, so a change to an old
// entry would not reach them.
static_assert(std::size(kMigrations) == kSchemaVersion);

// SQL for the milliseconds since 1970: julianday counts days, 2440587.5 is the Julian day on which
// 1970 began in UTC, and a day has 86400000 milliseconds. One day later, 2440588.5 gives 86400000.
// It is spliced into statements as text, not bound as a value.
constexpr const char* kNowMs = "CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)";

// The message is built before the throw, so a rollback in a catch block further up cannot replace
// the connection's last error first.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw StoreError("SQLite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// For SQL without parameters or wanted rows. It runs all the statements in the text, which the
// migrations need; a prepared Statement would compile only the first.
void exec(sqlite3* db, const char* sql, const char* what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, what);
}

// A prepared statement, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // When this throws, the destructor does not run, but SQLite leaves stmt_ null after a
        // failed prepare, so there is nothing to finalize.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail(db, "prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same statement a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary may be passed.
    // Parameters are numbered from 1, the columns read by integer() and text() from 0.
    Statement& bind(int i, const std::string& v) {
        if (sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            fail(db_, "bind");
        return *this;
    }
    Statement& bind(int i, std::int64_t v) {
        if (sqlite3_bind_int64(stmt_, i, v) != SQLITE_OK) fail(db_, "bind");
        return *this;
    }
    // True while there is a row.
    bool step() {
        // For a write without result rows, one step runs the whole statement and returns false.
        // Any result but a row or the end, such as a busy file or a broken constraint, throws.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(db_, "step");
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) const {
        const auto* p = sqlite3_column_text(stmt_, col);
        // NULL comes out as an empty string. The length is asked from SQLite, so text that holds a
        // zero byte is not cut short there.
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

sqlite3* open_connection(const std::string& path) {
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, so only one thread at a time may
    // use it: after start-up each writer belongs to its thread, and the reader is used under
    // read_mutex_.
    const int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. Its error text must be
        // copied before the handle is closed; closing a null one does nothing.
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("SQLite: cannot open \"" + path + "\": " + why);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// A new file has the table but no row yet, which counts as version 0, so all migrations run.
int schema_version(sqlite3* db) {
    Statement s(db, "SELECT version FROM schema_version");
    return s.step() ? static_cast<int>(s.integer(0)) : 0;
}

// Brings the schema up to date inside one write transaction, so that two
// servers opening one new file at once do not both create it.
void migrate(sqlite3* db) {
    // IMMEDIATE takes the write lock now and not at the first write: a second server waits here,
    // up to the busy timeout, and then reads the version that the first one has set.
    exec(db, "BEGIN IMMEDIATE", "begin the schema update");
    try {
        exec(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)",
             "create the version table");
        const int version = schema_version(db);
        if (version > kSchemaVersion) {
            throw StoreError("SQLite: the database has schema version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(kSchemaVersion));
        }
        // A database at version 1 runs entries 1 and 2 of the array, the steps labelled 2 and 3;
        // one that is up to date runs none.
        for (int v = version; v < kSchemaVersion; ++v) exec(db, kMigrations[v], "migrate");
        if (version != kSchemaVersion) {
            // Deleting and inserting serves both a new file, which has no row to update, and an
            // old one, and leaves exactly one row.
            exec(db, "DELETE FROM schema_version", "set the schema version");
            Statement(db, "INSERT INTO schema_version (version) VALUES (?1)")
                .bind(1, static_cast<std::int64_t>(kSchemaVersion))
                .step();
        }
        exec(db, "COMMIT", "commit the schema update");
    } catch (...) {
        // Calls SQLite directly, since exec() would throw when the rollback fails and hide the
        // error being passed on.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) : path_(path) {
    try {
        writer_ = open_connection(path);
        // WAL: readers never wait for the writer. FULL: a reply of success
        // means the submission is on the disk, even across a power cut.
        exec(writer_, "PRAGMA journal_mode=WAL", "switch to WAL");
        exec(writer_, "PRAGMA synchronous=FULL", "set synchronous writes");
        // Before the other two connections open, so that they find the tables complete, and before
        // any thread uses this writer.
        migrate(writer_);
        reader_ = open_connection(path);
        exec(reader_, "PRAGMA query_only=1", "make the reader read-only");
        replay_writer_ = open_connection(path);
        // The WAL mode is recorded in the file and holds for this connection too, but synchronous
        // is a setting of each connection and has to be repeated.
        exec(replay_writer_, "PRAGMA synchronous=FULL", "set synchronous writes");
        // The threads start last, when the connections and tables they work on are ready.
        replay_thread_ = std::thread([this] { replay_write_loop(); });
        writer_thread_ = std::thread([this] { write_loop(); });
    } catch (...) {
        // A constructor that throws gets no destructor call, so the connections opened so far are
        // closed here.
        sqlite3_close(replay_writer_);
        sqlite3_close(reader_);
        sqlite3_close(writer_);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        // Changed under the mutex that the waiting threads test it with; otherwise one could test
        // it, miss the notification and sleep on. From here on submit() and replay_write() refuse
        // new work.
        stopping_ = true;
    }
    queued_.notify_one();
    replay_queued_.notify_one();
    if (writer_thread_.joinable()) writer_thread_.join();  // writes what is queued first
    if (replay_thread_.joinable()) replay_thread_.join();
    // Closed only after both joins, since the threads use their connections until their queues are
    // empty.
    sqlite3_close(replay_writer_);
    sqlite3_close(reader_);
    sqlite3_close(writer_);
}

Kept SqliteStore::submit(const std::string& board, const std::string& player, std::int64_t score) {
    std::future<Kept> kept;
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        // Tested under the same lock as the push: the writer thread leaves once it is stopping
        // with an empty queue, and an entry added after that would never be answered.
        if (stopping_) throw StoreError("SQLite: the store is closing");
        queue_.push_back({board, player, score, {}});
        // Taken before the lock is released, because the writer thread may then swap the queue
        // away at any moment.
        kept = queue_.back().done.get_future();
    }
    queued_.notify_one();
    // Returns after the commit, or rethrows here the exception that write_batch stored.
    return kept.get();
}

void SqliteStore::write_loop() {
    std::deque<Pending> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(queue_mutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing is left to write
            // Takes everything that gathered during the last write and leaves the queue empty, as
            // `batch` was cleared. The lock ends with this block, so callers can queue more while
            // the disk works.
            batch.swap(queue_);
        }
        write_batch(batch);
        batch.clear();
    }
}

// One transaction for the whole batch: every submission in it is answered
// only after the commit, and all of them fail together when it fails.
void SqliteStore::write_batch(std::deque<Pending>& batch) {
    std::vector<Kept> kept;
    kept.reserve(batch.size());
    try {
        exec(writer_, "BEGIN IMMEDIATE", "begin a write");
        // The inner try covers only what happens after BEGIN has worked, so a failed BEGIN goes
        // straight to the outer catch without a rollback.
        try {
            // Each entry sees those before it in the batch: for a new player's 300, 500 and 400,
            // the first two count as improved and the third is answered with the best of 500.
            for (const Pending& p : batch) kept.push_back(write_one(p));
            exec(writer_, "COMMIT", "commit");
        } catch (...) {
            sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (...) {
        for (Pending& p : batch) p.done.set_exception(std::current_exception());
        return;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done.set_value(kept[i]);
}

Kept SqliteStore::write_one(const Pending& p) {
    // Name and score are joined without a separator, so different pairs can give one text:
    // "ABCDE1" with 23 and "ABCDE" with 123 both give "ABCDE123". The length of the name tells
    // them apart.
    const std::string text = p.player + std::to_string(p.score);
    Statement bind(writer_,
                   "INSERT INTO submitted_texts (board, text, name_length) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT DO NOTHING");
    // The first submission of a text fixes its name length; on a conflict the stored row stays as
    // it is.
    bind.bind(1, p.board).bind(2, text).bind(3, static_cast<std::int64_t>(p.player.size())).step();
    Statement bound(writer_,
                    "SELECT name_length FROM submitted_texts WHERE board = ?1 AND text = ?2");
    bound.bind(1, p.board).bind(2, text);
    // If "ABCDE1" with 23 came first, the stored length is 6, and "ABCDE" with 123 is refused here
    // before it touches the scores. The same submission sent again finds its own length and goes
    // on.
    if (bound.step() && bound.integer(0) != static_cast<std::int64_t>(p.player.size())) {
        return {false, 0, true};
    }
    // The WHERE lets only a higher score replace the old one. An equal score changes nothing, so
    // `reached` keeps the time it was first achieved, which decides the rank among equals.
    static const std::string kUpsert =
        std::string("INSERT INTO scores (board, player, score, reached) VALUES (?1, ?2, ?3, ") +
        kNowMs +
        ") ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, reached = "
        "excluded.reached WHERE excluded.score > scores.score";
    Statement up(writer_, kUpsert.c_str());
    up.bind(1, p.board).bind(2, p.player).bind(3, p.score).step();
    // Counts the rows of the last write on this connection, so it has to be read before another
    // one runs; 0 means that the stored score was at least as high.
    if (sqlite3_changes(writer_) > 0) return {true, p.score};
    Statement q(writer_, "SELECT score FROM scores WHERE board = ?1 AND player = ?2");
    q.bind(1, p.board).bind(2, p.player);
    return {false, q.step() ? q.integer(0) : p.score};
}

std::vector<ScoreRow> SqliteStore::top(const std::string& board, int count) {
    std::lock_guard<std::mutex> lock(read_mutex_);
    // The order matches the index scores_by_rank, so SQLite can read the first rows from it
    // without sorting. Changing one calls for changing the other.
    Statement q(reader_,
                "SELECT player, score FROM scores WHERE board = ?1 "
                "ORDER BY score DESC, reached, player LIMIT ?2");
    q.bind(1, board).bind(2, static_cast<std::int64_t>(count));
    std::vector<ScoreRow> rows;
    while (q.step()) rows.push_back({q.text(0), q.integer(1)});
    return rows;
}

std::optional<std::int64_t> SqliteStore::best(const std::string& board, const std::string& player) {
    std::lock_guard<std::mutex> lock(read_mutex_);
    Statement q(reader_, "SELECT score FROM scores WHERE board = ?1 AND player = ?2");
    q.bind(1, board).bind(2, player);
    if (!q.step()) return std::nullopt;
    return q.integer(0);
}

std::int64_t SqliteStore::count(const std::string& board) {
    std::lock_guard<std::mutex> lock(read_mutex_);
    Statement q(reader_, "SELECT COUNT(*) FROM scores WHERE board = ?1");
    q.bind(1, board);
    return q.step() ? q.integer(0) : 0;
}

// SQLite answers a single row "ok" when it finds nothing wrong, and otherwise one row per problem,
// joined here by line breaks.
std::string SqliteStore::integrity_check() {
    std::lock_guard<std::mutex> lock(read_mutex_);
    Statement q(reader_, "PRAGMA integrity_check");
    std::string out;
    while (q.step()) out += (out.empty() ? "" : "\n") + q.text(0);
    return out;
}

// ---------------------------------------------------------------- replays
std::int64_t SqliteStore::replay_write(std::function<std::int64_t(sqlite3*)> write) {
    // Has the replay thread run `write` on its own connection inside a transaction that the loop
    // opens and commits, and returns its result after the commit. The callers' lambdas capture
    // their arguments by reference, which holds because get() below keeps the caller waiting until
    // they have run.
    std::future<std::int64_t> done;
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        if (stopping_) throw StoreError("SQLite: the store is closing");
        replay_queue_.push_back({std::move(write), {}});
        done = replay_queue_.back().done.get_future();
    }
    replay_queued_.notify_one();
    return done.get();
}

void SqliteStore::replay_write_loop() {
    std::deque<ReplayWrite> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(queue_mutex_);
            // Both queues share one mutex, but each has its own condition variable, so that
            // notify_one wakes the thread whose queue has work.
            replay_queued_.wait(lock, [this] { return stopping_ || !replay_queue_.empty(); });
            if (replay_queue_.empty()) return;
            batch.swap(replay_queue_);
        }
        // One transaction for the batch; each write answered after the commit.
        std::vector<std::int64_t> results;
        try {
            exec(replay_writer_, "BEGIN IMMEDIATE", "begin a write");
            try {
                // One write that throws fails the whole batch: those before it are rolled back and
                // all the callers get the same exception.
                for (ReplayWrite& w : batch) results.push_back(w.write(replay_writer_));
                exec(replay_writer_, "COMMIT", "commit");
            } catch (...) {
                sqlite3_exec(replay_writer_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done.set_value(results[i]);
        } catch (...) {
            for (ReplayWrite& w : batch) w.done.set_exception(std::current_exception());
        }
        batch.clear();
    }
}

std::optional<std::int64_t> SqliteStore::add_replay(const ReplayRecord& r) {
    static const std::string kInsert =
        std::string(
            "INSERT INTO replays (board, player, score, frames, rules, own_seed, quick, "
            "fingerprint, body, stored) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ") +
        kNowMs + ") ON CONFLICT (fingerprint) DO NOTHING";
    // 0 can stand for "nothing stored" because the ids SQLite assigns in this table start at 1.
    // The caller gets nullopt when the fingerprint is already there.
    const std::int64_t id = replay_write([&r](sqlite3* db) -> std::int64_t {
        Statement q(db, kInsert.c_str());
        q.bind(1, r.board).bind(2, r.player).bind(3, r.score).bind(4, r.frames).bind(5, r.rules);
        q.bind(6, std::int64_t{r.own_seed ? 1 : 0}).bind(7, std::int64_t{r.quick ? 1 : 0});
        q.bind(8, r.fingerprint).bind(9, r.text).step();
        // The change count is tested first, because after an insert that did nothing
        // last_insert_rowid still gives the id of an earlier one.
        return sqlite3_changes(db) == 0 ? 0 : sqlite3_last_insert_rowid(db);
    });
    if (id == 0) return std::nullopt;
    return id;
}

std::optional<ReplayRecord> SqliteStore::replay(std::int64_t id) {
    std::lock_guard<std::mutex> lock(read_mutex_);
    Statement q(reader_,
                "SELECT board, player, score, frames, rules, own_seed, quick, fingerprint, body "
                "FROM replays WHERE id = ?1");
    q.bind(1, id);
    if (!q.step()) return std::nullopt;
    // Filled by position, so the SELECT's columns must stay in the order of ReplayRecord's fields,
    // with the id in front.
    return ReplayRecord{id,        q.text(0),         q.text(1),         q.integer(2), q.integer(3),
                        q.text(4), q.integer(5) != 0, q.integer(6) != 0, q.text(7),    q.text(8)};
}

std::vector<VerifiedRow> SqliteStore::verified(const std::string& board, int count, bool own_seed) {
    std::lock_guard<std::mutex> lock(read_mutex_);
    // Each player's best: the row of the highest score, the first stored of equals.
    Statement q(reader_,
                "SELECT id, player, score, own_seed, quick FROM replays r WHERE board = ?1 "
                "AND (?2 OR own_seed = 0) AND id = (SELECT id FROM replays b WHERE b.board = "
                "r.board AND b.player = r.player AND (?2 OR b.own_seed = 0) ORDER BY score DESC, "
                "id LIMIT 1) ORDER BY score DESC, id LIMIT ?3");
    // The own_seed filter must stand in both queries. With own seeds left out, a player with 900
    // on an own seed and 700 otherwise is listed with 700; an unfiltered inner query would pick
    // the 900, which the outer one rejects, and the player would vanish from the list.
    q.bind(1, board).bind(2, std::int64_t{own_seed ? 1 : 0}).bind(3, std::int64_t{count});
    std::vector<VerifiedRow> rows;
    while (q.step()) {
        rows.push_back(
            {q.integer(0), q.text(1), q.integer(2), q.integer(3) != 0, q.integer(4) != 0});
    }
    return rows;
}

bool SqliteStore::spend_ticket(const std::string& ticket_id) {
    // The id is the primary key, so only its first insert changes a row and returns true. This
    // holds within one batch too: of two requests with one ticket, the first gets 1 and the second
    // 0.
    static const std::string kSpend =
        std::string("INSERT INTO spent_tickets (id, spent) VALUES (?1, ") + kNowMs +
        ") ON CONFLICT (id) DO NOTHING";
    return replay_write([&ticket_id](sqlite3* db) -> std::int64_t {
               Statement(db, kSpend.c_str()).bind(1, ticket_id).step();
               return sqlite3_changes(db);
           }) > 0;
}

void SqliteStore::count_refusal(const std::string& board) {
    // The returned 0 is not used, but the call still waits for the commit and throws when it
    // fails.
    replay_write([&board](sqlite3* db) -> std::int64_t {
        Statement(db,
                  "INSERT INTO refusals (board, count) VALUES (?1, 1) "
                  "ON CONFLICT (board) DO UPDATE SET count = count + 1")
            .bind(1, board)
            .step();
        return 0;
    });
}

std::int64_t SqliteStore::refusals(const std::string& board) {
    std::lock_guard<std::mutex> lock(read_mutex_);
    Statement q(reader_, "SELECT count FROM refusals WHERE board = ?1");
    q.bind(1, board);
    // A board without refusals has no row and counts as 0.
    return q.step() ? q.integer(0) : 0;
}

}  // namespace vimbo::server
