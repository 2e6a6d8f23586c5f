// The saved files on a real disk: damaged files give what can still be read
// with one line on stderr and are kept aside before a commit replaces them,
// commits are atomic and a failed commit leaves the old file alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ini_store.hpp"

namespace vimbo {
namespace {

namespace fs = std::filesystem;

// Messages end in a newline, so this is the number of messages; a last line without one would not
// be counted.
int line_count(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "vimbo-ini-XXXXXX").string();
        // A failed mkdtemp() leaves the path empty, which IniStoreTest::SetUp turns into a failed
        // assertion before a test can use it.
        path_ = ::mkdtemp(tmpl.data()) ? tmpl : "";
    }
    ~TempDir() {
        std::error_code ec;
        // A test may leave the folder read-only, and its entries could not be deleted then. Both
        // calls take an error_code because a destructor must not throw.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs `body` with files limited to `bytes` (and SIGXFSZ ignored, as the
// game does); false when the limit cannot be set.
template <class F>
bool with_file_size_limit(rlim_t bytes, F&& body) {
    rlimit saved{};
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return false;
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user can
    // raise the soft one again afterwards.
    small.rlim_cur = bytes;
    // By default SIGXFSZ ends the process. Ignored, it lets the write that crosses the limit fail
    // with an error, which is what the store has to handle.
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return false;
    // The limit holds for the whole process and every thread in it while `body` runs, so `body`
    // should contain little more than the commits under test.
    body();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    return true;
}

// Runs `body` as an ordinary user, whom a file's mode stops: as ourselves,
// or, when we are root, in a child process as "nobody" that owns `folder`.
// What `body` returns (a report of what went wrong, "" when nothing did).
std::string as_ordinary_user(const std::string& folder, const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    constexpr uid_t kNobody = 65534;
    // The folder is made for its owner alone, so "nobody" could not even enter it. Everything is
    // handed over before the fork, while we still have the right to do so.
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        (void)::lchown(e.path().c_str(), kNobody, kNobody);
    }
    (void)::chown(folder.c_str(), kNobody, kNobody);
    // The child's memory is its own copy, so its findings can come back only through this pipe.
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // The group has to change first: once the user is no longer root, setgid() would be
        // refused.
        std::string report = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0
                                 ? body()
                                 : std::string("cannot become nobody");
        // "ok" is sent for an empty report so that the parent can tell a good run from a child
        // that died before writing. The child then leaves by _exit(), which skips destructors and
        // the test framework's own ending.
        if (report.empty()) report = "ok";
        (void)!::write(out[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string report;
    char chunk[4096];
    // The parent has closed its copy of the write end, so read() gives 0 once the child is gone;
    // with that copy open the loop would wait forever.
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) {
        report.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    // "ok" becomes "", nothing at all becomes a complaint, and other text is passed on as the
    // child wrote it.
    return report == "ok" ? "" : report.empty() ? "the child said nothing" : report;
}

class IniStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tmp.path().empty()); }

    std::string path(const std::string& name) const { return tmp.path() + "/" + name; }
    // The temporary stream is flushed and closed when the statement ends, so the file is complete
    // on return. Binary mode keeps NULs and CR LF as given.
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
    // A missing or unreadable file gives "", the same as an empty one; tests that care about the
    // difference also look at entries().
    std::string contents(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream all;
        if (in) all << in.rdbuf();
        return all.str();
    }
    // Names starting with a dot are included, so a forgotten temporary file shows up. The folder
    // is listed in no fixed order, hence the sort.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(tmp.path())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir tmp;
    std::ostringstream err;
};

TEST_F(IniStoreTest, MissingFileOpensEmptyWithoutComplaint) {
    SimpleIniStore store(tmp.path(), err);
    EXPECT_FALSE(store.exists("vimbo_data_115.ini"));
    auto f = store.open("vimbo_data_115.ini");
    EXPECT_FALSE(f->has_key("scores", "hiscore"));
    // The fallback 7 comes back because the key is missing; it is not stored, as the empty folder
    // below proves.
    EXPECT_EQ(f->read_number("scores", "hiscore", 7), 7);
    EXPECT_EQ(f->read_text("player", "playername", "000"), "000");
    EXPECT_TRUE(f->close());
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(entries().empty()) << "a file without writes must not be created";
}

TEST_F(IniStoreTest, CreatesItsMissingFolder) {
    // Two levels are missing, so creating only the last one would not be enough.
    const std::string folder = tmp.path() + "/a/b";
    SimpleIniStore store(folder, err);
    auto f = store.open("stats_115.ini");
    f->write_number("game_stats", "totalgames", 1);
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(fs::is_regular_file(folder + "/stats_115.ini"));
    EXPECT_EQ(err.str(), "");
}

// A whole save: a name, a record of 50, a passed course and three mini-game records.
const std::vector<std::pair<std::string, std::string>> kWholeSave = {
    {"player/playername", "ABCDE1"}, {"scores/hiscore", "50"}, {"tutorial/tuto_a", "1"},
    {"minigames/hibasket", "7"},     {"minigames/hiabc", "8"}, {"minigames/hiwestern", "9"},
};

