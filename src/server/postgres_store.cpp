/*
 * Keeps scores, replays, spent tickets and refusal counts in PostgreSQL through a fixed pool of
 * libpq connections. The constructor opens the pool and brings the schema up to date before any
 * connection can be borrowed. Each query method then borrows one through a Lease, sends its
 * statements through run() and turns the rows into values; the lease returns the connection even
 * when a statement throws. The methods open no transaction, so each statement commits by itself,
 * and rules that must hold between threads or servers rest on unique keys and ON CONFLICT. Failed
 * statements surface as StoreError.
 */
#include "server/postgres_store.hpp"

#include <libpq-fe.h>

#include <iterator>
#include <memory>

namespace vimbo::server {
namespace {

// Serializes the schema updates of servers that start together.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7630437165)";

// Each step takes the schema from the version before it to its own.
constexpr const char* kMigrations[] = {
    // 1: one best score per board and player; `reached` orders equal scores
    // by who got there first.
    "CREATE TABLE scores ("
    "  board TEXT NOT NULL,"
    "  player TEXT NOT NULL,"
    "  score BIGINT NOT NULL,"
    "  reached TIMESTAMPTZ NOT NULL DEFAULT clock_timestamp(),"
    "  PRIMARY KEY (board, player)"
    ");"
    "CREATE INDEX scores_by_rank ON scores (board, score DESC, reached, player);",
    // 2: the text of each accepted name and score, bound to the length of
    // its name; the bests stored so far are bound as they are.
    "CREATE TABLE submitted_texts ("
    "  board TEXT NOT NULL,"
    "  text TEXT NOT NULL,"
    "  name_length INTEGER NOT NULL,"
    "  PRIMARY KEY (board, text)"
    ");"
    "INSERT INTO submitted_texts (board, text, name_length)"
    "  SELECT board, player || score::text, length(player) FROM scores"
    "  ON CONFLICT DO NOTHING;",
    // 3: verified replays (one per fingerprint of seed and input), the
    // tickets spent, and the replays refused on each board.
    "CREATE TABLE replays ("
    "  id BIGSERIAL PRIMARY KEY,"
    "  board TEXT NOT NULL,"
    "  player TEXT NOT NULL,"
    "  score BIGINT NOT NULL,"
    "  frames BIGINT NOT NULL,"
    "  rules TEXT NOT NULL,"
    "  own_seed BOOLEAN NOT NULL,"
    "  quick BOOLEAN NOT NULL,"
    "  fingerprint TEXT NOT NULL UNIQUE,"
    "  body TEXT NOT NULL,"
    "  stored TIMESTAMPTZ NOT NULL DEFAULT clock_timestamp()"
    ");"
    "CREATE INDEX replays_by_rank ON replays (board, score DESC, id);"
    "CREATE TABLE spent_tickets (id TEXT PRIMARY KEY, spent TIMESTAMPTZ NOT NULL DEFAULT "
    "clock_timestamp());"
    "CREATE TABLE refusals (board TEXT PRIMARY KEY, count BIGINT NOT NULL);",
};
// The step at index i takes version i to i + 1, so a new step goes at the end and kSchemaVersion
// rises with it. Databases already past a step never run it again, so editing an old one does not
// reach them.
static_assert(std::size(kMigrations) == kSchemaVersion);

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// libpq's messages end in a line break and may run over several lines; only the first goes into
// the error. A null pointer gives an empty string.
std::string first_line(const char* text) {
    std::string s = text ? text : "";
    const auto nl = s.find('\n');
    return nl == std::string::npos ? s : s.substr(0, nl);
}

// Runs one statement with text parameters; throws on anything but success.
Result run(PGconn* c, const char* sql, std::initializer_list<std::string> params = {}) {
    // These pointers borrow from the strings in `params`, which live until the call's full
    // expression ends, so nothing is copied.
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    // Null types leave the server to infer each parameter's type, hence the casts such as
    // $3::bigint in the statements. The final 0 asks for results as text, which integer() and the
    // comparisons with "t" depend on.
    Result r(PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                          nullptr, 0),
             &PQclear);
    // libpq may return no result at all, for example when memory runs out; that counts as a
    // failure like any other.
    const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw StoreError("PostgreSQL: " + first_line(PQerrorMessage(c)));
    }
    return r;
}

