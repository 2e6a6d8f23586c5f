// A throw-away PostgreSQL server for the tests: a new cluster in a temporary
// folder (initdb), started with pg_ctl on a Unix socket in that folder only,
// stopped and removed when the object goes. As root, the cluster belongs to
// the unprivileged user "nobody" and its programs run as that user.
#pragma once

#include <string>

namespace vimbo::test {

class PostgresCluster {
public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // "" when the cluster runs; otherwise why it could not start.
    const std::string& problem() const { return problem_; }
    // A libpq connection string for a fresh database of its own.
    std::string new_database();

private:
    std::string run_as_owner(const std::string& command) const;
    std::string bin_, folder_, problem_, user_;
    int databases_ = 0;
    bool started_ = false;
};

}  // namespace vimbo::test