std::string whole_save_with(const std::string& damage_after_record, const std::string& tail) {
    return "[player]\nplayername=ABCDE1\n[scores]\nhiscore=50\n" + damage_after_record +
           "[tutorial]\ntuto_a=1\n[minigames]\nhibasket=7\nhiabc=8\nhiwestern=9\n" + tail;
}

struct BadFile {
    const char* label;
    std::string content;
    const char* problem;            // part of the one stderr line
    // Empty for most kinds of damage: only the broken line itself may be lost, not its neighbours.
    std::vector<std::string> lost;  // section/key of the save that cannot be read
};

// Expects "section/key" with a slash in it. "<missing>" is a fallback that no value in the save
// equals, so an absent key cannot pass for a stored one.
std::string value_of(const IniFile& f, const std::string& section_key) {
    const auto slash = section_key.find('/');
    return f.read_text(section_key.substr(0, slash), section_key.substr(slash + 1), "<missing>");
}

// One bad line once made the whole file read as empty, and the next write
// kept only its own key: a whole save became "[scores] hiscore=3".
TEST_F(IniStoreTest, DamagedFilesKeepEveryKeyThatCanBeReadAndAreKeptAsideBeforeACommit) {
    // One comment line that grows until it alone is longer than kIniMaxBytes. The whole save
    // stands in front of it, so every key of the save must still be read from a file over the
    // limit.
    std::string padding = ";";
    while (padding.size() <= kIniMaxBytes) padding += "0123456789";
    // The NUL case gives its length, 7, because a plain literal would end at the NUL. In the last
    // case the section header never closes, so tuto_a has no section of its own to be found in; it
    // is the one key that may be lost.
    const std::vector<BadFile> cases = {
        {"a line without =",
         whole_save_with("this is not a key\n", ""),
         "cannot be parsed as INI (line 5)",
         {}},
        {"one Latin-1 byte",
         whole_save_with("city=M\xfcnchen\n", ""),
         "not UTF-8 text (line 5)",
         {}},
        {"larger than 64 KiB",
         whole_save_with("", padding + "\nlost=1\n"),
         "larger than 64 KiB",
         {}},
        {"NUL bytes", whole_save_with(std::string("x=1\0\x01\x02\n", 7), ""), "NUL", {}},
        {"empty key", whole_save_with("=5\n", ""), "cannot be parsed as INI (line 5)", {}},
        {"truncated utf-8",
         whole_save_with("", "[extra]\nname=\xc3"),
         "not UTF-8 text (line 12)",
         {}},
        {"unclosed section",
         "[player]\nplayername=ABCDE1\n[scores]\nhiscore=50\n[tutorial\ntuto_a=1\n"
         "[minigames]\nhibasket=7\nhiabc=8\nhiwestern=9\n",
         "cannot be parsed as INI (line 5)",
         {"tutorial/tuto_a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts each case in an empty folder; a copy left by the case before would push the next
        // one to another name than ".damaged".
        fs::remove_all(tmp.path());
        fs::create_directory(tmp.path());
        err.str("");
        put("vimbo_data_115.ini", c.content);
        SimpleIniStore store(tmp.path(), err);
        EXPECT_TRUE(store.exists("vimbo_data_115.ini"));
        for (int open = 0; open < 3; ++open) {  // the loaders open it more than once
            auto f = store.open("vimbo_data_115.ini");
            for (const auto& [key, value] : kWholeSave) {
                const bool lost = std::find(c.lost.begin(), c.lost.end(), key) != c.lost.end();
                EXPECT_EQ(value_of(*f, key), lost ? "<missing>" : value) << key;
            }
        }
        // Four stores of knowledge would be wrong here: three opens of the same damage must give
        // one message, not three.
        EXPECT_EQ(line_count(err.str()), 1) << err.str();
        EXPECT_NE(err.str().find("vimbo_data_115.ini"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.problem), std::string::npos) << err.str();

        auto f = store.open("vimbo_data_115.ini");
        f->write_number("scores", "hiscore", 3);
        EXPECT_TRUE(f->close());
        // The second line tells of the copy. It comes with the commit and not with the opens,
        // since only a commit replaces the damaged file.
        EXPECT_EQ(line_count(err.str()), 2) << err.str();
        EXPECT_NE(err.str().find("kept as \"vimbo_data_115.ini.damaged\""), std::string::npos)
            << err.str();
        // The copy is the file as it was, byte for byte, including the bytes that could not be
        // read.
        EXPECT_EQ(contents("vimbo_data_115.ini.damaged"), c.content);

        auto again = store.open("vimbo_data_115.ini");
        for (const auto& [key, value] : kWholeSave) {
            const bool lost = std::find(c.lost.begin(), c.lost.end(), key) != c.lost.end();
            // The new record wins over the saved 50. A key lost to the damage stays lost in the
            // rewritten file, and every other key has been carried over.
            const std::string want = key == "scores/hiscore" ? "3" : lost ? "<missing>" : value;
            EXPECT_EQ(value_of(*again, key), want) << key;
        }
        EXPECT_EQ(line_count(err.str()), 2) << "the rewritten file reads cleanly: " << err.str();
    }
}

TEST_F(IniStoreTest, EveryDamagedVersionIsKeptAndNoneIsOverwritten) {
    SimpleIniStore store(tmp.path(), err);
    for (int round = 1; round <= 3; ++round) {
        // Damages the file again behind the back of the same store, with other content each round.
        put("stats_115.ini", "[game_stats]\ntotalgames=" + std::to_string(round) + "\nbroken\n");
        auto f = store.open("stats_115.ini");
        // Reading the new round number proves that open() looks at the disk again and does not
        // answer from the text it committed last.
        EXPECT_EQ(f->read_number("game_stats", "totalgames", 0), round);
        f->write_number("game_stats", "totalpoints", 1);
        EXPECT_TRUE(f->close());
    }
    EXPECT_EQ(contents("stats_115.ini.damaged"), "[game_stats]\ntotalgames=1\nbroken\n");
    EXPECT_EQ(contents("stats_115.ini.damaged-2"), "[game_stats]\ntotalgames=2\nbroken\n");
    EXPECT_EQ(contents("stats_115.ini.damaged-3"), "[game_stats]\ntotalgames=3\nbroken\n");
    // Two lines in each of three rounds: one for the damage, one for the copy.
    EXPECT_EQ(line_count(err.str()), 6) << err.str();
}

TEST_F(IniStoreTest, WithCommitsInTheBackgroundTheDamagedFileIsKeptToo) {
    const std::string damaged = whole_save_with("broken line\n", "");
    put("vimbo_data_115.ini", damaged);
    {
        SimpleIniStore store(tmp.path(), err, Commits::in_background);
        auto f = store.open("vimbo_data_115.ini");
        f->write_number("scores", "hiscore", 3);
        EXPECT_TRUE(f->close());
        // Asked before flush(), when the file may not be on disk yet: the answer already has the
        // keys saved from the damaged text.
        EXPECT_EQ(store.open("vimbo_data_115.ini")->read_text("player", "playername", ""),
                  "ABCDE1");
        EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(contents("vimbo_data_115.ini.damaged"), damaged);
    SimpleIniStore again(tmp.path(), err);
    auto f = again.open("vimbo_data_115.ini");
    EXPECT_EQ(f->read_number("scores", "hiscore", 0), 3);
    EXPECT_EQ(f->read_number("minigames", "hiwestern", 0), 9);
    // The damage and the copy, both said by the first store. The second store reads the rewritten
    // file and adds nothing.
    EXPECT_EQ(line_count(err.str()), 2) << err.str();
}

// A kill in the middle of a commit leaves its temporary file; a later start
// clears such files away once they are old, and nothing else: not files of
// other programs shaped like temporary files, nor another user's.
TEST_F(IniStoreTest, OnlyOurOwnOldTemporaryFilesAreRemovedAtStart) {
    const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // The time is set after the content is written, because writing would make the file new again.
    const auto put_old = [&](const std::string& name, const std::string& content) {
        put(name, content);
        fs::last_write_time(path(name), an_hour_ago);
    };
    // This and the next are the two that must go: a leading dot, ".vimbo-commit-", six characters,
    // and old enough. Each file after them misses at least one of these, or has the wrong owner.
    put_old(".vimbo_data_115.ini.vimbo-commit-a1B2c3", "[scores]\nhiscore=");
    put_old(".stats_115.ini.vimbo-commit-XyZ123", "");
    put(".stats_115.ini.vimbo-commit-Fresh1", "[game_stats]\n");  // a commit may be running
    put_old(".notes.txt.tmp.abc123", "another program's");
    put_old(".hidden.tmp.toolongname", "mine");
    put_old("notes.tmp.abcdef", "mine");
    put("vimbo_data_115.ini", "[scores]\nhiscore=5\n");
    std::vector<std::string> kept = {".hidden.tmp.toolongname", ".notes.txt.tmp.abc123",
                                     ".stats_115.ini.vimbo-commit-Fresh1", "notes.tmp.abcdef",
                                     "vimbo_data_115.ini"};
    // Only root can give a file to another user. Its name and age match in full, "nobody" being
    // six characters long, so the owner alone keeps it from being removed.
    if (::geteuid() == 0) {
        put_old(".other.ini.vimbo-commit-nobody", "another user's");
        ASSERT_EQ(::chown(path(".other.ini.vimbo-commit-nobody").c_str(), 65534, 65534), 0);
        // entries() is sorted, and ".other" belongs between ".notes" and ".stats", which is index
        // 2.
        kept.insert(kept.begin() + 2, ".other.ini.vimbo-commit-nobody");
    }
    // The clearing happens in the constructor; no file has to be opened first.
    SimpleIniStore store(tmp.path(), err);
    EXPECT_EQ(entries(), kept);
    EXPECT_EQ(line_count(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("removed 2 unfinished saves"), std::string::npos) << err.str();
}

TEST_F(IniStoreTest, AByteOrderMarkAndCrLfLinesAreFine) {
    // The three bytes of the mark stand right before the first section header, so a parser that
    // kept them would miss [game_stats], and a CR left on the value would make "4" no number.
    put("stats_115.ini", "\xEF\xBB\xBF[game_stats]\r\ntotalgames=4\r\n; a comment\r\n");
    SimpleIniStore store(tmp.path(), err);
    EXPECT_EQ(store.open("stats_115.ini")->read_number("game_stats", "totalgames", 0), 4);
    EXPECT_EQ(err.str(), "");
}

TEST_F(IniStoreTest, SomethingOtherThanAFileInItsPlaceOpensEmptyAndCannotBeCommitted) {
    // A folder, and a FIFO that would hang a plain blocking open() forever.
    fs::create_directory(path("vimbo_data_115.ini"));
    ASSERT_EQ(::mkfifo(path("stats_115.ini").c_str(), 0600), 0);
    SimpleIniStore store(tmp.path(), err);
    for (const char* name : {"vimbo_data_115.ini", "stats_115.ini"}) {
        SCOPED_TRACE(name);
        err.str("");
        // exists() answers for regular files only, so a folder or a FIFO under that name counts as
        // absent, yet open() still reports it.
        EXPECT_FALSE(store.exists(name));
        auto f = store.open(name);
        EXPECT_EQ(f->read_number("scores", "hiscore", 3), 3);
        EXPECT_EQ(line_count(err.str()), 1) << err.str();
        EXPECT_NE(err.str().find("cannot be read"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(name), std::string::npos) << err.str();
    }
    err.str("");
    auto f = store.open("vimbo_data_115.ini");
    f->write_number("scores", "hiscore", 3);
    // The folder cannot be replaced by the finished file, so the commit fails at its last step,
    // when the temporary file has already been made.
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(fs::is_directory(path("vimbo_data_115.ini")));
    EXPECT_NE(err.str().find("was not written"), std::string::npos) << err.str();
    EXPECT_EQ(entries(), (std::vector<std::string>{"stats_115.ini", "vimbo_data_115.ini"}))
        << "the temporary file must be removed";
}

TEST_F(IniStoreTest, NumbersRoundTripExactlyAndWholeOnesHaveNoDecimals) {
    // A null text means that only the value is compared and its spelling is left open. 4.9e-324 is
    // the smallest double above zero, and 1.0 / 3 needs all its digits to come back the same.
    const std::vector<std::pair<double, const char*>> values = {
        {15, "15"},
        {-3, "-3"},
        {0, "0"},
        {-0.0, "0"},
        {1e15, nullptr},
        {0.1, nullptr},
        {1.0 / 3, nullptr},
        {-2.5e-7, nullptr},
        {1e300, nullptr},
        {4.9e-324, nullptr},
        {123456789012.5, "123456789012.5"},
    };
    SimpleIniStore store(tmp.path(), err);
    {
        auto f = store.open("n.ini");
        for (std::size_t i = 0; i < values.size(); ++i) {
            f->write_number("n", "k" + std::to_string(i), values[i].first);
        }
        ASSERT_TRUE(f->close());
    }
    const std::string text = contents("n.ini");
    auto f = store.open("n.ini");
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].first);
        const std::string key = "k" + std::to_string(i);
        // Compared exactly, not nearly. The fallback -99 is none of the values, so a key that was
        // not written cannot pass.
        EXPECT_EQ(f->read_number("n", key, -99), values[i].first);
        if (values[i].second) {
            // The text must run from key to line end, so "k0=15.000" would not pass for 15.
            EXPECT_NE(text.find(key + "=" + values[i].second + "\n"), std::string::npos) << text;
        }
    }
    EXPECT_EQ(err.str(), "");
}

TEST_F(IniStoreTest, StoredTextThatIsNotANumberGivesTheFallbackWithOneLine) {
    put("stats_115.ini",
        "[game_stats]\ntotalgames=12abc\ntotalpoints=\nx=nan\ny=inf\nz=1e999\nw=abc\n"
        "good=  42  \n");
    SimpleIniStore store(tmp.path(), err);
    auto f = store.open("stats_115.ini");
    EXPECT_EQ(f->read_number("game_stats", "good", 0), 42);
    EXPECT_EQ(err.str(), "");
    // Letters after digits, nothing at all, nan, inf and a number too large for a double each
    // count as no number, while the blanks around 42 above are accepted.
    for (const char* key : {"totalgames", "totalpoints", "x", "y", "z", "w"}) {
        SCOPED_TRACE(key);
        err.str("");
        EXPECT_EQ(f->read_number("game_stats", key, 5), 5);
        EXPECT_EQ(line_count(err.str()), 1) << err.str();
        EXPECT_NE(err.str().find("stats_115.ini"), std::string::npos) << err.str();
        // The "] " in front ties the match to the whole key; without it a key like x could be
        // found inside another word.
        EXPECT_NE(err.str().find(std::string("] ") + key + " is not a number"), std::string::npos)
            << err.str();
    }
}

TEST_F(IniStoreTest, TextRoundTripsAndLineBreaksCannotBreakTheFile) {
    SimpleIniStore store(tmp.path(), err);
    {
        auto f = store.open("vimbo_data_115.ini");
        f->write_text("player", "playername", "ABCDE1");
        // The literal is split because a hex escape takes every hex digit that follows: the a of
        // "and" would be read as part of \x91.
        f->write_text("player", "utf8",
                      "\xC3\x91"
                      "and\xC3\xBA");
        // Written as it is, this would close the value and open a [scores] section with a record
        // of 999. The line breaks turn into blanks instead, and one message says so.
        f->write_text("player", "sneaky", "X\n[scores]\nhiscore=999");
        ASSERT_TRUE(f->close());
    }
    EXPECT_EQ(line_count(err.str()), 1) << err.str();
    auto f = store.open("vimbo_data_115.ini");
    EXPECT_EQ(f->read_text("player", "playername", "000"), "ABCDE1");
    EXPECT_EQ(f->read_text("player", "utf8", ""),
              "\xC3\x91"
              "and\xC3\xBA");
    EXPECT_EQ(f->read_text("player", "sneaky", ""), "X [scores] hiscore=999");
    EXPECT_FALSE(f->has_key("scores", "hiscore"));
}

TEST_F(IniStoreTest, WritesReachTheDiskOnCloseOrDestructionKeepingTheRest) {
    put("stats_115.ini", "; our statistics\n[game_stats]\ntotalgames=4\n[mini_stats]\nx=1\n");
    SimpleIniStore store(tmp.path(), err);
    {
        auto f = store.open("stats_115.ini");
        f->write_number("game_stats", "totalgames", 5);
        // The write is visible through the same open file at once, while the disk still has 4.
        EXPECT_EQ(f->read_number("game_stats", "totalgames", 0), 5) << "reads see the writes";
        EXPECT_NE(contents("stats_115.ini").find("totalgames=4"), std::string::npos)
            << "nothing is written before close";
        EXPECT_TRUE(f->close());
        EXPECT_TRUE(f->close()) << "a second close is harmless";
    }
    {
        auto f = store.open("stats_115.ini");
        // A different section from the one changed before, so the final reads show that each
        // commit carried over what earlier ones had stored.
        f->write_number("death_stats", "counter_cat", 2);
    }  // no close(): the destructor commits
    auto f = store.open("stats_115.ini");
    EXPECT_EQ(f->read_number("game_stats", "totalgames", 0), 5);
    EXPECT_EQ(f->read_number("mini_stats", "x", 0), 1);
    EXPECT_EQ(f->read_number("death_stats", "counter_cat", 0), 2);
    // Comments in the file have to survive two commits, not only the keys.
    EXPECT_NE(contents("stats_115.ini").find("; our statistics"), std::string::npos);
    EXPECT_EQ(entries(), std::vector<std::string>{"stats_115.ini"}) << "no temporary file left";
    EXPECT_EQ(err.str(), "");
}

// A commit that runs out of room (here: a file-size limit, which stops root
// too) fails as a whole: the old file stays byte for byte.
TEST_F(IniStoreTest, ACommitThatCannotBeWrittenLeavesTheOldFile) {
    const std::string old = "[scores]\nhiscore=15\n";
    put("vimbo_data_115.ini", old);
    SimpleIniStore store(tmp.path(), err);
    auto f = store.open("vimbo_data_115.ini");
    // Two hundred characters take the new file well past the limit of 64 bytes, while the old one,
    // at 20 bytes, would fit.
    f->write_text("player", "playername", std::string(200, 'A'));

    // Starts as true, so the check below can pass only if close() really ran and said false.
    bool ok = true;
    ASSERT_TRUE(with_file_size_limit(64, [&] { ok = f->close(); }));

    EXPECT_FALSE(ok);
    EXPECT_EQ(line_count(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("vimbo_data_115.ini"), std::string::npos) << err.str();
    EXPECT_EQ(contents("vimbo_data_115.ini"), old);
    // The half-written temporary file must be gone as well as the old file intact.
    EXPECT_EQ(entries(), std::vector<std::string>{"vimbo_data_115.ini"});
}

// A file the game may not open once loaded as the defaults and was written
// over at the first save, with no copy kept.
TEST_F(IniStoreTest, AFileThatCannotBeReadIsNeverWrittenOverAndSaidOnce) {
    const std::string old = "[scores]\nhiscore=15\n";
    put("vimbo_data_115.ini", old);
    ASSERT_EQ(::chmod(path("vimbo_data_115.ini").c_str(), 0), 0);
    for (const Commits commits : {Commits::at_close, Commits::in_background}) {
        SCOPED_TRACE(commits == Commits::at_close ? "at close" : "in the background");
        // The body may run in a child process, where a failed EXPECT would be lost. It therefore
        // collects its complaints in a string, and as_ordinary_user() brings them back.
        const std::string report = as_ordinary_user(tmp.path(), [&] {
            std::ostringstream said;
            std::string wrong;
            {
                SimpleIniStore store(tmp.path(), said, commits);
                for (int round = 0; round < 3; ++round) {
                    auto f = store.open("vimbo_data_115.ini");
                    // The file says 15, so any value other than the fallback 0 means it was read
                    // after all.
                    if (f->read_number("scores", "hiscore", 0) != 0) wrong += "read a value; ";
                    f->write_number("scores", "hiscore", 99);
                    // With a writer thread close() may only hand the text over, so its result
                    // tells about the disk only when commits happen at close.
                    if (f->close() && commits == Commits::at_close) wrong += "close() worked; ";
                }
            }
            // Taken after the store is gone, when a background writer has finished and can add no
            // more lines.
            const std::string text = said.str();
            // Three rounds, yet two lines: one about reading and one about writing, neither
            // repeated.
            if (line_count(text) != 2) wrong += "said: " + text;
            if (text.find("cannot be read (Permission denied); using the defaults, and it is "
                          "not saved while it cannot be read") == std::string::npos ||
                text.find("was not written: it exists but cannot be read") == std::string::npos) {
                wrong += "said: " + text;
            }
            return wrong;
        });
        EXPECT_EQ(report, "");
        EXPECT_EQ(contents("vimbo_data_115.ini"), old);
        EXPECT_EQ(entries(), std::vector<std::string>{"vimbo_data_115.ini"});
    }
}

// On a full disk every failed save of a damaged file kept another copy of
// it (83 in one run; at 100 the file was never saved again).
TEST_F(IniStoreTest, ADamagedFileIsKeptOnceWhileItStaysTheSame) {
    const std::string damaged = whole_save_with("broken line\n", "");
    put("vimbo_data_115.ini", damaged);
    SimpleIniStore store(tmp.path(), err);
    // The damaged text is itself longer than 64 bytes, so the copy expected below cannot come from
    // writing those bytes out again under this limit.
    ASSERT_TRUE(with_file_size_limit(64, [&] {
        for (int round = 0; round < 3; ++round) {
            auto f = store.open("vimbo_data_115.ini");
            // The value differs in each round while the file on disk does not; a new copy depends
            // on the file, not on what is being saved.
            f->write_number("scores", "hiscore", 60 + round);
            EXPECT_FALSE(f->close());
        }
    }));
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"vimbo_data_115.ini", "vimbo_data_115.ini.damaged"}));
    EXPECT_EQ(contents("vimbo_data_115.ini"), damaged);
    EXPECT_EQ(contents("vimbo_data_115.ini.damaged"), damaged);
    // The damage, the copy, and the failed write: each said once.
    EXPECT_EQ(line_count(err.str()), 3) << err.str();
    // Once the disk takes it, the save is written; the copy stays as it was.
    auto f = store.open("vimbo_data_115.ini");
    f->write_number("scores", "hiscore", 70);
    EXPECT_TRUE(f->close());
    // The same store that failed three times saves again as soon as there is room; earlier
    // failures do not block the file.
    EXPECT_EQ(store.open("vimbo_data_115.ini")->read_number("scores", "hiscore", 0), 70);
    EXPECT_EQ(contents("vimbo_data_115.ini.damaged"), damaged);
}

