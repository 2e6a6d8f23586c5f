// Every piece of every case of the spawn table, with its picture, its badge
// and its press area, stands wholly on the field and below the score line,
// whatever the draws: each case played over many seeds, once left alone and
// once by a player who taps whatever came last, every frame checked.
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/run/challenge.hpp"
#include "game/run/director.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr int kSeeds = 24;
// The patterns of draws at the ends of their ranges: lowest, highest, turn
// about either way; each with the usual piece of a case and with its rare one.
constexpr int kEnds = 8;
constexpr int kForcedDraws = 400;
constexpr int kFrameLimit = 500;  // long enough for the droppings to fade
constexpr double kTolerance = 1e-6;

// The field a piece must stand on: below the score line, inside the edges.
constexpr Box kPlayArea{0, game::run::kScoreLineBottom, kFieldWidth, kFieldHeight};

// Effects and displays, which are not pieces: the splashes, the popups and
// the score beside them, the clouds that cover the field, the banner.
bool is_effect_sprite(const std::string& name) {
    static const std::set<std::string> kEffects = {
        "spr_hit1",     "spr_smokegas",        "spr_toxicgas",
        "spr_game_bkg", "spr_gameover_banner", "spr_goldenfake_no"};
    return kEffects.contains(name) || name.starts_with("spr_points_");
}
bool is_effect_kind(const std::string& kind) {
    static const std::set<std::string> kEffects = {
        "game_hit",        "game_russian_hit1", "game_russian_hit2",
        "game_smokegas",   "game_toxicgas1",    "game_toxicgas2",
        "game_score_draw", "game_over_banner",  "game_goldenfake_no"};
    return kEffects.contains(kind) || kind.starts_with("game_points_");
}
// The pieces that come in from beyond a side edge by design: only their
// height is held to the field, until they withdraw (down and out).
bool enters_from_a_side(const std::string& name) {
    static const std::set<std::string> kSides = {"game_appear", "game_appearcat", "game_horizontal",
                                                 "game_horizoncat"};
    return kSides.contains(name);
}

struct Drawn {
    std::string sprite;
    Box box;
};

// The boxes of every sprite drawn.
class BoxCanvas final : public Canvas {
public:
    std::vector<Drawn> drawn;
    void clear(Color) override {}
    void sprite(const SpriteInfo& s, int, double x, double y, double xscale, double yscale,
                double angle, double alpha) override {
        if (alpha <= 0) return;
        const double l = -s.origin_x * xscale, r = (s.width - s.origin_x) * xscale;
        const double t = -s.origin_y * yscale, b = (s.height - s.origin_y) * yscale;
        const double c = std::cos(angle * kDegToRad), sn = std::sin(angle * kDegToRad);
        Box box{1e9, 1e9, -1e9, -1e9};
        for (const double lx : {l, r}) {
            for (const double ly : {t, b}) {
                const double px = x + lx * c + ly * sn, py = y - lx * sn + ly * c;
                box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px),
                       std::max(box.bottom, py)};
            }
        }
        drawn.push_back({s.name, box});
    }
    void sprite_stretched(const SpriteInfo& s, int, double x, double y, double w, double h,
                          double alpha) override {
        if (alpha > 0) drawn.push_back({s.name, Box{x, y, x + w, y + h}});
    }
    void rect(double, double, double, double, Color, double, bool) override {}
    void text(const std::string&, const std::string&, double, double, Align, Color, double,
              double) override {}
    bool load_font(const std::string&, const std::string&, int) override { return true; }
};

// What stands off the play area, "" when nothing does.
std::string off_area(const std::string& what, const Box& b, bool height_only) {
    const bool across = height_only || (b.left >= kPlayArea.left - kTolerance &&
                                        b.right <= kPlayArea.right + kTolerance);
    const bool down =
        b.top >= kPlayArea.top - kTolerance && b.bottom <= kPlayArea.bottom + kTolerance;
    if (across && down) return "";
    std::ostringstream out;
    out << what << " [" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "]";
    return out.str();
}

