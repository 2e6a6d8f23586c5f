// The scoreboard's settings file: every value must have its form, and the
// messages never show a value, since the keys are secrets.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings.hpp"

namespace vimbo {
namespace {

namespace fs = std::filesystem;

using Values = std::map<std::string, std::string>;

// A complete, valid set that the tests alter one entry at a time. The real keys have 27 lowercase
// hexadecimal digits and the test keys 24, so swapping the two kinds makes a value invalid.
const Values kGood = {
    {"base_url", "https://scores.example.org"},    {"tag_id", "0123456789abcdef0123456789a"},
    {"hash_key", "fedcba9876543210fedcba98765"},   {"test_tag_id", "00112233445566778899aabb"},
    {"test_hash_key", "ccddeeff0011223344556677"}, {"connectivity_host", "www.example.org"},
};

// Counts line ends, so a message without its final newline would count as 0 and fail the checks
// for one line.
int line_count(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vimbo-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = dir + "/settings.ini";
    }
    // The error_code overload keeps a failed removal from throwing during teardown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Writes the values under [scoreboard] after a decoy tag_id in another section. A loader that
    // ignored sections would find the decoy when the real tag_id is left out, and the missing-key
    // test would fail. The spaces around "=" must not end up in the values.
    game::ScoreboardSettings load(const Values& values) {
        std::ofstream out(path);
        out << "[other]\ntag_id=ffffffffffffffffffffffffffff\n[scoreboard]\n";
        for (const auto& [k, v] : values) out << k << " = " << v << "\n";
        // Closing flushes the file before it is read back. Clearing err then limits the later
        // checks to this load's messages.
        out.close();
        err.str("");
        return load_scoreboard_settings(path, err);
    }
    // The secrets of kGood and `extra` never appear in the messages.
    void expect_no_secret(const std::string& extra = "") const {
        // Only the four keys are secret; base_url and connectivity_host may be shown.
        for (const char* k : {"tag_id", "hash_key", "test_tag_id", "test_hash_key"}) {
            EXPECT_EQ(err.str().find(kGood.at(k)), std::string::npos) << err.str();
        }
        // An empty string is found at position 0 of any text, so searching for it would always
        // fail the check.
        if (!extra.empty()) {
            EXPECT_EQ(err.str().find(extra), std::string::npos) << err.str();
        }
    }

    std::string dir, path;
    std::ostringstream err;
};

TEST_F(SettingsTest, GoodValuesEnableTheScoreboard) {
    const auto s = load(kGood);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.base_url, "https://scores.example.org");
    EXPECT_EQ(s.tag_id, kGood.at("tag_id"));
    EXPECT_EQ(s.hash_key, kGood.at("hash_key"));
    EXPECT_EQ(s.test_tag_id, kGood.at("test_tag_id"));
    EXPECT_EQ(s.test_hash_key, kGood.at("test_hash_key"));
    EXPECT_EQ(s.connectivity_host, "www.example.org");
    EXPECT_EQ(err.str(), "");
}

