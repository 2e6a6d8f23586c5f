// The embedded store: one SQLite file in WAL mode. Submissions are written by
// one writer thread that commits whatever has queued up meanwhile in one
// transaction (one sync to the disk for many submissions) and only then
// answers each of them. Readers use their own connection, so pages are
// served while a submission is being written.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "server/store.hpp"

struct sqlite3;

namespace vimbo::server {

class SqliteStore final : public ScoreStore {
public:
    // Opens (creating when missing) the file and brings its schema up to
    // date. Throws StoreError when the file cannot be used.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    Kept submit(const std::string& board, const std::string& player, std::int64_t score) override;
    std::vector<ScoreRow> top(const std::string& board, int count) override;
    std::optional<std::int64_t> best(const std::string& board, const std::string& player) override;
    std::int64_t count(const std::string& board) override;
    std::optional<std::int64_t> add_replay(const ReplayRecord& r) override;
    std::optional<ReplayRecord> replay(std::int64_t id) override;
    std::vector<VerifiedRow> verified(const std::string& board, int count, bool own_seed) override;
    bool spend_ticket(const std::string& ticket_id) override;
    void count_refusal(const std::string& board) override;
    std::int64_t refusals(const std::string& board) override;

    // SQLite's own check of the whole file: "ok" when it is sound.
    std::string integrity_check();

private:
    struct Pending {
        std::string board, player;
        std::int64_t score;
        std::promise<Kept> done;
    };
    void write_loop();
    void write_batch(std::deque<Pending>& batch);
    Kept write_one(const Pending& p);

    std::string path_;
    std::mutex queue_mutex_, read_mutex_;
    std::condition_variable queued_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::thread writer_thread_;
    sqlite3* writer_ = nullptr;
    sqlite3* reader_ = nullptr;
    // Replays, tickets and refusals are written on a connection of their own
    // by a thread of their own, which commits whatever has queued up meanwhile
    // in one transaction, as the scores' writer does.
    struct ReplayWrite {
        std::function<std::int64_t(sqlite3*)> write;
        std::promise<std::int64_t> done;
    };
    std::int64_t replay_write(std::function<std::int64_t(sqlite3*)> write);
    void replay_write_loop();
    std::deque<ReplayWrite> replay_queue_;
    std::condition_variable replay_queued_;
    std::thread replay_thread_;
    sqlite3* replay_writer_ = nullptr;
};

}  // namespace vimbo::server