// Runs statements without parameters (several may be separated by ";").
void run_script(PGconn* c, const char* sql) {
    // PQexec is used because PQexecParams accepts only a single statement, and a migration step
    // holds several.
    const Result r(PQexec(c, sql), &PQclear);
    const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw StoreError("PostgreSQL: " + first_line(PQerrorMessage(c)));
    }
}

// For columns that cannot be NULL: libpq gives a NULL as an empty string, on which stoll throws.
std::int64_t integer(const Result& r, int row, int col) {
    return std::stoll(PQgetvalue(r.get(), row, col));
}

// Does everything in one transaction, so a step that fails leaves the schema and its version as
// they were. A database at version 1 runs the steps at indexes 1 and 2 and ends at 3; a new one,
// with no version row, counts as 0 and runs them all.
void migrate(PGconn* c) {
    run(c, "BEGIN");
    try {
        // Taken before the version is read: a second server waits here until the first commits,
        // then reads the new version and has nothing left to run. The lock belongs to the
        // transaction, so COMMIT or ROLLBACK releases it.
        run(c, kMigrationLock);
        run(c, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const Result v = run(c, "SELECT version FROM schema_version");
        const int version = PQntuples(v.get()) > 0 ? static_cast<int>(integer(v, 0, 0)) : 0;
        // A schema from a newer server is refused rather than used, as its tables may no longer
        // fit the statements here.
        if (version > kSchemaVersion) {
            throw StoreError("PostgreSQL: the database has schema version " +
                             std::to_string(version) + ", newer than this server's " +
                             std::to_string(kSchemaVersion));
        }
        for (int i = version; i < kSchemaVersion; ++i) run_script(c, kMigrations[i]);
        if (version != kSchemaVersion) {
            // Delete and insert keep the table at a single row, whether or not it had one before.
            run(c, "DELETE FROM schema_version");
            run(c, "INSERT INTO schema_version (version) VALUES ($1::integer)",
                {std::to_string(kSchemaVersion)});
        }
        run(c, "COMMIT");
    } catch (...) {
        // The rollback's own result is dropped so that the caller gets the first error. It also
        // leaves the connection outside the failed transaction.
        PQclear(PQexec(c, "ROLLBACK"));
        throw;
    }
}

}  // namespace

// Holds one pooled connection for the length of a scope. Its construction blocks while all
// connections are out, so a method that already holds a lease must not call another that takes
// one: with a single connection it would wait for itself. Copying is barred because two copies
// would give the same connection back twice, and two threads could then use it at once.
class PostgresStore::Lease {
public:
    explicit Lease(PostgresStore& s) : store_(s), conn_(s.take()) {}
    ~Lease() { store_.give_back(conn_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PGconn* get() const { return conn_; }

private:
    PostgresStore& store_;
    PGconn* conn_;
};

// Connections go into all_ before their status is checked, because a failed one must be finished
// too, and the destructor does not run when a constructor throws. One connection migrates the
// schema for the whole pool. idle_ is filled last.
PostgresStore::PostgresStore(const std::string& conninfo, int connections) {
    try {
        for (int i = 0; i < connections; ++i) {
            PGconn* c = PQconnectdb(conninfo.c_str());
            if (c == nullptr) throw StoreError("PostgreSQL: out of memory");
            all_.push_back(c);
            if (PQstatus(c) != CONNECTION_OK) {
                throw StoreError("PostgreSQL: cannot connect: " + first_line(PQerrorMessage(c)));
            }
            // The server's notices ("already exists, skipping") are not ours to print.
            PQsetNoticeProcessor(
                c, [](void*, const char*) {}, nullptr);
        }
        if (!all_.empty()) migrate(all_.front());
    } catch (...) {
        for (PGconn* c : all_) PQfinish(c);
        throw;
    }
    idle_ = all_;
}

// Closes by all_, which keeps every connection, lent or idle. No lease may still be out, as it
// would be left with a closed connection.
PostgresStore::~PostgresStore() {
    for (PGconn* c : all_) PQfinish(c);
}

// Waits until a connection is idle and takes the one given back last. Popping it under the lock
// makes the caller its only user, so the lock can be let go before PQreset, which may wait on the
// network; other threads go on borrowing and returning meanwhile. If the reset fails, the caller's
// next statement throws.
PGconn* PostgresStore::take() {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty(); });
    PGconn* c = idle_.back();
    idle_.pop_back();
    lock.unlock();
    // A connection the database dropped (a restart, a failover) is opened
    // again before it is used.
    if (PQstatus(c) != CONNECTION_OK) PQreset(c);
    return c;
}

