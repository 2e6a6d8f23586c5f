// One long run played by a careful player who knows every rule: each of the
// eighteen cases of the spawn table comes up, and none of them ends the run.
// A case that a careful player cannot survive shows up here as a lost run.
#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "game/run/countdown.hpp"
#include "game/run/director.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr int kFrameLimit = 40000;
constexpr double kValveY = 440;  // the upper part of a smoke can, where a tap counts
constexpr double kDragTo = 120;  // where the cat over the can is dragged

// The rarer looks that some cases take instead of their usual one.
constexpr std::array<const char*, 9> kRareLooks = {
    "game_can_distraction", "game_cat_falsecan",  "game_cat_camo",
    "game_goldenfake",      "game_toxic_can",     "game_appearcat",
    "game_horizoncat",      "game_cat_eyes_away", "game_cat_eyes_pichi"};

class CarefulPlayer {
public:
    explicit CarefulPlayer(GameWorld& gw) : gw_(gw) {}

    void play_frame() {
        if (dragging_ == 1) {
            gw_.move(kDragTo, 540);
            log("move " + std::to_string(static_cast<int>(kDragTo)) + " 540");
            dragging_ = 2;
        } else if (dragging_ == 2) {
            gw_.release();
            log("up");
            dragging_ = 0;
            down_ = false;
        } else if (down_) {
            gw_.release();
            log("up");
            down_ = false;
        } else if (Entity* cat = gw_.first("game_can_away_cat");
                   cat != nullptr && cat->x > 200 && cat->x < 280 && !eyes_under()) {
            press(cat->x, cat->y);
            dragging_ = 1;
        } else if (auto target = pick()) {
            press(target->first, target->second);
        }
        gw_.step();
    }
    const std::string& script() const { return script_; }

private:
    using Point = std::pair<double, double>;
    GameWorld& gw_;
    bool down_ = false;
    int dragging_ = 0;  // 1: pressed on the cat, 2: moved aside
    std::string script_;

    bool eyes_under() {
        return gw_.first("game_cat_eyes_away") != nullptr ||
               gw_.first("game_cat_eyes_piju") != nullptr ||
               gw_.first("game_cat_eyes_pichi") != nullptr;
    }
    void press(double x, double y) {
        gw_.press(x, y);
        log("down " + std::to_string(static_cast<int>(x)) + " " +
            std::to_string(static_cast<int>(y)));
        down_ = true;
    }
    void log(const std::string& what) {
        script_ += std::to_string(gw_.world().frame()) + " " + what + "\n";
    }

    std::optional<Point> pick() {
        for (const char* kind : {"game_can", "game_can_falsecat", "game_camo", "game_golden",
                                 "game_russian_big", "game_russian_med", "game_russian_sma",
                                 "game_maths_a1", "game_can_shit", "game_horizontal"}) {
            if (Entity* e = gw_.first(kind)) return Point{e->x, e->y};
        }
        for (const char* kind : {"game_smoke_can", "game_toxic_can"}) {
            if (Entity* e = gw_.first(kind)) return Point{e->x, kValveY};
        }
        if (Entity* e = gw_.first("game_can_away"); e != nullptr && gw_.g().click == 1) {
            return Point{e->x, e->y};
        }
        if (Entity* e = gw_.first("game_appear")) {
            const double inward = e->xscale < 0 ? -1 : 1;
            return Point{e->x + inward * 120, e->y - 70};
        }
        if (auto* e = dynamic_cast<game::run::GameTimerCan*>(gw_.first("game_timer_can"))) {
            if (e->touch == 1) return Point{e->x, e->y};
        }
        return colours();
    }

    // Colours every can, then steps the others round to the first can's colour.
    std::optional<Point> colours() {
        Entity* a = gw_.first("game_colours_a");
        if (a == nullptr || gw_.first("game_colours_master") == nullptr) return std::nullopt;
        for (const char* kind : {"game_colours_a", "game_colours_b", "game_colours_c"}) {
            Entity* e = gw_.first(kind);
            if (e && (e->shown_frame() == 5 || e->shown_frame() != a->shown_frame())) {
                return Point{e->x, e->y};
            }
        }
        return std::nullopt;
    }
};

TEST_F(RunTest, ACarefulPlayerMeetsEveryCaseAndNeverLoses) {
    start_run();
    CarefulPlayer player(gw);
    std::set<int> met;
    std::set<std::string> seen;
    int last_timer = -1;
    int frame = 0;
    for (; frame < kFrameLimit &&
           (met.size() < game::run::kSpawnCases || seen.size() < kRareLooks.size());
         ++frame) {
        auto* d = dynamic_cast<game::run::GameMaster*>(director());
        ASSERT_NE(d, nullptr) << "the run ended at frame " << frame << " after case "
                              << (d ? d->draws.azar : -1) << "; met " << met.size();
        // The director's timer 0 has just fired: a case was drawn.
        if (last_timer == 1) met.insert(d->draws.azar);
        for (const char* kind : kRareLooks) {
            if (gw.count(kind) > 0) seen.insert(kind);
        }
        last_timer = d->timer(0);
        player.play_frame();
        ASSERT_EQ(gw.count("game_gameover"), 0)
            << "lost at frame " << frame << " on case " << d->draws.azar;
    }
    EXPECT_EQ(met.size(), static_cast<std::size_t>(game::run::kSpawnCases));
    for (const char* kind : kRareLooks) EXPECT_EQ(seen.count(kind), 1u) << kind << " never came";
    if (const char* out = std::getenv("VIMBO_CAREFUL_PLAYER_SCRIPT")) {
        std::ofstream(out) << player.script();  // replays the run in the game itself
    }
    RecordProperty("frames", frame);
}

}  // namespace
}  // namespace vimbo::test
