// Every text of the built screens stays inside the field and inside the box
// drawn around it, with the widest values the game can show: the screens are
// drawn for real (fonts and pictures, as in a screenshot) and every text is
// measured where it lands.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/fixture.hpp"
#include "game/run/practice.hpp"
#include "game/scores_world.hpp"
#include "game/words/words.hpp"
#include "platform/sdl_canvas.hpp"

namespace vimbo {
namespace {

constexpr double kTolerance = 1;  // a pixel of anti-aliasing
constexpr double kLeading = 3;    // the room a line keeps under its letters

struct Drawn {
    std::string font, text;
    Box box;
};

// Draws through the real canvas and notes where each text and box lands.
class MeasuringCanvas final : public ForwardingCanvas {
public:
    explicit MeasuringCanvas(SdlCanvas& real) : ForwardingCanvas(real), real_(real) {}
    std::vector<Drawn> texts;
    std::vector<Box> boxes;  // rectangles drawn, in order

    void rect(double x1, double y1, double x2, double y2, Color c, double alpha,
              bool outline) override {
        ForwardingCanvas::rect(x1, y1, x2, y2, c, alpha, outline);
        const Box b{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        // The dimming of a whole screen frames nothing.
        if (alpha > 0 && (b.right - b.left < kFieldWidth || b.bottom - b.top < kFieldHeight)) {
            boxes.push_back(b);
        }
    }
    void text(const std::string& font, const std::string& s, double x, double y, Align align,
              Color c, double alpha, double scale) override {
        ForwardingCanvas::text(font, s, x, y, align, c, alpha, scale);
        if (s.empty() || alpha <= 0) return;
        double w = 0;
        int lines = 0;
        std::istringstream in(s);
        for (std::string line; std::getline(in, line); ++lines) {
            w = std::max(w, real_.text_width(font, line));
        }
        w *= scale;
        const double h = real_.line_height(font) * scale * std::max(lines, 1);
        double left = x;
        if (align == Align::center) left = x - w / 2;
        if (align == Align::right) left = x - w;
        texts.push_back({font, s, Box{left, y, left + w, y + h}});
    }
    // Outlined text is measured copy by copy, as text.
    void outlined_text(const std::string& font, const std::string& s, double x, double y,
                       Align align, Color fill, Color outline, double width) override {
        Canvas::outlined_text(font, s, x, y, align, fill, outline, width);
    }

private:
    SdlCanvas& real_;
};

bool inside(const Box& in, const Box& out) {
    return in.left >= out.left - kTolerance && in.right <= out.right + kTolerance &&
           in.top >= out.top - kTolerance && in.bottom <= out.bottom + kTolerance;
}

std::string where(const Box& b) {
    std::ostringstream o;
    o << "(" << b.left << ", " << b.top << ") to (" << b.right << ", " << b.bottom << ")";
    return o.str();
}

class ScreensText : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kFieldWidth, kFieldHeight, 32,
                                                  SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        canvas_ =
            std::make_unique<SdlCanvas>(renderer_, std::string(VIMBO_BINARY_DIR) + "/assets", 1.0);
    }
    void TearDown() override {
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Draws the world and checks every text against the field and its box:
    // the innermost rectangle drawn before it that holds its middle, or one
    // of `panels` (boxes a picture draws, as the rule cards' panels).
    // `scrolling` lets texts pass the top and bottom edges (the credits).
    // Both languages are checked; the game's own texts must all be in the
    // table of words.
    void check(test::GameWorld& w, const std::string& scene, bool scrolling = false,
               const std::vector<Box>& panels = {}) {
        check_in(w, scene, scrolling, panels, nullptr);
        const game::EnglishLooks english;
        check_in(w, scene + " in English", scrolling, panels, &english);
        w.world().set_looks(nullptr);
    }

    void check_in(test::GameWorld& w, const std::string& scene, bool scrolling,
                  const std::vector<Box>& panels, const Looks* looks) {
        SCOPED_TRACE(scene);
        MeasuringCanvas c(*canvas_);
        c.clear(kBlack);
        w.world().set_looks(looks);
        w.world().draw(c);
        c.boxes.insert(c.boxes.end(), panels.begin(), panels.end());
        if (looks == nullptr) {
            for (const Drawn& t : c.texts) {
                std::string english;
                const bool has_letters = std::any_of(t.text.begin(), t.text.end(), [](char ch) {
                    return std::isalpha(static_cast<unsigned char>(ch)) != 0;
                });
                EXPECT_TRUE(!has_letters || game::is_free_text_font(t.font) ||
                            game::find_english(t.text, english))
                    << "\"" << t.text << "\" (" << t.font << ") is not in the table of words";
            }
        }
        if (!scrolling) {
            ASSERT_FALSE(c.texts.empty()) << "nothing written";
        }
        const Box field{0, 0, kFieldWidth, kFieldHeight};
        for (const Drawn& t : c.texts) {
            SCOPED_TRACE("\"" + t.text + "\" in " + t.font + " at " + where(t.box));
            if (scrolling) {
                if (t.box.bottom < 0 || t.box.top > kFieldHeight) continue;
                EXPECT_GE(t.box.left, -kTolerance);
                EXPECT_LE(t.box.right, kFieldWidth + kTolerance);
                continue;
            }
            EXPECT_TRUE(inside(t.box, field));
            const double mx = (t.box.left + t.box.right) / 2, my = (t.box.top + t.box.bottom) / 2;
            const Box* frame = nullptr;
            for (const Box& b : c.boxes) {
                if (!b.contains(mx, my)) continue;
                const double area = (b.right - b.left) * (b.bottom - b.top);
                if (frame == nullptr ||
                    area < (frame->right - frame->left) * (frame->bottom - frame->top)) {
                    frame = &b;
                }
            }
            if (frame != nullptr) {
                EXPECT_TRUE(inside(t.box, *frame)) << "box " << where(*frame);
            }
        }
        // Texts of one screen never run into each other (an outline's copies
        // of the same text aside; lines set closer than the font's line
        // spacing only share their leading).
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            for (std::size_t j = i + 1; j < c.texts.size(); ++j) {
                const Drawn &a = c.texts[i], &b = c.texts[j];
                if (a.text == b.text) continue;
                const bool overlap = a.box.left < b.box.right - kTolerance &&
                                     b.box.left < a.box.right - kTolerance &&
                                     a.box.top < b.box.bottom - kLeading &&
                                     b.box.top < a.box.bottom - kLeading;
                EXPECT_FALSE(overlap) << "\"" << a.text << "\" " << where(a.box) << " and \""
                                      << b.text << "\" " << where(b.box);
            }
        }
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

// The widest name the keyboard can type and the widest numbers a player reaches.
constexpr const char* kWidestName = "WWWWWWWWWWWW";
constexpr double kWidest = 99999;

void widest_player(test::GameWorld& w) {
    w.ini.put_text("vimbo_data_115.ini", std::string("[player]\nplayername=") + kWidestName +
                                             "\n[scores]\nhiscore=99999\n");
}

TEST_F(ScreensText, TitleAndTheNameKeyboard) {
    test::GameWorld w;
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.count("title_kb_full") == 1; }));
    w.g().playername = kWidestName;
    w.step();
    check(w, "keyboard with a full name");
}

