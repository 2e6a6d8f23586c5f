// Every piece of the tutorial, with its picture, its badge and its press
// area, stands wholly on the field, below the score line and clear of the
// MENÚ button, wherever its random place falls; a demonstration piece also
// stands clear of the instruction banner while it shows. The random draws are
// pushed to both ends of their ranges and then left to a few seeds.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/tutorial/contract.hpp"
#include "game/tutorial/director.hpp"
#include "tutorial_helpers.hpp"

namespace vimbo::test {
namespace {

// Drawn, but no piece: effects, the screen's furniture and the clouds that
// cover the whole field on purpose.
const std::set<std::string> kNoPiece = {
    "tuto_banners",         "tuto_buttons",    "tuto_success",     "tuto_done",    "tuto_gameover",
    "tuto_gameover_banner", "tuto_hit",        "tuto_hit_nopoint", "tuto_points",  "tuto_back",
    "tuto_russian_2_0d",    "tuto_russian_2d", "tuto_smoke_3d_0",  "game_smokegas"};
// Pieces that come in from an edge or cross the field: they stand partly off
// it by design, but never under the button or the score line.
const std::set<std::string> kPassers = {"tuto_appear_1", "tuto_appearcat_1", "tuto_horizontal_1",
                                        "tuto_horizoncat_1"};

// Droppings and splats cover what is under them on purpose; the banner may
// stand over them.
const std::set<std::string> kCovers = {"game_shit", "tuto_shit_3c_0"};

struct Spawn {
    std::string kind;
    double x = 0, y = 0;
};

class TutorialPlacementTest : public TutorialTest {
protected:
    // Each fault once, with the first place it was seen at.
    std::map<std::string, std::string> faults;

    void check_frame(const std::string& what) {
        const Entity* back = gw.first("tuto_back");
        ASSERT_NE(back, nullptr);
        const Box button = back->box();
        const Entity* banner = gw.first("tuto_banners");
        for (const std::string& kind : gw.world().kind_names()) {
            const bool piece = kind.starts_with("tuto_") || kind == "game_shit";
            if (!piece || kNoPiece.contains(kind)) continue;
            gw.world().each(kind, [&](Entity& e) { check(e, kind, button, banner, what); });
        }
    }

    void check(const Entity& e, const std::string& kind, const Box& button, const Entity* banner,
               const std::string& what) {
        {
            if (!e.sprite() || e.alpha <= 0) return;
            const Box b = e.box();
            std::string fault;
            if (!kPassers.contains(kind) &&
                (b.left < 0 || b.right > kFieldWidth || b.bottom > kFieldHeight)) {
                fault = "off the field";
            } else if (b.top < game::tutorial::kScoreLineBottom) {
                fault = "on the score line";
            } else if (b.overlaps(button)) {
                fault = "under the MENÚ button";
            } else if (banner && banner->shown_frame() != 0 && !kCovers.contains(kind) &&
                       b.overlaps(banner->box())) {
                fault = "under the banner";
            }
            if (!fault.empty()) {
                faults.try_emplace(what + ": " + kind + " " + fault,
                                   "(" + std::to_string(e.x) + ", " + std::to_string(e.y) + ")");
            }
        }
    }

