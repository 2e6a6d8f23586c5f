// Around the play of every mini-game: the rule card it opens with, the back
// key's question, "OTRA VEZ" under the results, and the digit font holding
// digits only.
#include <algorithm>
#include <string>
#include <vector>

#include "game/minigames/basket.hpp"
#include "game/minigames/letters.hpp"
#include "game/minigames/rules.hpp"
#include "minigames_helpers.hpp"

namespace vimbo::test {
namespace {

using game::Minigame;

constexpr double kYesX = 190, kNoX = 290, kAnswerY = 500;
constexpr double kAgainX = 240, kAgainY = 758;

struct GameCase {
    const char* room;
    Minigame game;
    const char* director;
    const char* loop;
    double hiscore;  // enough to open it
};
constexpr GameCase kBasket{"rm_mini_basket", Minigame::basket, "mini_basket_master",
                           "snd_mini_basket", 10};
constexpr GameCase kAbc{"rm_mini_abc", Minigame::abc, "mini_abc_master", "snd_mini_abc", 15};
constexpr GameCase kWestern{"rm_mini_western", Minigame::western, "mini_western_master",
                            "snd_mini_western", 20};

// Whatever the game puts on the field once it has started.
int play_pieces(GameWorld& w) {
    int n = 0;
    for (const char* kind :
         {"mini_basket321", "mini_basketbasket", "mini_basketarrow", "mini_basketcan_1",
          "mini_can_western", "mini_abc1", "mini_abc2", "mini_abc3"}) {
        n += w.count(kind);
    }
    return n;
}

void back_key(GameWorld& w) {
    w.key_down(Key::back);
    w.step();
    w.key_up(Key::back);
    w.step();
}

// Plays until the results panel is up: the basket by its clock, the letters
// by a wrong tap, the western by one kick.
void play_to_the_panel(GameWorld& w, const GameCase& c) {
    if (c.game == Minigame::abc) {
        ASSERT_TRUE(w.run_until([&] { return w.count("mini_abc1") == 1; }, 100));
        w.first("mini_abc_master")->set_timer(2, 1);
    } else if (c.game == Minigame::western) {
        ASSERT_TRUE(w.run_until([&] { return w.count("mini_can_western") == 1; }, 100));
        w.tap(240, 540);
    }
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_stats_master") == 1; }, 2500));
}

class MiniAround : public ::testing::TestWithParam<GameCase> {};

// ---------------------------------------------------------------- rule card
TEST_P(MiniAround, RuleCardStaysUntilTheFirstTouchWhichOnlyDismissesIt) {
    const GameCase& c = GetParam();
    GameWorld w;
    open_mini(w, c.room, c.hiscore);
    ASSERT_EQ(w.count("mini_rules"), 1);
    EXPECT_EQ(w.first("mini_rules")->shown_frame(), static_cast<int>(c.game));
    EXPECT_TRUE(w.draw().has_text(game::mini::MiniRules::rule_of(c.game)));
    EXPECT_TRUE(w.draw().has_text("TOCA PARA EMPEZAR"));
    EXPECT_TRUE(w.sound.is_playing(c.loop));
    EXPECT_EQ(w.count("mini_score"), 1);
    w.run(300);  // nothing starts while the card is up
    EXPECT_EQ(w.count("mini_rules"), 1);
    EXPECT_EQ(play_pieces(w), 0);

    // A touch where the game's pieces will stand, held on and let go there.
    w.press(240, 540);
    w.step();
    EXPECT_EQ(w.count("mini_rules"), 0);
    EXPECT_FALSE(w.world().touch_down());
    w.run(45);
    w.release();
    w.step();
    EXPECT_GT(play_pieces(w), 0);
    EXPECT_EQ(w.g().basketscore + w.g().abcscore + w.g().westernscore, 0);
    if (Entity* can = w.first("mini_basketcan_1")) {
        EXPECT_EQ(dynamic_cast<game::mini::MiniBasketcan*>(can)->mouse_on, 0);
        EXPECT_EQ(can->y, 540);
    }
    if (Entity* can = w.first("mini_can_western")) {
        EXPECT_EQ(can->y, 540);  // not kicked
    }
}

// ---------------------------------------------------------------- back key
// What the play looks like, piece by piece.
std::vector<double> snapshot(GameWorld& w, const GameCase& c) {
    std::vector<double> s;
    for (const char* kind : {c.director, "mini_basket321", "mini_basketbasket", "mini_basketcan_1",
                             "mini_basketarrow", "mini_can_western", "mini_abc1", "mini_abc2"}) {
        Entity* e = w.first(kind);
        if (e == nullptr) continue;
        for (double v : {e->x, e->y, e->hspeed, e->vspeed, e->angle, e->yscale, e->frame}) {
            s.push_back(v);
        }
        for (int t = 0; t < 4; ++t) s.push_back(e->timer(t));
    }
    s.push_back(w.g().westernscore);
    s.push_back(w.g().letter1);
    return s;
}

// Two plays side by side, one of them paused by the back key for 200 frames
// and resumed by "NO": from then on they are the same frame for frame. The
// play freezes within the frame of the key and thaws within the frame of the
// answer, which together make one frame of play.
TEST_P(MiniAround, BackKeyPausesAndNoResumesExactlyWhereItWas) {
    const GameCase& c = GetParam();
    GameWorld plain, paused;
    for (GameWorld* w : {&plain, &paused}) {
        start_mini(*w, c.room, c.hiscore);
        w->run(40);
        if (Entity* can = w->first("mini_can_western")) w->tap(can->x, can->y);  // in flight
        w->run(3);
    }
    back_key(paused);
    ASSERT_EQ(paused.count("mini_leave_yes"), 1);
    ASSERT_EQ(paused.count("mini_leave_no"), 1);
    EXPECT_EQ(paused.count(c.director), 0);  // frozen
    EXPECT_EQ(paused.count("exit_yes"), 0);  // not the question that quits the game
    EXPECT_TRUE(paused.draw().has_text("¿SALIR DEL MINIJUEGO?"));
    back_key(paused);  // asks once
    EXPECT_EQ(paused.count("mini_leave_no"), 1);
    paused.run(200);
    paused.tap(kNoX, kAnswerY);
    EXPECT_EQ(paused.count("mini_leave_no"), 0);
    EXPECT_EQ(paused.count("mini_leave_yes"), 0);
    EXPECT_FALSE(paused.draw().has_text("¿SALIR DEL MINIJUEGO?"));
    EXPECT_EQ(paused.count("mini_back"), 0);
    EXPECT_EQ(paused.count("exit_game"), 0);  // still asleep for the play
    EXPECT_TRUE(paused.sound.is_playing(c.loop));
    plain.step();
    for (int f = 0; f < 60; ++f) {
        ASSERT_EQ(snapshot(plain, c), snapshot(paused, c)) << f;
        plain.step();
        paused.step();
    }
}

TEST_P(MiniAround, BackKeysYesLeavesToTheMenuWithEveryLoopStopped) {
    const GameCase& c = GetParam();
    GameWorld w;
    start_mini(w, c.room, c.hiscore);
    const std::string song = w.g().current_song;
    w.g().counter_basket = w.g().counter_abc = w.g().counter_western = 5;
    w.run(40);
    back_key(w);
    w.press(kYesX, kAnswerY);
    w.step();
    w.release();
    w.step();
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_minigames");
    for (const char* loop : {"snd_mini_basket", "snd_mini_abc", "snd_mini_western"}) {
        EXPECT_FALSE(w.sound.is_playing(loop)) << loop;
    }
    EXPECT_FALSE(w.sound.paused(song));
    EXPECT_EQ(w.world().overlay_layers(), 0);
    // The points scored stay counted; no record comes of a play left unfinished.
    EXPECT_EQ(w.ini.number(kMiniStatsFile, "mini_stats", game::minigame_total_key(c.game).key), 5);
    // The release of the answer reached nothing on the menu, and the back key
    // asks the game's own question there again.
    w.run(5);
    EXPECT_EQ(w.world().screen_name(), "rm_minigames");
    back_key(w);
    EXPECT_EQ(w.count("exit_yes"), 1);
}

// The card is up from the screen's start: the back key asks there too, and
// "NO" brings the card back, still waiting.
TEST(MiniAroundCard, BackKeyOverTheRuleCard) {
    GameWorld w;
    open_mini(w, "rm_mini_basket", 10);
    back_key(w);
    ASSERT_EQ(w.count("mini_leave_no"), 1);
    EXPECT_EQ(w.count("mini_rules"), 0);  // frozen
    w.tap(kNoX, kAnswerY);
    ASSERT_EQ(w.count("mini_rules"), 1);
    EXPECT_EQ(play_pieces(w), 0);
}

// After the play the back key is the game's own again (the panel's back
// button leads to the menu).
TEST(MiniAroundCard, BackKeyAfterThePlayAsksTheGamesQuestion) {
    GameWorld w;
    start_mini(w, "rm_mini_western", 20);
    play_to_the_panel(w, kWestern);
    back_key(w);
    EXPECT_EQ(w.count("mini_leave_yes"), 0);
    EXPECT_EQ(w.count("exit_yes"), 1);
}

// ---------------------------------------------------------------- again
TEST_P(MiniAround, AgainStartsTheSameGameAfreshBesideTheWayBack) {
    const GameCase& c = GetParam();
    GameWorld w;
    start_mini(w, c.room, c.hiscore, 99, 99, 99);
    play_to_the_panel(w, c);
    ASSERT_EQ(w.count("mini_again"), 1);
    Entity* again = w.first("mini_again");
    Entity* back = w.first("mini_back");
    ASSERT_NE(back, nullptr);
    const Box a = again->box(), b = back->box();
    EXPECT_FALSE(a.overlaps(b)) << a.right << " " << b.left;
    EXPECT_TRUE(a.left >= 0 && a.right <= 480 && a.top >= 0 && a.bottom <= 800);
    EXPECT_GT(a.top, 700);                    // under the panel
    w.sound.play("snd_gameover", 20, false);  // still sounding
    const std::int64_t before = w.world().frame();
    w.press(kAgainX, kAgainY);
    w.step();
    w.release();
    w.step();  // the release: the screen restarts at the end of this frame
    w.step();
    EXPECT_EQ(w.world().screen_name(), c.room);
    EXPECT_LE(w.world().screen_frame(), 1);
    EXPECT_GT(w.world().frame(), before);
    EXPECT_FALSE(w.sound.is_playing("snd_gameover"));
    EXPECT_TRUE(w.sound.is_playing(c.loop));
    EXPECT_EQ(w.count("mini_rules"), 0);  // the rules were read: play at once
    EXPECT_EQ(w.count("mini_replay"), 0);
    EXPECT_EQ(w.count("mini_stats_master"), 0);
    EXPECT_EQ(w.count("mini_again"), 0);
    EXPECT_EQ(w.count("mini_back"), 0);
    EXPECT_EQ(w.g().basketscore + w.g().abcscore + w.g().westernscore, 0);
    // A game as from its start: the basket's clock shows 60, the letters'
    // first board comes after 30 frames, the western can after 30.
    if (c.game == Minigame::basket) {
        EXPECT_EQ(w.count("mini_basket321"), 1);
        EXPECT_TRUE(w.draw().has_text("6"));
    }
    w.run(31);
    EXPECT_GT(play_pieces(w), 0);
    // And the next play of it ends as the first did.
    play_to_the_panel(w, c);
    EXPECT_EQ(w.count("mini_again"), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, MiniAround, ::testing::Values(kBasket, kAbc, kWestern),
                         [](const auto& game) { return std::string(game.param.room + 8); });

// ---------------------------------------------------------------- letters' time
TEST(MiniAroundLetters, TheBarShowsTheBoardsTimeLeft) {
    GameWorld w;
    start_mini(w, "rm_mini_abc", 15);
    auto* director = dynamic_cast<game::mini::MiniAbcMaster*>(w.first("mini_abc_master"));
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->time_left(), 0);  // no board yet
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_abc1") == 1; }, 40));
    const double full = director->time_left();
    EXPECT_GT(full, 0.95);
    auto bar_right = [&] {
        // The bar's fill: the second of its two rectangles on the tray's line.
        double right = -1;
        for (const std::string& l : w.draw().lines) {
            if (l.rfind("rect 63 661 ", 0) == 0) right = std::stod(l.substr(12));
        }
        return right;
    };
    const double wide = bar_right();
    w.run(35);
    EXPECT_LT(director->time_left(), full);
    EXPECT_LT(bar_right(), wide);
    EXPECT_GT(bar_right(), 63);
    // Display only: the board is lost by its own timer, as before.
    ASSERT_TRUE(w.run_until([&] { return w.g().click == 0; }, 200));
    EXPECT_EQ(director->time_left(), 0);
    EXPECT_EQ(bar_right(), -1);
}

// ---------------------------------------------------------------- digit font
// The seven-segment font has digits only: any word in it reads wrong
// ("GAnE oUEr"). Every text drawn in it, on every mini-game's result and
// clock, is made of digits and the clock's colons; "GAME OVER" is in letters.
TEST(MiniAroundFont, DigitFontDrawsDigitsOnly) {
    const std::string digit_font =
        std::string(game::mini::kDigitFontFile) + "@" + std::to_string(game::mini::kDigitFontSize);
    int digit_texts = 0;
    bool words_in_letters = false;
    auto look = [&](GameWorld& w, const std::string& scene) {
        for (const std::string& l : w.draw().lines) {
            if (l.rfind("text ", 0) != 0) continue;
            const std::size_t font_end = l.find(' ', 5);
            const std::string font = l.substr(5, font_end - 5);
            std::size_t pos = 0;
            for (int i = 0; i < 6; ++i) pos = l.find(' ', pos + 1);
            const std::string s = l.substr(pos + 1);
            if (s == "GAME OVER") words_in_letters = font != digit_font;
            if (font != digit_font) continue;
            ++digit_texts;
            EXPECT_TRUE(std::all_of(s.begin(), s.end(),
                                    [](char ch) { return (ch >= '0' && ch <= '9') || ch == ':'; }))
                << scene << ": \"" << s << "\"";
        }
    };
    for (const GameCase& c : {kBasket, kAbc, kWestern}) {
        for (double record : {0.0, 99.0}) {  // a new record and none
            GameWorld w;
            start_mini(w, c.room, c.hiscore, record, record, record);
            w.run(40);
            look(w, std::string(c.room) + " playing");
            if (Entity* can = w.first("mini_can_western")) w.tap(can->x, can->y);
            ASSERT_TRUE(w.run_until(
                [&] {
                    Entity* over = w.first(c.game == Minigame::basket ? "mini_basketover"
                                           : c.game == Minigame::abc  ? "mini_abcover"
                                                                      : "mini_westernover");
                    return over != nullptr &&
                           dynamic_cast<game::mini::MiniGameOver*>(over)->draw_state != 0;
                },
                2500));
            look(w, std::string(c.room) + " result");
        }
    }
    GameWorld w;
    start_mini(w, "rm_mini_western");
    w.world().create("mini_western_timer", 0, 0);
    w.world().create("object202", 0, 0);
    w.step();
    look(w, "stopwatches");
    EXPECT_GT(digit_texts, 10);
    EXPECT_TRUE(words_in_letters);
}

}  // namespace
}  // namespace vimbo::test
