// The name keyboard of the first launch: typing, deleting, the limits, the
// key lock and the Enter key that saves the name.
#include <string>

#include "fixture.hpp"

namespace vimbo::test {
namespace {

constexpr const char* kDataFile = "vimbo_data_115.ini";
constexpr int kColumnLeft[10] = {20, 65, 109, 153, 197, 241, 285, 329, 373, 417};
constexpr int kColumnRight[10] = {64, 108, 152, 196, 240, 284, 328, 372, 416, 460};
constexpr int kRowTop[4] = {545, 599, 653, 707};
constexpr int kRowBottom[4] = {598, 652, 706, 760};
constexpr const char* kRows[3] = {"1234567890", "QWERTYUIOP", "ASDFGHJKLM"};
constexpr double kEnterX = 393, kEnterY = 733;
constexpr double kStageX = 240, kStageY = 470;

struct Point {
    double x, y;
};

// The centre of the key in row r (0..3), column c (0..9).
Point key(int r, int c) {
    return {(kColumnLeft[c] + kColumnRight[c]) / 2.0, (kRowTop[r] + kRowBottom[r]) / 2.0};
}

Point key_of(char ch) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 10; ++c) {
            if (kRows[r][c] == ch) return key(r, c);
        }
    }
    const std::string last = "ZXCVBN";
    return key(3, static_cast<int>(last.find(ch)));
}

const Point kDelete = key(3, 6);

class ShellKeyboard : public ::testing::Test {
protected:
    GameWorld w;
    void SetUp() override {
        w.start();
        ASSERT_TRUE(w.run_until([&] { return w.count("title_kb_full") > 0; }));
    }
    // A release on the point, then the frames that let the key lock go.
    void hit(Point p) {
        w.tap(p.x, p.y);
        w.run(5);
    }
    void type(const std::string& text) {
        for (char ch : text) hit(key_of(ch));
    }
    const std::string& name() { return w.g().playername; }
};

TEST_F(ShellKeyboard, OpensOverTheLastStage) {
    EXPECT_EQ(w.count("title_kb_master"), 1);
    EXPECT_EQ(w.count("title_kb_show"), 1);
    ASSERT_EQ(w.count("title_kb_enter"), 1);
    EXPECT_EQ(w.first("title_kb_full")->x, 20);
    EXPECT_EQ(w.first("title_kb_full")->y, 545);
    EXPECT_EQ(w.first("title_kb_enter")->x, 327);
    EXPECT_EQ(w.first("title_kb_enter")->y, 707);
    EXPECT_TRUE(w.draw().has_text("min 5 max 12 letras"));
}

TEST_F(ShellKeyboard, EveryKeyTypesItsCaption) {
    type("1234567890");
    EXPECT_EQ(name(), "1234567890");
    for (int i = 0; i < 10; ++i) hit(kDelete);
    type("QWERTYUIOP");
    EXPECT_EQ(name(), "QWERTYUIOP");
    for (int i = 0; i < 10; ++i) hit(kDelete);
    type("ASDFGHJKLM");
    EXPECT_EQ(name(), "ASDFGHJKLM");
    for (int i = 0; i < 10; ++i) hit(kDelete);
    type("ZXCVBN");
    EXPECT_EQ(name(), "ZXCVBN");
}

TEST_F(ShellKeyboard, KeyBoundsAreIncluded) {
    hit({20, 545});   // "1", top-left corner
    hit({460, 652});  // "P", bottom-right corner
    hit({65, 653});   // "S", top-left corner
    EXPECT_EQ(name(), "1PS");
}

TEST_F(ShellKeyboard, TwelveCharactersAtMostAndDeleteStillWorks) {
    type("ABCDEFGHJKLM");
    EXPECT_EQ(name(), "ABCDEFGHJKLM");
    type("Q");
    EXPECT_EQ(name(), "ABCDEFGHJKLM");
    hit(kDelete);
    EXPECT_EQ(name(), "ABCDEFGHJKL");
}

TEST_F(ShellKeyboard, DeleteOnAnEmptyNameDoesNothing) {
    hit(kDelete);
    EXPECT_EQ(name(), "");
    type("A");
    EXPECT_EQ(name(), "A");
}

// A second release within 5 frames of a typed key is ignored.
struct LockCase {
    int frames_after;  // frames from the first release to the second
    std::string name;
};

