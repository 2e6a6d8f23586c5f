// The embedded store: one SQLite file in WAL mode. Writers take turns on one
// connection; readers use their own, so pages are served while a submission
// is being written.
#pragma once

#include <mutex>
#include <string>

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

    // SQLite's own check of the whole file: "ok" when it is sound.
    std::string integrity_check();

private:
    std::string path_;
    std::mutex write_mutex_, read_mutex_;
    sqlite3* writer_ = nullptr;
    sqlite3* reader_ = nullptr;
};

}  // namespace vimbo::server
