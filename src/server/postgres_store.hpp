// The shared store: a PostgreSQL database that any number of stateless
// servers use at once. Each server keeps a few connections and lends one to
// each request.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "server/store.hpp"

struct pg_conn;

namespace vimbo::server {

class PostgresStore final : public ScoreStore {
public:
    // Connects `connections` times with the libpq connection string and
    // brings the schema up to date. Throws StoreError when it cannot.
    PostgresStore(const std::string& conninfo, int connections);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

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

    class Lease;  // one connection, lent for one call

private:
    pg_conn* take();
    void give_back(pg_conn* c);

    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<pg_conn*> all_, idle_;
};

}  // namespace vimbo::server
