// A long session of runs played by the rules: every challenge family of the
// spawn table comes up and can be survived.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/run/countdown.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

// A player who taps what must be tapped and leaves cats and fakes alone.
class RulePlayer {
public:
    explicit RulePlayer(GameWorld& gw) : gw_(gw) {}

    // Plays one frame: at most one tap, held for one frame.
    void play_frame() {
        if (down_) {
            gw_.release();
            log_up();
            down_ = false;
        } else if (auto target = pick()) {
            gw_.press(target->first, target->second);
            log_down(*target);
            down_ = true;
        }
        gw_.step();
    }
    // The presses as a headless input script.
    const std::string& script() const { return script_; }

private:
    using Point = std::pair<double, double>;
    GameWorld& gw_;
    bool down_ = false;
    std::string script_;

    Entity* first(const char* kind) { return gw_.first(kind); }

    std::optional<Point> pick() {
        for (const char* kind :
             {"game_can", "game_can_falsecat", "game_camo", "game_golden", "game_russian_big",
              "game_russian_med", "game_russian_sma", "game_maths_a1"}) {
            if (Entity* e = first(kind)) return Point{e->x, e->y};
        }
        if (Entity* e = first("game_horizontal")) return Point{e->x, e->y};
        if (Entity* e = first("game_appear")) {
            const double inward = e->xscale < 0 ? -1 : 1;
            return Point{e->x + inward * 120, e->y - 70};
        }
        if (auto* e = dynamic_cast<game::run::GameTimerCan*>(first("game_timer_can"))) {
            if (e->touch == 1) return Point{e->x, e->y};
        }
        return colours();
    }

    // Colours every can, then steps the others round to the middle can's colour.
    std::optional<Point> colours() {
        Entity* a = first("game_colours_a");
        if (a == nullptr || first("game_colours_master") == nullptr) return std::nullopt;
        for (const char* kind : {"game_colours_a", "game_colours_b", "game_colours_c"}) {
            Entity* e = first(kind);
            if (e && (e->shown_frame() == 5 || e->shown_frame() != a->shown_frame())) {
                return Point{e->x, e->y};
            }
        }
        return std::nullopt;
    }

    void log_down(const Point& p) {
        script_ += std::to_string(gw_.world().frame()) + " down " +
                   std::to_string(static_cast<int>(p.first)) + " " +
                   std::to_string(static_cast<int>(p.second)) + "\n";
    }
    void log_up() { script_ += std::to_string(gw_.world().frame()) + " up\n"; }
};

TEST_F(RunTest, ALongSessionByTheRulesMeetsEveryChallengeFamily) {
    const std::vector<std::string> families = {
        "game_appear",         "game_horizontal", "game_colours_master", "game_maths_master",
        "game_russian_master", "game_camo",       "game_golden",         "game_timer_can"};
    std::map<std::string, int> seen;
    std::set<std::string> survived;
    start_run();
    RulePlayer player(gw);
    int runs = 1;
    std::string live;  // the family in play
    for (int frame = 0; frame < 30000 && survived.size() < families.size(); ++frame) {
        for (const std::string& kind : families) {
            if (gw.count(kind) > 0 && live != kind) {
                live = kind;
                ++seen[kind];
            }
        }
        if (!live.empty() && gw.count(live) == 0 && gw.count("game_gameover") == 0 &&
            gw.count("game_MASTER") == 1 && director()->timer(0) > 0) {
            survived.insert(live);  // gone, and the director sends the next one
            live.clear();
        }
        if (gw.first("game_over_banner") != nullptr) {
            gw.world().goto_screen("rm_game");  // the player tries again
            ++runs;
            live.clear();
        }
        player.play_frame();
    }
    for (const std::string& kind : families) {
        EXPECT_GT(seen[kind], 0) << kind << " never came";
        EXPECT_EQ(survived.count(kind), 1u) << kind << " was never survived";
    }
    if (const char* out = std::getenv("VIMBO_RULE_PLAYER_SCRIPT")) {
        std::ofstream(out) << player.script();  // to replay the session in the game itself
    }
    RecordProperty("runs", runs);
}

}  // namespace
}  // namespace vimbo::test