void PostgresStore::give_back(PGconn* c) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(c);
    }
    // One connection came back, so one waiter is enough to wake.
    freed_.notify_one();
}

// Guards against one text being read as two different name and score pairs. Player AB1 with 23 and
// player AB with 123 both give AB123: if AB1 came first, the text is bound to length 3, and AB
// with length 2 is turned away before the scores are touched. Sending the same pair again finds
// its own length and passes.
Kept PostgresStore::submit(const std::string& board, const std::string& player,
                           std::int64_t score) {
    const Lease c(*this);
    const std::string s = std::to_string(score);
    // Bound first, in a statement of its own: of two splits sent at once,
    // the second sees the first's binding.
    run(c.get(),
        "INSERT INTO submitted_texts (board, text, name_length) VALUES ($1, $2, $3::integer) "
        "ON CONFLICT DO NOTHING",
        {board, player + s, std::to_string(player.size())});
    // Read back whether or not the insert added a row, so a new binding and an older one take the
    // same path.
    const Result bound =
        run(c.get(), "SELECT name_length FROM submitted_texts WHERE board = $1 AND text = $2",
            {board, player + s});
    if (PQntuples(bound.get()) > 0 &&
        integer(bound, 0, 0) != static_cast<std::int64_t>(player.size())) {
        return {false, 0, true};
    }
    // Returns a row only when it inserted or raised the score. An equal score fails the WHERE, so
    // `reached` keeps its earlier time and the player keeps the place among ties. Comparing inside
    // the statement keeps two submissions at once from replacing the higher score with the lower.
    const Result up = run(c.get(),
                          "INSERT INTO scores (board, player, score) VALUES ($1, $2, $3::bigint) "
                          "ON CONFLICT (board, player) DO UPDATE SET score = EXCLUDED.score, "
                          "reached = clock_timestamp() WHERE scores.score < EXCLUDED.score "
                          "RETURNING score",
                          {board, player, s});
    if (PQntuples(up.get()) > 0) return {true, score};
    // Nothing was raised, so the standing best is reported: with 500 stored, sending 400 gives
    // back 500. The sent score stands in if the row has gone since.
    const Result q =
        run(c.get(), "SELECT score FROM scores WHERE board = $1 AND player = $2", {board, player});
    return {false, PQntuples(q.get()) > 0 ? integer(q, 0, 0) : score};
}

// Ties go to whoever reached the score first, then by name, so the order is fully determined. It
// matches the index scores_by_rank, which lets the database read the top rows without sorting the
// board.
std::vector<ScoreRow> PostgresStore::top(const std::string& board, int count) {
    const Lease c(*this);
    const Result q = run(c.get(),
                         "SELECT player, score FROM scores WHERE board = $1 "
                         "ORDER BY score DESC, reached, player LIMIT $2::integer",
                         {board, std::to_string(count)});
    std::vector<ScoreRow> rows;
    for (int i = 0; i < PQntuples(q.get()); ++i) {
        rows.push_back({PQgetvalue(q.get(), i, 0), integer(q, i, 1)});
    }
    return rows;
}

std::optional<std::int64_t> PostgresStore::best(const std::string& board,
                                                const std::string& player) {
    const Lease c(*this);
    const Result q =
        run(c.get(), "SELECT score FROM scores WHERE board = $1 AND player = $2", {board, player});
    if (PQntuples(q.get()) == 0) return std::nullopt;
    return integer(q, 0, 0);
}

std::int64_t PostgresStore::count(const std::string& board) {
    const Lease c(*this);
    const Result q = run(c.get(), "SELECT COUNT(*) FROM scores WHERE board = $1", {board});
    // COUNT(*) without grouping gives exactly one row, 0 for an unknown board, so no check for an
    // empty result is needed.
    return integer(q, 0, 0);
}