    // Starts `course` with nothing of its own running, creates the piece and
    // watches every frame of what follows.
    void watch(int course, const Spawn& s, const std::vector<int>& draws, int frames,
               const std::string& what) {
        drill_only(course);
        gw.world().each("tuto_away_3b_0", [](Entity& e) { e.remove(); });  // the first's can
        gw.g().click = 1;
        Random& r = gw.world().random();
        while (r.forced_left() > 0) r.range(0, 0);
        r.force(draws);
        Entity* e = place(s.kind, s.x, s.y);
        ASSERT_NE(e, nullptr) << s.kind;
        if (s.kind == "tuto_away_3b_0") e->set_timer(0, 1);  // freed and tapped: on to step 2
        for (int f = 0; f < frames; ++f) {
            check_frame(what);
            gw.step();
            // Nothing else comes: one piece and what it makes.
            hold_master();
        }
    }
};

TEST_F(TutorialPlacementTest, EveryPieceStandsOnTheFieldClearOfTheButtonAndTheScoreLine) {
    struct Pattern {
        const char* name;
        std::vector<int> draws;  // forced before the piece is made
        unsigned seed;
    };
    const std::vector<Pattern> patterns = {{"lowest draws", std::vector<int>(64, -100000), 7},
                                           {"highest draws", std::vector<int>(64, 100000), 7},
                                           {"seed 16", {}, 16},
                                           {"seed 3", {}, 3},
                                           {"seed 41", {}, 41}};
    // Pieces that place what they make at random: in the demonstration the
    // camouflage (its first place and, missed, the next), the droppings'
    // splats and the countdown can (its first place, its moves and, missed,
    // the next); in the drill the droppings.
    const std::vector<std::pair<int, Spawn>> chains = {{3, {"tuto_away_3b_0", 240, 540}},
                                                       {3, {"tuto_shit_3b_0", 240, 540}},
                                                       {3, {"tuto_shit_3b", 240, 540}}};
    constexpr int kWatched = 500;  // the droppings fade in about 440 frames
    for (const Pattern& p : patterns) {
        for (int course = 1; course <= game::tutorial::kCourses; ++course) {
            for (int azar = 0; azar <= game::tutorial::last_drill_draw(course); ++azar) {
                Random& r = gw.world().random();
                r.seed_with(p.seed);
                while (r.forced_left() > 0) r.range(0, 0);
                r.force(p.draws);
                const auto s = game::tutorial::drill_spawn(course, azar, r);
                const std::string what = std::string(p.name) + ", course " +
                                         std::to_string(course) + ", draw " + std::to_string(azar);
                watch(course, {std::string(s.kind), s.x, s.y}, p.draws, kWatched, what);
            }
        }
        for (const auto& [course, s] : chains) {
            gw.world().random().seed_with(p.seed);
            watch(course, s, p.draws, kWatched, std::string(p.name) + ", " + s.kind);
        }
    }
    for (const auto& [fault, place] : faults) ADD_FAILURE() << fault << ", first at " << place;
}

// The side entries at both ends of their height ranges, from either side:
// as they come in, rest and withdraw.
TEST_F(TutorialPlacementTest, SideEntriesStayClearOfTheButtonAndTheScoreLine) {
    constexpr int kLow = -100000, kHigh = 100000;
    constexpr int kSideEntryLife = 90;  // in, rest, out, and gone at the latest 15 after a miss
    constexpr int kCan = 1, kCat = 0;   // the one-in-four draw
    constexpr int kLeft = 0, kRight = 1;
    struct Case {
        const char* name;
        std::vector<int> draws;
    };
    const std::vector<Case> cases = {{"can from the left, highest", {kCan, 0, kLeft, kLow}},
                                     {"can from the left, lowest", {kCan, 0, kLeft, kHigh}},
                                     {"can from the right, highest", {kCan, 0, kRight, kLow}},
                                     {"can from the right, lowest", {kCan, 0, kRight, kHigh}},
                                     {"cat from the left, highest", {kCat, kLeft, kLow}},
                                     {"cat from the left, lowest", {kCat, kLeft, kHigh}},
                                     {"cat from the right, highest", {kCat, kRight, kLow}},
                                     {"cat from the right, lowest", {kCat, kRight, kHigh}}};
    for (const Case& c : cases) {
        watch(1, {"tuto_appear_1", 240, 540}, c.draws, kSideEntryLife, c.name);
    }
    for (const auto& [fault, place] : faults) ADD_FAILURE() << fault << ", first at " << place;
}

}  // namespace
}  // namespace vimbo::test
