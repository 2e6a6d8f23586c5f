// The vimbo-scoreboard program run as a child process, its output and
// errors in files.
#pragma once

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/config.hpp"
#include "temp_folder.hpp"

extern char** environ;

namespace vimbo::test {

inline constexpr const char* kBinary = VIMBO_SCOREBOARD_BINARY;
inline constexpr int kWaitRounds = 1000;
inline constexpr auto kPause = std::chrono::milliseconds(10);

inline std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program with its output and errors going to files.
inline pid_t spawn(const std::vector<std::string>& args, const std::string& out,
                   const std::string& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    std::vector<std::string> all = {kBinary};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, kBinary, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit code, or -1 when it did not end within the bound.
inline int wait_exit(pid_t pid) {
    for (int i = 0; i < kWaitRounds; ++i) {
        int st = 0;
        if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : 128;
        std::this_thread::sleep_for(kPause);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

inline int run(const std::vector<std::string>& args, const TempFolder& f,
               std::string* out = nullptr, std::string* err = nullptr) {
    const pid_t pid = spawn(args, f.path("out.txt"), f.path("err.txt"));
    if (pid < 0) return -1;
    const int code = wait_exit(pid);
    if (out) *out = read_file(f.path("out.txt"));
    if (err) *err = read_file(f.path("err.txt"));
    return code;
}

// The program serving fresh settings of `folder` on a free loopback port
// until the object goes (SIGTERM, then waited for).
class ServingProgram {
public:
    explicit ServingProgram(const TempFolder& folder) : folder_(folder) {
        port_ = server::free_loopback_port();
        const std::string ini = folder.path("scoreboard.ini");
        if (run({"--init", ini, "--port", std::to_string(port_)}, folder) != 0) return;
        const auto config = server::load_config(ini);
        if (!config) return;
        config_ = *config;
        pid_ = spawn({"--config", ini}, folder.path("serve.out"), folder.path("serve.err"));
        for (int i = 0; i < kWaitRounds && pid_ > 0 && !up_; ++i) {
            httplib::Client cli("127.0.0.1", port_);
            up_ = static_cast<bool>(cli.Get(config_.boards[0].page.c_str()));
            if (!up_) std::this_thread::sleep_for(kPause);
        }
    }
    ~ServingProgram() { stop(); }
    ServingProgram(const ServingProgram&) = delete;
    ServingProgram& operator=(const ServingProgram&) = delete;

    bool up() const { return up_; }
    pid_t pid() const { return pid_; }
    int port() const { return port_; }
    const server::Config& config() const { return config_; }
    // Its exit code (-1: it had to be killed); its errors are whole afterwards.
    int stop() {
        if (pid_ <= 0) return code_;
        kill(pid_, SIGTERM);
        code_ = wait_exit(pid_);
        pid_ = -1;
        return code_;
    }
    std::string errors() const { return read_file(folder_.path("serve.err")); }

private:
    const TempFolder& folder_;
    server::Config config_;
    pid_t pid_ = -1;
    int port_ = 0;
    int code_ = -1;
    bool up_ = false;
};

}  // namespace vimbo::test