// ---------------------------------------------------------------- replays
std::optional<std::int64_t> PostgresStore::add_replay(const ReplayRecord& r) {
    const Lease c(*this);
    const Result q =
        run(c.get(),
            "INSERT INTO replays (board, player, score, frames, rules, own_seed, "
            "quick, fingerprint, body) VALUES ($1, $2, $3::bigint, $4::bigint, $5, "
            "$6::boolean, $7::boolean, $8, $9) ON CONFLICT (fingerprint) DO NOTHING "
            "RETURNING id",
            {r.board, r.player, std::to_string(r.score), std::to_string(r.frames), r.rules,
             r.own_seed ? "true" : "false", r.quick ? "true" : "false", r.fingerprint, r.text});
    // No row means the fingerprint is already stored, by whichever player or board: it is unique
    // over the whole table. The earlier replay stays unchanged.
    if (PQntuples(q.get()) == 0) return std::nullopt;
    return integer(q, 0, 0);
}

std::optional<ReplayRecord> PostgresStore::replay(std::int64_t id) {
    const Lease c(*this);
    const Result q = run(c.get(),
                         "SELECT board, player, score, frames, rules, own_seed, quick, "
                         "fingerprint, body FROM replays WHERE id = $1::bigint",
                         {std::to_string(id)});
    if (PQntuples(q.get()) == 0) return std::nullopt;
    // Booleans arrive in text form as t or f, hence the comparisons below. The columns are read by
    // number, so the SELECT list and the record's field order must change together.
    auto text = [&q](int col) { return std::string(PQgetvalue(q.get(), 0, col)); };
    return ReplayRecord{id,      text(0),        text(1),        integer(q, 0, 2), integer(q, 0, 3),
                        text(4), text(5) == "t", text(6) == "t", text(7),          text(8)};
}

// The inner query keeps one run per player: the highest score, and of equal ones the lowest id.
// The outer one ranks those. With runs of 900 (id 4), 900 (id 7) and 500, id 4 is listed. Passing
// true for `own_seed` admits both kinds of run; false drops own-seed runs before the choice, so
// such a player shows with the best of the others.
std::vector<VerifiedRow> PostgresStore::verified(const std::string& board, int count,
                                                 bool own_seed) {
    const Lease c(*this);
    const Result q = run(c.get(),
                         "SELECT id, player, score, own_seed, quick FROM (SELECT DISTINCT ON "
                         "(player) id, player, score, own_seed, quick FROM replays WHERE board = "
                         "$1 AND ($2::boolean OR NOT own_seed) ORDER BY player, score DESC, id) b "
                         "ORDER BY score DESC, id LIMIT $3::integer",
                         {board, own_seed ? "true" : "false", std::to_string(count)});
    std::vector<VerifiedRow> rows;
    for (int i = 0; i < PQntuples(q.get()); ++i) {
        rows.push_back({integer(q, i, 0), PQgetvalue(q.get(), i, 1), integer(q, i, 2),
                        std::string(PQgetvalue(q.get(), i, 3)) == "t",
                        std::string(PQgetvalue(q.get(), i, 4)) == "t"});
    }
    return rows;
}

// The insert is both the test and the mark, so of two requests spending one ticket at once,
// exactly one gets true. A separate look beforehand would let both through.
bool PostgresStore::spend_ticket(const std::string& ticket_id) {
    const Lease c(*this);
    const Result q = run(c.get(),
                         "INSERT INTO spent_tickets (id) VALUES ($1) ON CONFLICT (id) DO NOTHING "
                         "RETURNING id",
                         {ticket_id});
    return PQntuples(q.get()) > 0;
}

// The database does the adding, so refusals counted at the same moment are not lost. The first on
// a board creates its row with 1.
void PostgresStore::count_refusal(const std::string& board) {
    const Lease c(*this);
    run(c.get(),
        "INSERT INTO refusals (board, count) VALUES ($1, 1) "
        "ON CONFLICT (board) DO UPDATE SET count = refusals.count + 1",
        {board});
}

std::int64_t PostgresStore::refusals(const std::string& board) {
    const Lease c(*this);
    const Result q = run(c.get(), "SELECT count FROM refusals WHERE board = $1", {board});
    // A board without refusals has no row yet, which reads as 0.
    return PQntuples(q.get()) > 0 ? integer(q, 0, 0) : 0;
}

}  // namespace vimbo::server
