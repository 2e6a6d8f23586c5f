// The built game as a process: how it answers signals, and what it does with
// files and folders that cannot be used.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bounds on waiting for the child, not speed goals.
constexpr auto kPatience = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(20);

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int line_count(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n' ? 1 : 0;
    return n;
}

// In a child process: becomes the game with these arguments, its errors
// going to `err`.
[[noreturn]] void exec_game(const std::vector<std::string>& args, int err) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    std::vector<std::string> all = {std::string(VIMBO_BINARY_DIR) + "/vimbo"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// One run of the game in a child process, its output in files.
class Child {
public:
    Child(const std::vector<std::string>& args, const fs::path& dir,
          const std::vector<std::string>& env = {})
        : err_(dir / "stderr.txt") {
        pid_ = ::fork();
        if (pid_ != 0) return;
        for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
        exec_game(args, ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    }
    ~Child() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The wait status once the child ended within `patience`.
    std::optional<int> wait(Clock::duration patience = kPatience) {
        const auto until = Clock::now() + patience;
        while (!status_ && Clock::now() < until) {
            int st = 0;
            if (::waitpid(pid_, &st, WNOHANG) == pid_) {
                status_ = st;
                break;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return status_;
    }
    void signal(int sig) const { ::kill(pid_, sig); }
    std::string err() const { return slurp(err_); }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    fs::path err_;
};

class GameProcess : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("vimbo_process_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "saves");
        std::ofstream(dir / "settings.ini") << "; no scoreboard here\n";
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir, ec);
    }
    std::vector<std::string> headless(std::vector<std::string> extra) const {
        std::vector<std::string> args = {"--headless", "--settings",
                                         (dir / "settings.ini").string(), "--save-dir",
                                         (dir / "saves").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    bool wait_for_file(const fs::path& p) const {
        const auto until = Clock::now() + kPatience;
        while (Clock::now() < until) {
            std::error_code ec;
            if (fs::exists(p, ec) && fs::file_size(p, ec) > 0) return true;
            std::this_thread::sleep_for(kPoll);
        }
        return false;
    }

    fs::path dir;
};

// Once a screenshot had started SDL's video, SIGTERM and SIGINT only queued
// a quit event that the headless run never read: a CI timeout would hang.
TEST_F(GameProcess, AHeadlessRunStopsOnSigtermAndSigintAfterAScreenshot) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const fs::path shot = dir / ("shot" + std::to_string(sig) + ".png");
        Child game(headless({"--frames", "100000000", "--screenshot", "0:" + shot.string()}), dir);
        ASSERT_TRUE(wait_for_file(shot)) << game.err();
        game.signal(sig);
        const auto status = game.wait();
        ASSERT_TRUE(status.has_value()) << "still running after the signal";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << *status;
    }
}

// A FIFO once blocked the start for ever, and a huge file was read whole.
TEST_F(GameProcess, InputAndSettingsThatAreNoSmallFilesAreRefused) {
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = dir / "huge.txt";
    {
        std::ofstream(huge) << "0 tap 1 1\n";
        fs::resize_file(huge, std::uintmax_t{1} << 32);  // sparse: takes no room
    }
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {headless({"--frames", "5", "--input", fifo.string()}), "input file"},
        {headless({"--frames", "5", "--input", huge.string()}), "input file"},
        {{"--headless", "--frames", "5", "--settings", fifo.string()}, "settings file"},
        {{"--headless", "--frames", "5", "--settings", huge.string()}, "settings file"},
    };
    for (const auto& [args, what] : cases) {
        SCOPED_TRACE(args[args.size() - 1]);
        Child game(args, dir);
        const auto status = game.wait();
        ASSERT_TRUE(status.has_value()) << "blocked";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << *status;
        const std::string err = game.err();
        EXPECT_EQ(line_count(err), 1) << err;
        EXPECT_NE(err.find(what), std::string::npos) << err;
    }
}

// A data folder that could not be used once made the window host exit with 2
// before it showed anything.
TEST_F(GameProcess, TheWindowPlaysOnWithoutSavingWhenTheDataFolderCannotBeUsed) {
    std::ofstream(dir / "a_file") << "x";
    Child game({"--save-dir", (dir / "a_file" / "saves").string(), "--settings",
                (dir / "settings.ini").string()},
               dir, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    EXPECT_FALSE(game.wait(std::chrono::seconds(2)).has_value()) << game.err();
    game.signal(SIGTERM);  // the window's close
    const auto status = game.wait();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    const std::string err = game.err();
    const auto said = err.find("without saving");
    EXPECT_NE(said, std::string::npos) << err;
    EXPECT_EQ(err.find("without saving", said + 1), std::string::npos) << "said once: " << err;
    EXPECT_EQ(slurp(dir / "a_file"), "x");
}

// The game headless under a limit on the size of the files it writes
// (`ulimit -f`), its errors through a pipe, which the limit does not touch.
struct LimitedRun {
    std::optional<int> status;
    std::string err;
};

LimitedRun run_with_file_size_limit(const std::vector<std::string>& args, rlim_t bytes) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);  // as a shell starts it
        ::close(pipe_fds[0]);
        exec_game(args, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    LimitedRun run;
    const auto until = Clock::now() + kPatience;
    char chunk[4096];
    while (Clock::now() < until) {
        pollfd p{pipe_fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(kPoll.count())) <= 0) continue;
        const ssize_t n = ::read(pipe_fds[0], chunk, sizeof chunk);
        if (n <= 0) break;
        run.err.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipe_fds[0]);
    int st = 0;
    if (Clock::now() >= until) ::kill(pid, SIGKILL);
    if (::waitpid(pid, &st, 0) == pid) run.status = st;
    return run;
}

// Under `ulimit -f 0` the first save once ended the game with SIGXFSZ.
TEST_F(GameProcess, AFileSizeLimitFailsTheSaveOnceAndThePlayGoesOn) {
    const std::string old = "[game_stats]\ntotalgames=10\n";
    std::ofstream(dir / "saves" / "stats_115.ini") << old;
    const fs::path script = fs::path(VIMBO_SOURCE_DIR) / "tests/web/scripts/none.txt";
    // A lost run, whose end saves the statistics.
    const LimitedRun run =
        run_with_file_size_limit(headless({"--seed", "7", "--room", "rm_game", "--frames", "240",
                                           "--input", script.string()}),
                                 0);
    ASSERT_TRUE(run.status.has_value()) << run.err;
    EXPECT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0)
        << "status " << *run.status << "\n"
        << run.err;
    const auto said = run.err.find("\"stats_115.ini\" was not written: File too large");
    EXPECT_NE(said, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("\"stats_115.ini\" was not written", said + 1), std::string::npos)
        << "said once: " << run.err;
    EXPECT_EQ(slurp(dir / "saves" / "stats_115.ini"), old);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "saves")) {
        left.push_back(e.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"stats_115.ini"});
}

}  // namespace
