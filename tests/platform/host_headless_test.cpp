// Runs the built game without a window, as the tools that replay traces do.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind: its exit code and the full text of both output streams.
struct Result {
    int code = -1;
    std::string out, err;
};

// Reads byte for byte. A file that can't be opened gives an empty string, not an error, so a
// missing trace shows up in the checks on its content.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A final newline adds no empty entry: "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Makes one shell word of any argument. Within single quotes only the quote itself is special, so
// it is written as close, escaped quote, reopen: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A folder of its own for every test: saves, settings, scripts, outputs.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running side by side apart, and the test name does
        // the same for tests within one program.
        dir_ = fs::temp_directory_path() /
               ("vimbo_headless_" + std::to_string(getpid()) + "_" + info->name());
        // A failed test leaves its folder behind and process ids are reused, so old files could
        // otherwise mix with new ones.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // No scoreboard: the runs stay off the network.
        std::ofstream(dir_ / "settings.ini") << "; no scoreboard here\n";
        // Each line is a frame number followed by an action, in rising order.
        std::ofstream(dir_ / "script.txt") << "# a few taps over the first screens\n"
                                              "10 tap 240 400\n"
                                              "40 tap 240 600\n"
                                              "70 down 100 700\n"
                                              "75 move 120 690\n"
                                              "80 up\n"
                                              "90 key back down\n"
                                              "91 key back up\n"
                                              "120 tap 240 540\n";
    }
    void TearDown() override {
        std::error_code ec;
        // After a failure the folder stays, with the scripts, traces and captured output of the
        // last run.
        if (!HasFailure()) fs::remove_all(dir_, ec);
    }

    fs::path path(const std::string& name) const { return dir_ / name; }

    // Runs the game with `args`; each run gets a fresh save folder unless
    // the arguments name one.
    Result run(const std::vector<std::string>& args, const std::string& stdin_file = "") {
        // VIMBO_BINARY_DIR is a macro that the build has to define; the program is expected
        // directly in that folder.
        std::string cmd = quoted(std::string(VIMBO_BINARY_DIR) + "/vimbo");
        bool has_save_dir = false;
        for (const auto& a : args) {
            cmd += " " + quoted(a);
            has_save_dir = has_save_dir || a == "--save-dir";
        }
        if (!has_save_dir) {
            // The counter goes up before use, giving saves1, saves2 and so on. Two runs in one
            // test therefore can't see each other's progress, which the comparison of traces
            // depends on.
            const fs::path saves = dir_ / ("saves" + std::to_string(++runs_));
            fs::create_directories(saves);
            cmd += " --save-dir " + quoted(saves.string());
        }
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        // Both files are overwritten by the next run, so they are read into the result before
        // returning. The redirection signs stay outside the quotes because the shell has to act on
        // them.
        cmd += " > " + quoted(out.string()) + " 2> " + quoted(err.string());
        // Without a file the program inherits the standard input of the test itself.
        if (!stdin_file.empty()) cmd += " < " + quoted(stdin_file);
        const int status = std::system(cmd.c_str());
        Result r;
        // The status is the shell's, which passes on the exit code of the program. It is -1 when
        // the shell could not be started or did not exit normally.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    // Puts the common arguments first and the caller's after them. Cases that need other settings,
    // or none, build their list by hand.
    std::vector<std::string> headless(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--settings", path("settings.ini").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    fs::path dir_;
    int runs_ = 0;
};

// Checks only the frame of a trace: it opens with a room event and closes with the globals. The
// assertion on the length comes first because front() and back() need a line to look at.
void expect_trace_shape(const std::string& trace) {
    const auto lines = lines_of(trace);
    ASSERT_GE(lines.size(), 2U) << trace;
    EXPECT_NE(lines.front().find("\"ev\":\"room\""), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("\"ev\":\"globals\""), std::string::npos) << lines.back();
}

TEST_F(Headless, TheSameSeedAndInputGiveTheSameTrace) {
    // The two runs differ only in the name of the trace file and in their save folder.
    const auto args = [&](const std::string& trace) {
        return headless({"--frames", "180", "--seed", "7", "--input", path("script.txt").string(),
                         "--trace", path(trace).string()});
    };
    const Result a = run(args("a.jsonl"));
    ASSERT_EQ(a.code, 0) << a.err;
    const Result b = run(args("b.jsonl"));
    ASSERT_EQ(b.code, 0) << b.err;
    const std::string ta = slurp(path("a.jsonl")), tb = slurp(path("b.jsonl"));
    expect_trace_shape(ta);
    // Compares whole files, so a single differing byte anywhere in the 180 frames fails the test.
    EXPECT_EQ(ta, tb);
}

TEST_F(Headless, ReadsStandardInputAndWritesStandardOutput) {
    const Result files =
        run(headless({"--frames", "120", "--seed", "3", "--input", path("script.txt").string(),
                      "--trace", path("t.jsonl").string()}));
    ASSERT_EQ(files.code, 0) << files.err;
    const Result pipes =
        run(headless({"--frames", "120", "--seed", "3", "--input", "-", "--trace", "-"}),
            path("script.txt").string());
    ASSERT_EQ(pipes.code, 0) << pipes.err;
    expect_trace_shape(pipes.out);
    // Equal text also means that nothing but the trace went to standard output.
    EXPECT_EQ(pipes.out, slurp(path("t.jsonl")));
}

TEST_F(Headless, ABackKeyLetGoInItsOwnFrameStillAsks) {
    // Press and release fall in the same frame, so a key looked at only after both had been
    // applied would seem never to have been pressed.
    std::ofstream(path("quick.txt")) << "60 key back down\n60 key back up\n";
    const Result r =
        run(headless({"--frames", "70", "--room", "rm_menu", "--input", path("quick.txt").string(),
                      "--trace", path("t.jsonl").string()}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(slurp(path("t.jsonl")).find("\"exit_yes\""), std::string::npos);
}

TEST_F(Headless, ARunWithoutTraceOrInputSucceeds) {
    const Result r = run(headless({"--frames", "30"}));
    EXPECT_EQ(r.code, 0) << r.err;
    // With no trace asked for, standard output has to stay empty.
    EXPECT_EQ(r.out, "");
}

TEST_F(Headless, ScreenshotsAreFullPicturesOfTheField) {
    const fs::path early = path("early.png"), late = path("late.png");
    const Result r = run(headless({"--frames", "100", "--seed", "1", "--screenshot",
                                   "0:" + early.string(), "--screenshot", "90:" + late.string()}));
    ASSERT_EQ(r.code, 0) << r.err;
    for (const auto& file : {early, late}) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
        // The loaded picture may have any pixel layout; after conversion each pixel is one 32-bit
        // value that can go into the set. The original is freed before the check, so it does not
        // leak if the conversion fails.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, 480);
        EXPECT_EQ(s->h, 800);
        std::set<Uint32> colours;
        // Two colours are enough to show that a picture isn't blank, so the scan ends after the
        // row that brings the second.
        for (int y = 0; y < s->h && colours.size() < 2; ++y) {
            const auto* row = static_cast<const Uint32*>(
                static_cast<const void*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch));
            for (int x = 0; x < s->w; ++x) colours.insert(row[x]);
        }
        SDL_FreeSurface(s);
        // The picture of frame 0 may be a single colour; only the one from frame 90 has to show
        // something.
        if (file == late) {
            EXPECT_GT(colours.size(), 1U) << file << " is blank";
        }
    }
}

TEST_F(Headless, HelpPrintsUsage) {
    const Result r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
}

TEST_F(Headless, BadInvocationsExitWith2AndOneLine) {
    // The first line is valid and the second has an unknown action, so the script can't be judged
    // by its start.
    std::ofstream(path("bad_script.txt")) << "0 tap 1 2\n1 wiggle 3 4\n";
    fs::create_directories(path("a_folder"));
    // Some cases fail on the arguments alone. Others parse well and fail on what they name: an
    // unknown room, a script that is missing, a folder or malformed, a trace in a folder that
    // doesn't exist, or missing settings.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--headless"},
        {"--headless", "--frames"},
        {"--headless", "--frames", "many"},
        {"--frames", "10"},
        {"--headless", "--frames", "5", "--screenshot", "5:x.png"},
        headless({"--frames", "10", "--room", "rm_nowhere"}),
        headless({"--frames", "10", "--input", path("no_such_script.txt").string()}),
        headless({"--frames", "10", "--input", path("a_folder").string()}),
        headless({"--frames", "10", "--input", path("bad_script.txt").string()}),
        headless({"--frames", "10", "--trace", path("no_such_dir/t.jsonl").string()}),
        {"--headless", "--frames", "10", "--settings", path("no_such_settings.ini").string()},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        const Result r = run(args);
        // The exact code matters: a crash, or a shell that can't find the program, would also be
        // nonzero but not 2.
        EXPECT_EQ(r.code, 2) << joined << "\n" << r.err;
        EXPECT_EQ(lines_of(r.err).size(), 1U) << joined << "\n" << r.err;
    }
}

}  // namespace