TEST_F(IniStoreTest, AReadOnlyFolderLeavesTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root, where a read-only folder does not stop writes; "
                        "the file-size-limit and missing-folder cases cover failed commits";
    }
    const std::string old = "[scores]\nhiscore=15\n";
    put("vimbo_data_115.ini", old);
    SimpleIniStore store(tmp.path(), err);
    auto f = store.open("vimbo_data_115.ini");
    f->write_number("scores", "hiscore", 16);
    // Done after open(), so that only the commit meets the read-only folder. It is made writable
    // again right after close(), before anything is checked.
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0555), 0);
    EXPECT_FALSE(f->close());
    ::chmod(tmp.path().c_str(), 0755);
    EXPECT_EQ(line_count(err.str()), 1) << err.str();
    EXPECT_EQ(contents("vimbo_data_115.ini"), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"vimbo_data_115.ini"});
}

TEST_F(IniStoreTest, AFolderThatCannotExistSaysSoAndNeverSaves) {
    put("plainfile", "x");
    // A plain file stands where a parent folder would have to be, so the folder cannot be made,
    // and this holds for root as well.
    SimpleIniStore store(path("plainfile") + "/saves", err);
    EXPECT_EQ(line_count(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("save folder"), std::string::npos) << err.str();
    // Clears the constructor's line, so the count further down is for the failed commit alone.
    err.str("");
    EXPECT_FALSE(store.exists("vimbo_data_115.ini"));
    auto f = store.open("vimbo_data_115.ini");
    EXPECT_EQ(f->read_number("scores", "hiscore", 0), 0);
    f->write_number("scores", "hiscore", 1);
    EXPECT_FALSE(f->close());
    EXPECT_EQ(line_count(err.str()), 1) << err.str();
    EXPECT_EQ(contents("plainfile"), "x");
}

TEST_F(IniStoreTest, NamesThatCouldLeaveTheFolderAreRefused) {
    fs::create_directory(path("saves"));
    // Lies one level above the store and holds a real record: if "../escape.ini" were followed,
    // the read would give 5 and the commit would put 99 there.
    put("escape.ini", "[scores]\nhiscore=5\n");
    SimpleIniStore store(path("saves"), err);
    // The rule goes by the text of the name: "a..b.ini" would stay inside the folder but is
    // refused for its two dots, and a backslash counts like a slash.
    for (const char* name : {"../escape.ini", "sub/x.ini", "sub\\x.ini", "..", "a..b.ini", ""}) {
        SCOPED_TRACE(name);
        err.str("");
        EXPECT_FALSE(store.exists(name));
        EXPECT_EQ(line_count(err.str()), 1) << err.str();
        auto f = store.open(name);
        EXPECT_EQ(f->read_number("scores", "hiscore", 0), 0);
        f->write_number("scores", "hiscore", 99);
        EXPECT_FALSE(f->close());
        EXPECT_NE(err.str().find("refused"), std::string::npos) << err.str();
    }
    EXPECT_EQ(contents("escape.ini"), "[scores]\nhiscore=5\n");
    EXPECT_TRUE(fs::is_empty(path("saves")));
}

// A process killed in the middle of its commits leaves one whole version of
// the file, never a mix or a truncated one.
TEST_F(IniStoreTest, AKillDuringCommitsLeavesAWholeFile) {
    // The pads differ in every character, so a file made of parts of both versions cannot equal
    // either one.
    const std::string pad1(8000, '1');
    const std::string pad2(8000, '2');
    // Version 1 goes with pad1 and version 2 with pad2, so the number and the pad must also agree
    // with each other.
    const auto commit = [&](SimpleIniStore& store, int n) {
        auto f = store.open("vimbo_data_115.ini");
        f->write_number("scores", "hiscore", n);
        f->write_text("pad", "pad", n == 1 ? pad1 : pad2);
        return f->close();
    };
    std::string version[3];
    {
        SimpleIniStore store(tmp.path(), err);
        // Version 2 first and 1 last: the disk then holds 1 when the first child starts, and the
        // child's first commit, 2 - 0 % 2 = 2, already changes the file.
        ASSERT_TRUE(commit(store, 2));
        version[2] = contents("vimbo_data_115.ini");
        ASSERT_TRUE(commit(store, 1));
        version[1] = contents("vimbo_data_115.ini");
    }
    // The pause before the kill grows from 1 ms to 14.5 ms (1000 + 1500 * 9 microseconds), so the
    // kills fall at different points of the commits.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::ostringstream quiet;
            SimpleIniStore store(tmp.path(), quiet);
            // Has no end on purpose: the child must not return into the test, and only the SIGKILL
            // from the parent stops it.
            for (int i = 0;; ++i) commit(store, 2 - i % 2);
        }
        ::usleep(static_cast<useconds_t>(1000 + 1500 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Read after waitpid(), when the child is certainly gone and can no longer replace the
        // file.
        const std::string now = contents("vimbo_data_115.ini");
        EXPECT_TRUE(now == version[1] || now == version[2]) << now.substr(0, 40);
    }
}

// ---------------------------------------------------------------- background commits
// The hosts commit on a writer thread. What the game sees must not change:
// a file reads back what was closed, and every file on disk is one whole
// version, the versions of one file landing in the order of the closes.

// What the store writes for version n of a file holding a record and a pad.
std::string numbered(int n, const std::string& pad) {
    // Lets a store of its own write the expected text in a side folder, so no test has to know the
    // exact layout. The keys are written in the same order as in the tests, record first and pad
    // second.
    TempDir side;
    std::ostringstream quiet;
    SimpleIniStore store(side.path(), quiet);
    auto f = store.open("x.ini");
    f->write_number("scores", "hiscore", n);
    f->write_text("pad", "pad", pad);
    f->close();
    std::ifstream in(side.path() + "/x.ini", std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The version of a whole file of ours, or -1 for anything else (a mix, a
// cut, a stray).
int whole_version(const std::string& text, const std::string& pad) {
    const auto at = text.find("hiscore=");
    if (at == std::string::npos) return -1;
    // "hiscore=" is 8 characters long, and atoi() stops at the end of the line.
    const int n = std::atoi(text.c_str() + at + 8);
    // The number only says which version to compare with: a text with hiscore=12 and a cut pad
    // differs from numbered(12, pad) and gives -1.
    return text == numbered(n, pad) ? n : -1;
}

TEST_F(IniStoreTest, InTheBackgroundReadsSeeWhatWasClosedAndTheEndWaitsForTheDisk) {
    put("stats_115.ini", "; our statistics\n[game_stats]\ntotalgames=4\n");
    {
        SimpleIniStore store(tmp.path(), err, Commits::in_background);
        for (int n = 5; n <= 50; ++n) {
            auto f = store.open("stats_115.ini");
            // The first round reads the 4 from the disk, the later ones what the round before
            // closed, whether or not the writer has got to it.
            EXPECT_EQ(f->read_number("game_stats", "totalgames", 0), n - 1) << "the last close";
            f->write_number("game_stats", "totalgames", n);
            EXPECT_TRUE(f->close());
        }
        auto fresh = store.open("vimbo_data_115.ini");
        fresh->write_number("scores", "hiscore", 7);
        fresh->close();
        EXPECT_TRUE(store.exists("vimbo_data_115.ini")) << "closed, even if not on disk yet";
        EXPECT_EQ(store.open("vimbo_data_115.ini")->read_number("scores", "hiscore", 0), 7);
    }  // the end of the store waits for the writer
    // A new store knows nothing of the earlier closes, so what it reads must have come from the
    // disk.
    SimpleIniStore after(tmp.path(), err);
    EXPECT_EQ(after.open("stats_115.ini")->read_number("game_stats", "totalgames", 0), 50);
    EXPECT_EQ(after.open("vimbo_data_115.ini")->read_number("scores", "hiscore", 0), 7);
    EXPECT_NE(contents("stats_115.ini").find("; our statistics"), std::string::npos);
    EXPECT_EQ(entries(), (std::vector<std::string>{"stats_115.ini", "vimbo_data_115.ini"}))
        << "no temporary file left";
    EXPECT_EQ(err.str(), "");
}

TEST_F(IniStoreTest, InTheBackgroundAFailedWriteIsSaidOnceAndLeavesTheOldFile) {
    const std::string old = "[scores]\nhiscore=15\n";
    put("vimbo_data_115.ini", old);
    SimpleIniStore store(tmp.path(), err, Commits::in_background);
    ASSERT_TRUE(store.flush());
    // Moving the folder away makes the write fail for every user, where taking away write
    // permission would not stop root.
    fs::rename(tmp.path(), tmp.path() + "-moved");
    auto f = store.open("vimbo_data_115.ini");
    f->write_number("scores", "hiscore", 16);
    EXPECT_TRUE(f->close()) << "handed to the writer";
    // flush() is where a background failure comes out, since close() had returned before the
    // writer tried.
    EXPECT_FALSE(store.flush());
    // Moved back before the checks, which read through the old path, and so that TempDir can
    // remove it.
    fs::rename(tmp.path() + "-moved", tmp.path());
    EXPECT_EQ(line_count(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("vimbo_data_115.ini"), std::string::npos) << err.str();
    EXPECT_EQ(contents("vimbo_data_115.ini"), old);
    // The earlier flush() has already reported the failure, and nothing new is waiting.
    EXPECT_TRUE(store.flush()) << "said once";
}

// A reader watching the disk during a burst of closes sees only whole files,
// and their versions never go back.
TEST_F(IniStoreTest, InTheBackgroundWritesToOneFileLandInOrder) {
    const std::string pad(4000, 'p');
    constexpr int kCloses = 300;
    std::atomic<bool> writing{true};
    // Needs no lock: only the watcher touches it until join(), and only this thread afterwards.
    std::vector<int> seen;
    std::thread watcher([&] {
        while (writing) {
            const std::string now = contents("vimbo_data_115.ini");
            // Before the first commit lands there is no file and contents() gives "", which is not
            // a broken version and is skipped.
            if (!now.empty()) seen.push_back(whole_version(now, pad));
        }
    });
    {
        std::ostringstream quiet;
        SimpleIniStore store(tmp.path(), quiet, Commits::in_background);
        for (int n = 1; n <= kCloses; ++n) {
            auto f = store.open("vimbo_data_115.ini");
            f->write_number("scores", "hiscore", n);
            f->write_text("pad", "pad", pad);
            f->close();
        }
    }
    // The store has ended by now and waited for its writer, so the watcher was looking during all
    // of the commits.
    writing = false;
    watcher.join();
    // Adds the final state, so `seen` is not empty even if the watcher caught nothing, and front()
    // and back() are valid.
    seen.push_back(whole_version(contents("vimbo_data_115.ini"), pad));
    EXPECT_EQ(seen.back(), kCloses) << "the last close is the file at the end";
    // The watcher may miss versions, so only the order is checked. A -1 after a whole version
    // breaks the sorting, and a -1 at the very start is caught by the next line.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "never back, never broken (-1)";
    EXPECT_GE(seen.front(), 1);
}

// A process killed during a burst of closes to two files leaves each of them
// whole: one version of its own, never a mix, a cut or a missing file.
TEST_F(IniStoreTest, InTheBackgroundAKillDuringABurstLeavesEveryFileWhole) {
    const std::string pad1(6000, 'a');
    const std::string pad2(9000, 'b');
    {
        // Puts version 0 of both files on disk, committed as each f goes out of scope. The store
        // ends before the first fork, so no writer thread of the parent is running when its memory
        // is copied.
        SimpleIniStore store(tmp.path(), err, Commits::in_background);
        for (const auto& [file, pad] :
             {std::pair{"vimbo_data_115.ini", pad1}, std::pair{"stats_115.ini", pad2}}) {
            auto f = store.open(file);
            f->write_number("scores", "hiscore", 0);
            f->write_text("pad", "pad", pad);
        }
    }
    int last[2] = {0, 0};
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::ostringstream quiet;
            SimpleIniStore store(tmp.path(), quiet, Commits::in_background);
            // Go on from the newest version either file holds: the writer may
            // have put a newer text of one file on disk than of the other.
            int n = 0;
            for (const char* file : {"vimbo_data_115.ini", "stats_115.ini"}) {
                auto f = store.open(file);
                n = std::max(n, static_cast<int>(f->read_number("scores", "hiscore", 0)));
            }
            for (;;) {
                ++n;
                // Both files get the same n, but as two separate commits, so after a kill they may
                // differ by some versions; the test asks only that each is whole.
                for (const auto& [file, pad] :
                     {std::pair{"vimbo_data_115.ini", pad1}, std::pair{"stats_115.ini", pad2}}) {
                    auto f = store.open(file);
                    f->write_number("scores", "hiscore", n);
                    f->write_text("pad", "pad", pad);
                    f->close();
                }
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + 1500 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const int data = whole_version(contents("vimbo_data_115.ini"), pad1);
        const int stats = whole_version(contents("stats_115.ini"), pad2);
        // whole_version() gives -1 for a cut, mixed or missing file, and last[0] is never below 0,
        // so this one check covers both wholeness and order.
        EXPECT_GE(data, last[0]) << "whole, and not older than before the round";
        EXPECT_GE(stats, last[1]);
        last[0] = data;
        last[1] = stats;
        for (const auto& name : entries()) {
            // A killed child can leave temporary files that are too new for the next store to
            // clear, so they are removed here before the next round. entries() returned a list of
            // its own, so deleting does not disturb the loop.
            if (name.find(".vimbo-commit-") != std::string::npos) fs::remove(path(name));
        }
    }
}

}  // namespace
}  // namespace vimbo
