// A player who knows the rules passes every course by playing it, and the
// course menu shows the passes at the next launch.
#include <string>

#include "tutorial_helpers.hpp"

namespace vimbo::test {
namespace {

bool play_until_passed(GameWorld& gw, int limit) {
    RulePlayer player(gw);
    for (int i = 0; i < limit; ++i) {
        if (gw.count("tuto_success") == 1) return true;
        player.play_frame();
    }
    return false;
}

TEST_F(TutorialTest, APlayerPassesEachCourseAndTheMenuShowsItAfterARestart) {
    const double* flags[] = {nullptr, &gw.g().tuto_a, &gw.g().tuto_b, &gw.g().tuto_c};
    const char* keys[] = {"", "tuto_a", "tuto_b", "tuto_c"};
    for (int course = 1; course <= 3; ++course) {
        SCOPED_TRACE("course " + std::to_string(course));
        open_tutorial();
        pick(course);
        ASSERT_TRUE(play_until_passed(gw, 30000)) << "counter " << counter(course);
        EXPECT_GE(counter(course), 25);
        EXPECT_EQ(*flags[course], 1);
        EXPECT_EQ(gw.ini.number(kData, "tutorial", keys[course]), 1);
        // The display dismisses itself and the screen starts anew on the menu.
        gw.run(211);
        EXPECT_EQ(counted("tuto_buttons"), 3);
    }

    gw.relaunch();
    open_tutorial();
    EXPECT_EQ(gw.g().tuto_a + gw.g().tuto_b + gw.g().tuto_c, 3);
    for (Entity* button : gw.world().all("tuto_buttons")) {
        EXPECT_EQ(button->sprite_name(), "spr_tuto_buttons_2");
    }
}

}  // namespace
}  // namespace vimbo::test
