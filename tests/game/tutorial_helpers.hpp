// Shared helpers of the tutorial's tests: the tutorial screen started
// headless, a course picked, and a player who plays a course by its rules.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/fixture.hpp"
#include "game/game.hpp"

namespace vimbo::test {

// Frames of the tutorial's rules, as the player sees them.
inline constexpr int kCourseStart = 30;   // a button's release to the first piece
inline constexpr int kBannerDelay = 10;   // a failure to its banner
inline constexpr int kBannerFadeIn = 67;  // the failure banner's frames to full
inline constexpr int kRestart = 50;       // the failure banner to the next drill piece
inline constexpr double kButtonX = 240;
inline constexpr double kCourseY[] = {0, 200, 322, 447};  // the three course buttons
inline constexpr double kSpawnX = 240, kSpawnY = 540;
inline constexpr const char* kData = "vimbo_data_115.ini";

class TutorialTest : public ::testing::Test {
protected:
    GameWorld gw;

    void open_tutorial() { gw.start("rm_tutorial"); }
    // Releases the course's button and runs until its first piece is there.
    void pick(int course) {
        gw.tap(kButtonX, kCourseY[course]);
        gw.run(kCourseStart);
    }
    Entity* master() { return gw.first("tuto_MASTER"); }
    // The director sends nothing by itself: for pieces placed by hand.
    void hold_master() {
        Entity* m = master();
        ASSERT_NE(m, nullptr);
        for (int t = 0; t < 6; ++t) m->set_timer(t, -1);
    }
    // The course picked, its demonstration's first piece gone and the director
    // held: a drill step comes when a test calls it.
    void drill_only(int course) {
        open_tutorial();
        pick(course);
        hold_master();
        for (const char* first : {"tuto_can_1_0", "tuto_falsecat_2_0", "tuto_away_3a_0"}) {
            gw.world().each(first, [](Entity& e) { e.remove(); });
        }
    }
    // The drill step of `course` with the draws `draws`, in the second frame
    // from now.
    void drill_step_with(int course, const std::vector<int>& draws) {
        gw.world().random().force(draws);
        master()->set_timer(course - 1, 1);
        gw.step();
    }
    Entity* place(const std::string& kind, double x = kSpawnX, double y = kSpawnY) {
        return gw.world().create(kind, x, y);
    }
    // Down and up over a point in the next frame.
    void tap_now(double x, double y) {
        gw.press(x, y);
        gw.release();
        gw.step();
    }
    int banner_frame() {
        Entity* b = gw.first("tuto_banners");
        return b ? b->shown_frame() : -1;
    }
    int counted(const std::string& kind) { return gw.count(kind); }
    double counter(int course) {
        return course == 1 ? gw.g().tuto_1 : course == 2 ? gw.g().tuto_2 : gw.g().tuto_3;
    }
};

// A player who knows the rules: taps every can, leaves every cat alone,
// drags the cat off its can, paints the colours alike, picks the right sum
// and taps the smoke can on its top. One act per frame at most.
class RulePlayer {
public:
    explicit RulePlayer(GameWorld& gw) : gw_(gw) {}

    void play_frame() {
        World& w = gw_.world();
        ++frame_;
        if (frame_ % kPace != 0) {
            gw_.step();
            return;
        }
        for (const char* cat : {"tuto_away_3a_0", "tuto_away_3a"}) {
            Entity* e = w.first(cat);
            if (e && e->x > 150 && e->x < 330 && e->alpha == 1) {
                gw_.press(e->x, e->y);
                gw_.move(120, e->y);
                gw_.release();
                gw_.step();
                return;
            }
        }
        if (paint_colours()) return;
        for (const char* kind : kTapped) {
            for (Entity* e : w.all(kind)) {
                if (e->alpha <= 0.01 && std::string(kind).find("camo") == std::string::npos) {
                    continue;
                }
                double px = (e->box().left + e->box().right) / 2;
                double py = (e->box().top + e->box().bottom) / 2;
                if (std::string(kind).find("smoke") != std::string::npos) py = e->y - 90;
                if (px < 5 || px > 475 || !e->mask_contains(px, py)) continue;
                gw_.press(px, py);
                gw_.release();
                gw_.step();
                return;
            }
        }
        gw_.step();
    }

private:
    static constexpr int kPace = 3;
    static constexpr const char* kTapped[] = {
        "tuto_can_1_0",    "tuto_golden_1_0",   "tuto_can_1",        "tuto_golden_1",
        "tuto_appear_1",   "tuto_horizontal_1", "tuto_falsecat_2_0", "tuto_can_2",
        "tuto_falsecat_2", "tuto_russian_2_0b", "tuto_russian_2_0c", "tuto_russian_2b",
        "tuto_russian_2c", "tuto_away_3b_0",    "tuto_away_3b",      "tuto_camo_3a_0",
        "tuto_camo_3a",    "tuto_maths_3b_0",   "tuto_maths_3b",     "tuto_smoke_3a_0",
        "tuto_smoke_3a",   "tuto_shit_3a_0",    "tuto_shit_3a",      "tuto_timer_3a_0",
        "tuto_timer_3a"};

    bool paint_colours() {
        for (const char* set : {"_0", ""}) {
            const std::string a = std::string("tuto_colours_3b") + set;
            Entity* first = gw_.first(a);
            if (!first) continue;
            Entity* target = first;
            if (first->shown_frame() != 5) {
                target = nullptr;
                for (const char* other : {"tuto_colours_3c", "tuto_colours_3d"}) {
                    Entity* e = gw_.first(std::string(other) + set);
                    if (e && e->shown_frame() != first->shown_frame()) target = e;
                }
            }
            if (!target) return false;
            gw_.press(target->x, target->y);
            gw_.release();
            gw_.step();
            return true;
        }
        return false;
    }

    GameWorld& gw_;
    long frame_ = 0;
};

}  // namespace vimbo::test