TEST_F(SettingsTest, EachValueMustHaveItsForm) {
    // Each row replaces one value of kGood. The base_url rows allow a scheme, a host and an
    // optional port, but no path, query or user; port 0 and 65536 fall just outside the range. The
    // tag_id rows try 26 and 28 digits around the required 27, then capitals and a "g". Quotes are
    // taken as part of the value, so a quoted key is refused.
    const struct {
        const char* key;
        std::string value;
        bool ok;
    } cases[] = {
        {"base_url", "http://127.0.0.1:8080", true},
        {"base_url", "https://a-b.example.org:443", true},
        {"base_url", "http://localhost", true},
        {"base_url", "https://scores.example.org/", false},
        {"base_url", "https://scores.example.org/handle", false},
        {"base_url", "ftp://scores.example.org", false},
        {"base_url", "scores.example.org", false},
        {"base_url", "http://", false},
        {"base_url", "http://:8080", false},
        {"base_url", "http://x:0", false},
        {"base_url", "http://x:65536", false},
        {"base_url", "http://x:", false},
        {"base_url", "http://x:80a", false},
        {"base_url", "http://user@x", false},
        {"base_url", "http://x?q=1", false},
        {"tag_id", "abcdefabcdefabcdefabcdef012", true},
        {"tag_id", "0123456789ABCDEF0123456789A", false},
        {"tag_id", "0123456789abcdef0123456789", false},
        {"tag_id", "0123456789abcdef0123456789ab", false},
        {"tag_id", "0123456789abcdef0123456789g", false},
        {"hash_key", "0123456789abcdef0123456789", false},
        {"hash_key", "\"0123456789abcdef0123456789a\"", false},
        {"test_tag_id", "0123456789abcdef01234567", true},
        {"test_tag_id", "0123456789abcdef0123456789a", false},
        {"test_tag_id", "0123456789abcdef0123456", false},
        {"test_hash_key", "0123456789abcdef0123456z", false},
        {"test_hash_key", "0123456789ABCDEF01234567", false},
        {"connectivity_host", "localhost", true},
        {"connectivity_host", "8.8.8.8", true},
        {"connectivity_host", "www.example.org/x", false},
        {"connectivity_host", "a b", false},
        {"connectivity_host", "host_name.org", false},
        {"connectivity_host", std::string(254, 'a'), false},
        {"connectivity_host", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        Values v = kGood;
        // Every other entry stays valid, so a disabled scoreboard can only come from this key.
        v[c.key] = c.value;
        const auto s = load(v);
        EXPECT_EQ(s.enabled, c.ok);
        if (c.ok) {
            EXPECT_EQ(err.str(), "");
            continue;
        }
        EXPECT_EQ(line_count(err.str()), 1) << err.str();
        EXPECT_NE(err.str().find(path), std::string::npos) << err.str();
        // The leading "] " ties the match to the whole key name. Without it, a message about
        // test_tag_id would also satisfy a search for tag_id.
        EXPECT_NE(err.str().find(std::string("] ") + c.key + " is not"), std::string::npos)
            << err.str();
        // "_id" and "hash" pick out the four secret keys, so a rejected secret must not be echoed
        // either. For the other two keys, the empty string skips that extra check.
        expect_no_secret(std::string(c.key).find("_id") != std::string::npos ||
                                 std::string(c.key).find("hash") != std::string::npos
                             ? c.value
                             : "");
    }
}

TEST_F(SettingsTest, EveryMissingKeyIsNamedInOneLine) {
    // Removes one key at a time, so each of them is shown to be required.
    for (const auto& [key, value] : kGood) {
        SCOPED_TRACE(key);
        Values v = kGood;
        v.erase(key);
        const auto s = load(v);
        EXPECT_FALSE(s.enabled);
        EXPECT_EQ(line_count(err.str()), 1) << err.str();
        EXPECT_NE(err.str().find("] " + key + " is missing"), std::string::npos) << err.str();
        expect_no_secret();
    }
    // One malformed key and five missing ones must share a single line. Searching for " is"
    // accepts both wordings, "is missing" and "is not".
    const auto s = load({{"tag_id", "xyz"}});
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(line_count(err.str()), 1) << "several problems still make one line: " << err.str();
    for (const auto& [key, value] : kGood) {
        EXPECT_NE(err.str().find("] " + key + " is"), std::string::npos)
            << key << ": " << err.str();
    }
    EXPECT_EQ(err.str().find("xyz"), std::string::npos) << err.str();
}

TEST_F(SettingsTest, AMissingOrDamagedFileTurnsTheScoreboardOff) {
    const auto missing = load_scoreboard_settings(dir + "/nothing.ini", err);
    EXPECT_FALSE(missing.enabled);
    EXPECT_EQ(line_count(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find(dir + "/nothing.ini"), std::string::npos) << err.str();

    // The length is given because a plain C string would end at the first zero byte. The text
    // before the zeros takes 20 characters, so 22 keeps two of them in the file.
    std::ofstream(path, std::ios::binary) << std::string("[scoreboard]\ntag_id=\0\0\0", 22);
    // load() is not used here, so err has to be emptied by hand before each further call or the
    // line counts would add up.
    err.str("");
    const auto binary = load_scoreboard_settings(path, err);
    EXPECT_FALSE(binary.enabled);
    EXPECT_EQ(line_count(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find(path), std::string::npos) << err.str();

    err.str("");
    // A directory can exist and still not be readable as settings; it must end in the same single
    // message and no scoreboard.
    EXPECT_FALSE(load_scoreboard_settings(dir, err).enabled) << "a folder is not a file";
    EXPECT_EQ(line_count(err.str()), 1) << err.str();
}

TEST_F(SettingsTest, AFileOfOtherSettingsOnlyPlaysOfflineWithoutAFault) {
    // With no [scoreboard] section at all, the player has simply not set one up. The single line
    // says so, and does not list keys as missing the way an incomplete section does.
    std::ofstream(path) << "[game]\nlanguage=en\nreduced_motion=1\n";
    const auto s = load_scoreboard_settings(path, err);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(line_count(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("playing offline"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("missing"), std::string::npos) << err.str();
}

// Reads the example from the source tree, so a change to the accepted forms that leaves the
// example behind fails here. VIMBO_SOURCE_DIR has to be defined by the build.
TEST(Settings, TheExampleFileIsValid) {
    std::ostringstream err;
    const auto s =
        load_scoreboard_settings(std::string(VIMBO_SOURCE_DIR) + "/settings.example.ini", err);
    EXPECT_TRUE(s.enabled) << err.str();
    EXPECT_EQ(s.base_url, "http://127.0.0.1:8080");
}

// Sets or clears an environment variable for one test.
class ScopedEnv {
public:
    // The old value is copied into old_ before the variable changes, since the pointer from getenv
    // may not survive setenv. nullopt removes the variable, whereas "" leaves it set but empty.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // An empty old_ means the variable did not exist, so it is removed again, not set to "".
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // below do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Settings, TheDefaultPathFollowsTheDesktopConvention) {
    // XDG_CONFIG_HOME counts only when it holds an absolute path: empty and relative values fall
    // back to .config under HOME, just like an unset one. With neither variable set there is no
    // default path, and the result is empty.
    const struct {
        std::optional<std::string> xdg, home;
        std::string path;
    } cases[] = {
        {"/cfg", "/home/u", "/cfg/vimbo/settings.ini"},
        {std::nullopt, "/home/u", "/home/u/.config/vimbo/settings.ini"},
        {"", "/home/u", "/home/u/.config/vimbo/settings.ini"},
        {"relative/cfg", "/home/u", "/home/u/.config/vimbo/settings.ini"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Both objects must stay alive until default_settings_path() has read the environment;
        // each row then starts again from the original values.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(default_settings_path(), c.path) << c.xdg.value_or("(unset)");
    }
}

}  // namespace
}  // namespace vimbo