class ShellKeyboardLock : public ShellKeyboard, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ShellKeyboardLock, SecondReleaseWithinFiveFrames) {
    const LockCase& c = GetParam();
    const Point first = key_of('A'), second = key_of('B');
    w.tap(first.x, first.y);  // released in frame F
    w.press(second.x, second.y);
    for (int i = 1; i < c.frames_after; ++i) w.step();
    w.release();
    w.step();  // released in frame F + frames_after
    EXPECT_EQ(name(), c.name);
}

INSTANTIATE_TEST_SUITE_P(ShellFrames, ShellKeyboardLock,
                         ::testing::Values(LockCase{2, "A"}, LockCase{4, "A"}, LockCase{5, "AB"}));

TEST_F(ShellKeyboard, ReleaseOutsideEveryKeySetsNoLock) {
    w.tap(461, 570);  // on the key field's picture, right of the last column
    EXPECT_EQ(name(), "");
    const Point a = key_of('A');
    w.tap(a.x, a.y);  // two frames later: handled at once
    EXPECT_EQ(name(), "A");
}

TEST_F(ShellKeyboard, EnterBelowFiveCharactersDoesNothing) {
    type("ABCD");
    w.step();
    EXPECT_EQ(w.first("title_kb_enter")->alpha, 0);
    w.tap(kEnterX, kEnterY);
    w.run(20);
    EXPECT_EQ(w.count("title_kb_full"), 1);
    EXPECT_FALSE(w.ini.exists(kDataFile));
    type("E");
    w.step();
    EXPECT_EQ(w.first("title_kb_enter")->alpha, 1);
}

// A delete in the frames between an accepted Enter and the save leaves a
// name too short to keep: nothing is saved and the keyboard stays.
TEST_F(ShellKeyboard, ADeleteBeforeTheSaveKeepsTheKeyboardOpen) {
    type("ABCDE");
    w.tap(kEnterX, kEnterY);
    w.tap(kDelete.x, kDelete.y);
    EXPECT_EQ(name(), "ABCD");
    w.run(10);
    EXPECT_FALSE(w.ini.exists(kDataFile));
    EXPECT_EQ(w.count("title_kb_full"), 1);
    EXPECT_EQ(w.count("title_kb_enter"), 1);
    type("X");
    w.tap(kEnterX, kEnterY);
    w.run(5);
    EXPECT_EQ(w.ini.value(kDataFile, "player", "playername"), "ABCDX");
}

// The delete column ends where the Enter key begins: one release on their
// border does one of the two, never both.
TEST_F(ShellKeyboard, DeleteAndEnterDoNotOverlap) {
    Entity* enter = w.first("title_kb_enter");
    ASSERT_NE(enter, nullptr);
    EXPECT_DOUBLE_EQ(enter->box().left, kColumnLeft[7]);
    for (const double x : {327.0, 328.0, 328.9}) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(enter->mask_contains(x, kEnterY));
    }
    type("ABCDEF");
    w.tap(328.5, kEnterY);  // the right edge of the delete key
    EXPECT_EQ(name(), "ABCDE");
    w.run(10);
    EXPECT_FALSE(w.ini.exists(kDataFile));
    EXPECT_EQ(w.count("title_kb_full"), 1);
}

TEST_F(ShellKeyboard, EnterSavesTheNameAndTheTitleLeadsOn) {
    type("VIMBO7");
    w.tap(kEnterX, kEnterY);  // accepted in frame F
    w.run(4);                 // F + 4: not yet
    EXPECT_EQ(w.count("title_kb_full"), 1);
    w.step();  // F + 5: saved, keyboard gone
    EXPECT_EQ(w.ini.value(kDataFile, "player", "playername"), "VIMBO7");
    EXPECT_EQ(name(), "VIMBO7");
    EXPECT_EQ(w.count("title_kb_master"), 0);
    EXPECT_EQ(w.count("title_kb_show"), 0);
    EXPECT_EQ(w.count("title_kb_full"), 0);
    EXPECT_EQ(w.count("title_kb_enter"), 0);
    // The last stage waits 5 more frames before it takes a release.
    w.tap(kStageX, kStageY);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_title");
    w.run(5);
    w.tap(kStageX, kStageY);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_menu");

    // The next launch finds the name and opens no keyboard.
    w.relaunch();
    w.start();
    EXPECT_EQ(name(), "VIMBO7");
    ASSERT_TRUE(w.run_until([&] { return w.count("title_animation_2") > 0; }));
    EXPECT_EQ(w.count("title_kb_master"), 0);
}

}  // namespace
}  // namespace vimbo::test
