// The scoreboard service running in the test process on a free loopback
// port, with the boards the game's test settings use and a SQLite store in a
// temporary folder.
#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "game/scores_world.hpp"
#include "server/config.hpp"
#include "server/service.hpp"
#include "server/sqlite_store.hpp"
#include "temp_folder.hpp"

namespace vimbo::test {

inline constexpr const char* kPageOrigin = "https://vimbo.example.org";

// The game's board and the test board, keyed as in the game's test settings.
inline server::Config test_config() {
    server::Config c;
    c.port = 0;
    c.threads = 8;
    c.cors_origins = {kPageOrigin};
    c.submissions_per_minute = 600;
    c.submission_burst = 100;
    c.boards = {{"vimbo", "Vimbo", kTagId, kHashKey, "/Vimbo"},
                {"example", "Example Scoreboard Secure", kTestTagId, kTestHashKey,
                 "/Example-Scoreboard-Secure"}};
    return c;
}

class RunningService {
public:
    explicit RunningService(server::Config config = test_config(),
                            server::ScoreStore* store = nullptr, server::FrontLimits limits = {},
                            server::Verifying verifying = {}) {
        if (store == nullptr) {
            own_store_ = std::make_unique<server::SqliteStore>(folder_.path("scores.sqlite"));
            store = own_store_.get();
        }
        store_ = store;
        service_ = std::make_unique<server::Service>(std::move(config), *store_, log_,
                                                     std::move(limits), std::move(verifying));
        port_ = service_->bind();
        if (port_ > 0) thread_ = std::thread([this] { service_->listen(); });
        for (int i = 0; i < kWaitRounds && port_ > 0 && !service_->running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~RunningService() { stop(); }
    RunningService(const RunningService&) = delete;
    RunningService& operator=(const RunningService&) = delete;

    bool running() const { return port_ > 0 && service_->running(); }
    int port() const { return port_; }
    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    server::ScoreStore& store() { return *store_; }
    httplib::Client client() const { return httplib::Client("127.0.0.1", port_); }

    // Stops the service; its log is whole afterwards.
    void stop() {
        if (service_) service_->stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string log_after_stop() {
        stop();
        return log_.str();
    }

private:
    static constexpr int kWaitRounds = 500;
    TempFolder folder_;
    std::unique_ptr<server::SqliteStore> own_store_;
    server::ScoreStore* store_ = nullptr;
    std::ostringstream log_;
    std::unique_ptr<server::Service> service_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace vimbo::test