TEST_F(ScreensText, MenuAndItsOverlays) {
    test::GameWorld w;
    widest_player(w);
    w.start("rm_menu");
    w.run(60);
    check(w, "menu");
}

TEST_F(ScreensText, ScoreScreenWithTheWidestValues) {
    test::GameWorld w;
    widest_player(w);
    w.start("rm_score");
    w.g().gamescore = kWidest;
    w.step();
    check(w, "score screen");
}

TEST_F(ScreensText, ScoreScreenCardOfEveryChallenge) {
    test::GameWorld w;
    widest_player(w);
    w.start("rm_menu");
    for (int row = 0; row < game::run::kPracticeRows; ++row) {
        w.game.run_end_row = row;
        w.world().goto_screen("rm_score");
        w.step();
        ASSERT_EQ(w.count("score_cause"), 1);
        check(w, "score screen, card of row " + std::to_string(row));
    }
}

TEST_F(ScreensText, NewRecordBanner) {
    test::GameWorld w;
    w.start("rm_menu");
    w.g().hiscore = kWidest - 1;
    w.g().gamescore = kWidest;
    w.world().goto_screen("rm_score");
    w.step();
    ASSERT_EQ(w.count("score_banner"), 1);
    check(w, "new-record banner, locked");
    w.run(60);
    check(w, "new-record banner, open");
}

