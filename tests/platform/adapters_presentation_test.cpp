// How the game is shown to its player: the language follows --lang, then the
// settings' [game] section, then the device's locale; reduced motion and
// vibration follow the settings and the device.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/presentation.hpp"

namespace vimbo {
namespace {

namespace fs = std::filesystem;
using game::Language;

// Sets the locale variables for one case and puts them back after it.
class Locale {
public:
    // Each of the three names is saved and then cleared before the case's own values go in. An
    // empty map therefore means no locale at all, whatever the machine running the tests has set.
    // A variable that was unset gets no entry in saved_.
    explicit Locale(const std::map<std::string, std::string>& vars) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* v = std::getenv(name)) saved_[name] = v;
            ::unsetenv(name);
        }
        for (const auto& [name, value] : vars) ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Clearing comes first because a case may have set a name that was unset before. Restoring
    // saved_ alone would leave that value behind for later tests.
    ~Locale() {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    // A copy would restore the environment a second time, possibly in the middle of another case.
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

private:
    std::map<std::string, std::string> saved_;
};

class PresentationTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's inside the buffer it is given, so tmpl must be a writable string
    // and dir_ can only be taken from it afterwards.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vimbo-presentation-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // A settings file with these lines, or "" for none at all.
    std::string settings(const std::string& lines) {
        // No test here creates missing.ini, so this path stays absent even after an earlier case
        // in the same loop has written settings.ini.
        if (lines.empty()) return (fs::path(dir_) / "missing.ini").string();
        const std::string path = (fs::path(dir_) / "settings.ini").string();
        // The temporary stream closes at the end of this statement, so the lines are on disk
        // before the path is returned. Opening it truncates the file, which keeps one case's lines
        // out of the next.
        std::ofstream(path) << lines;
        return path;
    }
    std::string dir_;
};

TEST_F(PresentationTest, TheLanguageFollowsTheOptionThenTheSettingsThenTheDevice) {
    // With nothing said the answer is Spanish, so a row proves its source only by differing from
    // the weaker ones. In the last row "klingon" is dropped and LANG=en decides: English, not the
    // Spanish default.
    const struct {
        const char* what;
        std::map<std::string, std::string> locale;
        std::string settings, lang, device;
        Language expected;
    } cases[] = {
        {"nothing said", {}, "", "", "", Language::spanish},
        {"an English LANG", {{"LANG", "en_US.UTF-8"}}, "", "", "", Language::english},
        {"LC_MESSAGES before LANG",
         {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}},
         "",
         "",
         "",
         Language::spanish},
        {"LC_ALL before both",
         {{"LANG", "es_ES"}, {"LC_MESSAGES", "es_ES"}, {"LC_ALL", "en_GB"}},
         "",
         "",
         "",
         Language::english},
        {"the settings over the device",
         {{"LANG", "en_US"}},
         "[game]\nlanguage=es\n",
         "",
         "",
         Language::spanish},
        {"--lang over the settings", {}, "[game]\nlanguage=es\n", "en", "", Language::english},
        {"a browser's language", {{"LANG", "es_ES"}}, "", "", "en-GB", Language::english},
        {"a bad setting leaves the device's",
         {{"LANG", "en"}},
         "[game]\nlanguage=klingon\n",
         "",
         "",
         Language::english},
    };
    for (const auto& c : cases) {
        // Must be a named object: it has to live until load_presentation has read the environment,
        // and its destructor resets the variables before the next row.
        const Locale locale(c.locale);
        Options o;
        o.lang = c.lang;
        o.device_language = c.device;
        std::ostringstream err;
        EXPECT_EQ(load_presentation(settings(c.settings), o, err).language, c.expected) << c.what;
    }
}

TEST_F(PresentationTest, ReducedMotionAndVibrationFollowTheSettingsAndTheDevice) {
    // Either source can ask for calm, but neither can cancel the other: reduced_motion=0 with a
    // calm device is still calm. In the row with reduced_motion=yes the bad value costs one
    // message and counts as unset, while vibration=1 beside it still holds.
    const struct {
        std::string settings;
        bool device_calm, calm, vibration;
        int messages;
    } cases[] = {
        {"", false, false, true, 0},
        {"", true, true, true, 0},
        {"[game]\nreduced_motion=1\n", false, true, true, 0},
        {"[game]\nreduced_motion=0\n", true, true, true, 0},  // the device still asks
        {"[game]\nvibration=0\n", false, false, false, 0},
        {"[game]\nvibration=1\nreduced_motion=yes\n", false, false, true, 1},
        {"[scoreboard]\nbase_url=http://localhost\n", false, false, true, 0},
    };
    for (const auto& c : cases) {
        Options o;
        o.device_calm = c.device_calm;
        std::ostringstream err;
        const game::Presentation p = load_presentation(settings(c.settings), o, err);
        EXPECT_EQ(p.calm_motion, c.calm) << c.settings;
        EXPECT_EQ(p.vibration, c.vibration) << c.settings;
        const std::string said = err.str();
        // Messages are counted by their newlines, so rows expecting 0 also check that absent files
        // and foreign sections are passed over silently.
        EXPECT_EQ(static_cast<int>(std::count(said.begin(), said.end(), '\n')), c.messages) << said;
    }
}

TEST(PresentationCli, LangTakesEsOrEn) {
    std::ostringstream err;
    EXPECT_EQ(parse_cli({"--lang", "en"}, err)->lang, "en");
    EXPECT_FALSE(parse_cli({"--lang", "fr"}, err).has_value());
    // The refused value must also leave an explanation in err, not just an empty result.
    EXPECT_NE(err.str().find("--lang takes es or en"), std::string::npos);
}

}  // namespace
}  // namespace vimbo
