// A headless game world set up for the score screen and the scoreboard:
// scoreboard settings that are usable, an empty screen to boot on (so that
// the start-up runs before the test sets the run's outcome) and a screen
// that holds only the scoreboard console.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/fixture.hpp"

namespace vimbo::test {

inline constexpr const char* kIdleScreen = "rm_test_idle";
inline constexpr const char* kConsoleScreen = "rm_test_console";

inline constexpr const char* kBaseUrl = "http://scores.example.test";
inline constexpr const char* kTagId = "0123456789abcdef0123456789a";
inline constexpr const char* kHashKey = "fedcba9876543210fedcba98765";
inline constexpr const char* kTestTagId = "00112233445566778899aabb";
inline constexpr const char* kTestHashKey = "ffeeddccbbaa998877665544";

inline game::ScoreboardSettings usable_scoreboard() {
    game::ScoreboardSettings s;
    s.enabled = true;
    s.base_url = kBaseUrl;
    s.tag_id = kTagId;
    s.hash_key = kHashKey;
    s.test_tag_id = kTestTagId;
    s.test_hash_key = kTestHashKey;
    s.connectivity_host = "example.org";
    return s;
}

// Adds the test's own screens to a world that has the game installed.
inline void add_test_screens(World& w) {
    w.add_screen(Screen{kIdleScreen, {}, {}});
    w.add_screen(Screen{kConsoleScreen, {{"scoreboard_console", 240, 700}}, {}});
}

// The query of a URL as (key, value) pairs in order, values as sent.
inline std::vector<std::pair<std::string, std::string>> query_of(const std::string& url) {
    std::vector<std::pair<std::string, std::string>> out;
    const auto q = url.find('?');
    if (q == std::string::npos) return out;
    std::size_t pos = q + 1;
    while (pos <= url.size()) {
        std::size_t end = url.find('&', pos);
        if (end == std::string::npos) end = url.size();
        const std::string part = url.substr(pos, end - pos);
        const auto eq = part.find('=');
        out.emplace_back(part.substr(0, eq), eq == std::string::npos ? "" : part.substr(eq + 1));
        pos = end + 1;
    }
    return out;
}

class ScoreWorld : public GameWorld {
public:
    ScoreWorld() { prepare(); }

    // The next launch over the same saved files, with the same settings.
    void next_launch() {
        relaunch();
        prepare();
    }
    // Launches on the empty screen: the start-up loads the saved data.
    void boot() { start(kIdleScreen); }
    // Boots, then comes to the score screen with this outcome and runs the
    // screen's first frame.
    void arrive(double gamescore, double hiscore, double offline_flag = 0) {
        boot();
        g().gamescore = gamescore;
        g().hiscore = hiscore;
        g().score_http = offline_flag;
        go("rm_score");
    }
    // Goes to a screen and runs its first frame.
    void go(const std::string& screen) {
        world().goto_screen(screen);
        step();
    }
    // A press and a release over (x, y), both in the next frame.
    void click(double x, double y) {
        press(x, y);
        release();
        step();
    }

private:
    void prepare() {
        game.scoreboard = usable_scoreboard();
        add_test_screens(world());
    }
};

}  // namespace vimbo::test