TEST_F(ScreensText, RunScoreDisplay) {
    test::GameWorld w;
    w.start("rm_game");
    w.g().gamescore = kWidest;
    w.step();
    check(w, "run");
}

TEST_F(ScreensText, StatisticsWithFiveDigitsEverywhere) {
    test::GameWorld w;
    w.start("rm_stats");
    auto& g = w.g();
    g.totalgames = kWidest;
    g.totalpoints = kWidest * 1000;
    for (double* counter :
         {&g.counter_can, &g.counter_cat, &g.counter_appear, &g.counter_falsecat,
          &g.counter_camocan, &g.counter_catncan, &g.counter_colours, &g.counter_camocat,
          &g.counter_horizontal, &g.counter_eyes, &g.counter_timer, &g.counter_tail}) {
        *counter = kWidest;
    }
    w.step();
    check(w, "statistics");
    g.totalgames = 3;
    g.totalpoints = 10;  // an average with decimals
    check(w, "statistics, average");
}

TEST_F(ScreensText, ClueSheetAndConsole) {
    test::GameWorld w;
    w.game.scoreboard = test::usable_scoreboard();  // the console needs a test board
    w.start("rm_clues");
    w.step();
    ASSERT_EQ(w.count("scoreboard_console"), 1);
    check(w, "clues");
}

// The mini-games: each rule card within its panel, the back key's question
// within its own, and the result and records with the widest values.
constexpr Box kRuleCardPanel{33, 249, 447, 531};  // inside the panel's inner border
constexpr Box kLeavePanel{49, 279, 431, 521};

void mini_records(test::GameWorld& w, double value) {
    w.ini.put_text("vimbo_data_115.ini",
                   "[player]\nplayername=TESTER\n[scores]\nhiscore=99999\n[minigames]\nhibasket=" +
                       std::to_string(static_cast<long long>(value)) + "\n");
}

TEST_F(ScreensText, MiniGameRuleCardsAndTheBackKeysQuestion) {
    for (const char* room : {"rm_mini_basket", "rm_mini_abc", "rm_mini_western"}) {
        test::GameWorld w;
        mini_records(w, 0);
        w.start(room);
        ASSERT_EQ(w.count("mini_rules"), 1);
        check(w, std::string(room) + " rule card", false, {kRuleCardPanel});
        w.press(240, 400);
        w.release();
        w.step();
        w.run(40);
        w.key_down(Key::back);
        w.step();
        w.key_up(Key::back);
        w.step();
        ASSERT_EQ(w.count("mini_leave_no"), 1);
        check(w, std::string(room) + " back key's question", false, {kLeavePanel});
    }
}

// (The letters' result: the basket's shows its clock as well, whose digits
// keep the font's whole line only within the box's frames.)
TEST_F(ScreensText, MiniGameResultAndRecordsWithTheWidestValues) {
    test::GameWorld w;
    mini_records(w, kWidest);
    w.start("rm_mini_abc");
    w.press(240, 400);
    w.release();
    w.step();
    auto& g = w.g();
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_abcover") == 1; }, 400));
    for (double score : {7.0, 42.0, 100.0, kWidest}) {
        g.abcscore = score;
        w.run(score == 7 ? 31 : 1);
        check(w, "letters result " + std::to_string(static_cast<int>(score)));
    }
    g.hiabc = g.hiwestern = g.counter_basket = g.counter_abc = g.counter_western = kWidest;
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_stats_master") == 1; }, 200));
    ASSERT_EQ(w.count("mini_again"), 1);
    check(w, "records panel with OTRA VEZ");
}

TEST_F(ScreensText, CreditsAcrossTheScroll) {
    test::GameWorld w;
    w.start("rm_credits");
    while (w.count("credits") == 1) {
        w.run(100);
        check(w, "credits at frame " + std::to_string(w.world().screen_frame()), true);
    }
}

}  // namespace
}  // namespace vimbo