class OnFieldTest : public RunTest {
protected:
    // The pieces standing now, newest last.
    std::vector<Entity*> pieces() {
        std::vector<Entity*> out;
        for (const std::string& kind : gw.world().kind_names()) {
            if (!kind.starts_with("game_") || is_effect_kind(kind)) continue;
            for (Entity* e : gw.world().all(kind)) {
                if (e->has_mask() && e->visible) out.push_back(e);
            }
        }
        std::sort(out.begin(), out.end(),
                  [](const Entity* a, const Entity* b) { return a->id() < b->id(); });
        return out;
    }
    // What of this frame stands off the play area.
    std::vector<std::string> offenders() {
        std::vector<std::string> out;
        bool withdrawing = false;
        for (Entity* e : pieces()) {
            const bool side = enters_from_a_side(e->kind());
            if (side && e->vspeed > 0) {
                withdrawing = true;
                continue;
            }
            const std::string off = off_area(e->kind() + " mask", e->box(), side);
            if (!off.empty()) out.push_back(off);
        }
        BoxCanvas canvas;
        gw.world().draw(canvas);
        const bool sides = gw.count("game_appear") + gw.count("game_appearcat") +
                               gw.count("game_horizontal") + gw.count("game_horizoncat") >
                           0;
        for (const Drawn& d : canvas.drawn) {
            if (is_effect_sprite(d.sprite)) continue;
            if (withdrawing && d.sprite != "spr_appear_arrow") continue;
            const bool height_only = sides && d.sprite != "spr_appear_arrow";
            const std::string off = off_area(d.sprite + " picture", d.box, height_only);
            if (!off.empty()) out.push_back(off);
        }
        return out;
    }

    // Plays one case from its spawn to the last of its pieces; the first
    // thing seen off the area, "" when none. A seed above kSeeds takes every
    // draw at an end of its range instead (kEnds).
    std::string play(int spawn_case, int seed, bool tapping) {
        fresh_launch();
        const int drawn = tapping ? seed + kSeeds + kEnds : seed;  // other places when tapping
        gw.world().random().fix_seed(drawn);
        gw.world().random().seed_with(drawn);
        start_run();
        hold_director();
        game::run::SpawnDraws draws{spawn_case, seed % 8, seed % 5, seed % 7};
        if (seed > kSeeds) {
            const int pattern = (seed - kSeeds - 1) % 4;
            std::vector<int> ends;
            for (int k = 0; k < kForcedDraws; ++k) {
                const bool high =
                    pattern == 1 || (pattern == 2 && k % 2 == 0) || (pattern == 3 && k % 2 == 1);
                ends.push_back(high ? 1'000'000 : -1'000'000);
            }
            gw.world().random().force(ends);
            const bool rare = seed - kSeeds > 4;
            draws = {spawn_case, rare ? 7 : 0, rare ? 4 : 0, rare ? 6 : 0};
        }
        const game::run::Spawn s = game::run::spawn_for(draws, gw.world().random());
        place(std::string(s.kind), s.x, s.y);
        bool down = false;
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            const std::vector<Entity*> now = pieces();
            if (now.empty()) break;
            const std::vector<std::string> off = offenders();
            if (!off.empty()) return off.front() + " at frame " + std::to_string(frame);
            if (down) {
                gw.release();
            } else if (tapping) {
                const Box b = now.back()->box();
                gw.press((b.left + b.right) / 2, (b.top + b.bottom) / 2);
            }
            down = tapping && !down;
            gw.step();
            if (Entity* d = director()) d->set_timer(0, -1);  // this case only
        }
        return "";
    }
};

TEST_F(OnFieldTest, EveryPieceOfEveryCaseStandsOnTheFieldBelowTheScore) {
    for (int spawn_case = 0; spawn_case < game::run::kSpawnCases; ++spawn_case) {
        int failed = 0;
        std::string first;
        for (int seed = 1; seed <= kSeeds + kEnds; ++seed) {
            for (const bool tapping : {false, true}) {
                const std::string off = play(spawn_case, seed, tapping);
                if (off.empty()) continue;
                if (failed++ == 0) {
                    first = off + ", seed " + std::to_string(seed) +
                            (tapping ? ", tapped" : ", left alone");
                }
            }
        }
        EXPECT_EQ(failed, 0) << "case " << spawn_case << ": " << first;
    }
}

}  // namespace
}  // namespace vimbo::test
