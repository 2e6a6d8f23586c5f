// Opening pages: only plain web addresses reach the browser, as one argument
// and never through a shell.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/browser.hpp"

namespace vimbo {
namespace {

namespace fs = std::filesystem;

// Waits are bounded by 500 rounds of 10 ms, about five seconds of sleep, so a program that never
// runs fails its test instead of hanging it.
constexpr int kWaitRounds = 500;
constexpr auto kWaitPause = std::chrono::milliseconds(10);

TEST(OpenableUrl, OnlyPlainWebAddressesPass) {
    const struct {
        std::string url;
        bool ok;
    } cases[] = {
        {"http://127.0.0.1:8080/Vimbo", true},
        {"https://scores.example.org/Example-Scoreboard-Secure", true},
        {"https://x.example/?a=1&b=$(id);c='d'", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org/x", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n", false},
        {"http://example.org/\t", false},
        {std::string("http://example.org/\0x", 21), false},
        {"http://example.org/\x7f", false},
        {" http://example.org/", false},
        {"-http://example.org/", false},
        {"http://", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"", false},
        {"http://example.org/" + std::string(kMaxUrlLength, 'a'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_openable_url(c.url), c.ok) << c.url;
    }
}

class XdgBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() replaces the X's in place, so it needs a writable string, and tmpl holds the
        // real name afterwards.
        std::string tmpl = (fs::temp_directory_path() / "vimbo-browser-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // Stands in for xdg-open: records how many arguments it got and the first.
        script = dir + "/fake-open";
        // The script writes seen.tmp and renames it, so seen() finds either no file or a whole
        // one. The temporary stream closes at the end of this statement; a script still open for
        // writing could not be executed.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << dir
                              << "/seen.tmp\"\nmv \"" << dir << "/seen.tmp\" \"" << dir
                              << "/seen\"\n";
        ::chmod(script.c_str(), 0755);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Gives "" when the file has not come by the end of the wait, which differs from what any
    // started script writes.
    std::string seen() const {
        for (int i = 0; i < kWaitRounds && !fs::exists(dir + "/seen"); ++i) {
            std::this_thread::sleep_for(kWaitPause);
        }
        std::ifstream in(dir + "/seen");
        std::ostringstream all;
        if (in) all << in.rdbuf();
        return all.str();
    }

    std::string dir, script;
    std::ostringstream err;
};

TEST_F(XdgBrowserTest, TheAddressArrivesAsOneArgumentUntouchedByAnyShell) {
    XdgBrowser browser(err, script);
    // A shell would cut this at & and ; and run the $(...) and the backquotes. ${IFS} gives touch
    // its blank without a literal space, which would get the address refused.
    const std::string url = "http://127.0.0.1/Vimbo?a=1&b=$(touch${IFS}" + dir + "/pwned);c=`id`";
    browser.open(url);
    EXPECT_EQ(seen(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir + "/pwned"));
    EXPECT_EQ(err.str(), "");
    // Starts at 1 so that reap() is asked at least once. The child may still be running for a
    // moment after its file appears, hence the loop.
    std::size_t running = 1;
    for (int i = 0; i < kWaitRounds && running > 0; ++i) {
        running = browser.reap();
        if (running > 0) std::this_thread::sleep_for(kWaitPause);
    }
    EXPECT_EQ(running, 0U) << "a finished child is reaped";
}

TEST_F(XdgBrowserTest, RefusedAddressesStartNothing) {
    for (const char* url :
         {"javascript:alert(1)", "file:///etc/passwd", "http://a b/", "https://x/\r\nrm -rf /"}) {
        SCOPED_TRACE(url);
        err.str("");
        XdgBrowser browser(err, script);
        browser.open(url);
        // Asked once, without waiting: a child started by mistake would most likely still be
        // counted here.
        EXPECT_EQ(browser.reap(), 0U);
        const std::string e = err.str();
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        EXPECT_NE(err.str().find("refused"), std::string::npos) << err.str();
    }
    EXPECT_FALSE(fs::exists(dir + "/seen"));
}

TEST_F(XdgBrowserTest, AMissingProgramIsReportedOnce) {
    XdgBrowser browser(err, dir + "/no-such-program");
    browser.open("https://example.org/Vimbo");
    EXPECT_EQ(browser.reap(), 0U);
    const std::string e = err.str();
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
    EXPECT_NE(e.find("could not start"), std::string::npos) << e;
}

TEST(NullBrowser, DoesNothing) {
    NullBrowser browser;
    browser.open("https://example.org/Vimbo");
    browser.open("javascript:alert(1)");
}

}  // namespace
}  // namespace vimbo
