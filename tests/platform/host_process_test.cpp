// The built game as a process: how it answers signals, and what it does with
// files and folders that cannot be used.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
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

// One run of the game in a child process, its output in files.
class Child {
public:
    Child(const std::vector<std::string>& args, const fs::path& dir,
          const std::vector<std::string>& env = {})
        : err_(dir / "stderr.txt") {
        pid_ = ::fork();
        if (pid_ != 0) return;
        for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
        const int null = ::open("/dev/null", O_RDWR);
        const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

}  // namespace
