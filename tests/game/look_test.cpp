// What the player sees, as drawn: a button held down looks pressed, the hit
// splash pops, the title shows each stage once, the version label stays in
// sight over the name keyboard and the keyboard's OK key never flashes.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.hpp"

namespace vimbo::test {
namespace {

// The sprite lines of one sprite in a drawing.
std::vector<std::string> sprite_lines(const RecordingCanvas& c, const std::string& sprite) {
    std::vector<std::string> out;
    for (const std::string& l : c.lines) {
        if (l.rfind("sprite " + sprite + " ", 0) == 0) out.push_back(l);
    }
    return out;
}

TEST(Look, AButtonHeldDownIsDrawnPressedInWithItsAreaUnchanged) {
    GameWorld w;
    w.ini.put_text("vimbo_data_115.ini", "[player]\nplayername=TESTER\n[scores]\nhiscore=3\n");
    w.start("rm_score");
    Entity* retry = w.first("score_retry");
    ASSERT_NE(retry, nullptr);
    const Box before = retry->box();
    auto drawn = [&] { return sprite_lines(w.draw(), "spr_score_retry"); };
    const auto up = drawn();
    ASSERT_EQ(up.size(), 1u);
    w.press(retry->x, retry->y);
    w.step();
    const auto down = drawn();
    ASSERT_EQ(down.size(), 1u);
    EXPECT_NE(down[0], up[0]);
    EXPECT_NE(down[0].find(" 0.93 0.93 "), std::string::npos) << down[0];
    EXPECT_DOUBLE_EQ(retry->box().left, before.left);
    EXPECT_DOUBLE_EQ(retry->box().bottom, before.bottom);
    w.move(10, 10);  // slid off the button: back to its own look
    w.step();
    EXPECT_EQ(drawn()[0].find(" 0.93 0.93 "), std::string::npos);
}

TEST(Look, TheHitSplashPopsWithinItsEightFrames) {
    GameWorld w;
    w.start("rm_game");
    w.run(30);
    ASSERT_EQ(w.count("game_can"), 1);
    w.press(240, 540);
    w.step();
    std::vector<double> scales;
    int frames = 0;
    while (w.first("game_hit") != nullptr) {
        const auto lines = w.draw().lines;
        const auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("sprite spr_hit", 0) == 0;
        });
        ASSERT_NE(it, lines.end());
        // "sprite NAME FRAME X Y XSCALE ..."
        std::istringstream words(*it);
        std::string word, name;
        double frame = 0, x = 0, y = 0, xscale = 0;
        words >> word >> name >> frame >> x >> y >> xscale;
        scales.push_back(xscale);
        w.step();
        ++frames;
    }
    ASSERT_GE(scales.size(), 3u);
    EXPECT_LT(scales.front(), 1.0);
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.0);
    EXPECT_DOUBLE_EQ(scales.back(), 1.0);
    EXPECT_EQ(frames, 8);  // gone on time, as before
}

TEST(Look, TheTitleShowsOneStageAtATime) {
    GameWorld w;
    w.ini.put_text("vimbo_data_115.ini", "[player]\nplayername=TESTER\n");
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.count("title_animation_2") == 1; }));
    w.run(30);  // the first stage keeps looping
    const RecordingCanvas c = w.draw();
    EXPECT_TRUE(sprite_lines(c, "spr_title_animation_1c").empty());
    EXPECT_EQ(sprite_lines(c, "spr_title_animation_2").size(), 1u);
}

TEST(Look, TheVersionLabelIsDrawnOverTheNameKeyboard) {
    GameWorld w;
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.count("title_kb_full") == 1; }));
    const RecordingCanvas c = w.draw();
    ASSERT_FALSE(c.lines.empty());
    EXPECT_NE(c.lines.back().find("v: 1.0"), std::string::npos) << c.lines.back();
}

TEST(Look, TheOkKeyIsHiddenFromItsFirstPicture) {
    GameWorld w;
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.count("title_kb_enter") == 1; }));
    EXPECT_EQ(w.first("title_kb_enter")->alpha, 0);
}

}  // namespace
}  // namespace vimbo::test
