// The score screen's card after a run: the challenge that ended it, its
// picture and rule from the challenge sheet, and a tap on it that practises
// that challenge and comes back to the score screen.
#include <array>
#include <optional>
#include <string>

#include "game/run/cats.hpp"
#include "game/run/director.hpp"
#include "game/run/practice.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr double kCardX = 240, kCardY = 98;
constexpr double kBannerX = 240, kBannerY = 400;
constexpr double kRetryX = 130, kBackX = 350, kButtonY = 720;

// Pieces a player must leave alone: a tap on one ends the run.
constexpr std::array<const char*, 8> kLeaveAlone = {
    "game_cat",     "game_cat_tail",     "game_cat_eyes_piju", "game_cat_eyes_pichi",
    "game_catncan", "game_cat_falsecan", "game_cat_camo",      "game_horizoncat"};

const game::run::PracticeRow& row_named(const std::string& name) {
    for (const auto& r : game::run::practice_rows()) {
        if (r.name == name) return r;
    }
    ADD_FAILURE() << "no sheet row " << name;
    return game::run::practice_rows()[0];
}

class CauseCard : public RunTest {
protected:
    // Starts a run whose director sends nothing by itself.
    void start_held_run() {
        start_run();
        hold_director();
    }
    // The director sends the challenge of these draws.
    void send(int azar) {
        auto* d = gw.world().first<game::run::GameMaster>();
        ASSERT_NE(d, nullptr);
        game::run::SpawnDraws draws;
        draws.azar = azar;
        d->send(draws);
        gw.step();
    }
    // Plays as badly as can be: taps what must be left alone, lets cans go,
    // never lets the director send another challenge. True once the banner
    // is up.
    bool lose() {
        for (int f = 0; f < 400; ++f) {
            if (gw.first("game_over_banner") != nullptr) return true;
            if (Entity* d = director()) d->set_timer(0, -1);
            if (Entity* cat = first_to_leave_alone(); cat != nullptr && gw.g().click == 1) {
                gw.tap(cat->x, cat->y);
            } else {
                gw.step();
            }
        }
        return false;
    }
    // From the banner to the score screen.
    void to_score_screen() {
        gw.run(kBannerFade + 1);
        gw.tap(kBannerX, kBannerY);
        gw.step();
        ASSERT_TRUE(screen_is("rm_score"));
    }
    std::optional<std::string> card_row() {
        Entity* card = gw.first("score_cause");
        if (card == nullptr) return std::nullopt;
        const auto texts = gw.drawn_texts();
        for (const auto& r : game::run::practice_rows()) {
            if (std::find(texts.begin(), texts.end(), std::string(r.name)) != texts.end() &&
                std::find(texts.begin(), texts.end(), std::string(r.rule)) != texts.end()) {
                return std::string(r.name);
            }
        }
        return std::string("(a card without a sheet row)");
    }

private:
    Entity* first_to_leave_alone() {
        for (const char* kind : kLeaveAlone) {
            if (Entity* e = gw.first(kind); e != nullptr && !e->suspended()) return e;
        }
        return nullptr;
    }
};

TEST_F(CauseCard, NamesTheChallengeThatEndedTheRun) {
    struct Case {
        const char* what;
        int azar;  // -1: the run's own first can
        bool pichi;
        const char* row;
    };
    const Case cases[] = {
        {"the first can timed out", -1, false, "LATA"},
        {"a plain can timed out", 0, false, "LATA"},
        {"a cat was tapped", 1, false, "GATO"},
        {"the pichi cat: zero and over", 1, true, "GATO"},
        {"a pair failed", 2, false, "PAREJAS"},
        {"eyes in a can were tapped", 3, false, "OJOS EN LA LATA"},
        {"a can with a cat inside", 4, false, "LATA Y GATO"},
        {"a can with a tail", 5, false, "LATA CON COLA"},
        {"a crossing can got away", 11, false, "LATA QUE CRUZA"},
        {"the countdown ran out", 14, false, "LATA 321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_launch();
        if (c.azar < 0) {
            start_run();
            gw.run(kOpening + 1);
        } else {
            start_held_run();
            send(c.azar);
        }
        if (c.pichi) {
            auto* cat = gw.world().first<game::run::GameCat>();
            ASSERT_NE(cat, nullptr);
            cat->pichi = 1;
        }
        ASSERT_TRUE(lose());
        if (c.pichi) {
            EXPECT_EQ(gw.g().gamescore, 0);
        }
        to_score_screen();
        EXPECT_EQ(card_row(), std::optional<std::string>(c.row));
    }
}

TEST_F(CauseCard, OnlyAfterARun) {
    gw.start("rm_menu");
    gw.run(30);
    gw.world().goto_screen("rm_score");
    gw.step();
    EXPECT_EQ(counted("score_cause"), 0);

    // After a run, then back to the menu and to the score screen again.
    gw.world().goto_screen("rm_game");
    gw.step();
    gw.run(kOpening + 1);
    ASSERT_TRUE(lose());
    to_score_screen();
    EXPECT_EQ(counted("score_cause"), 1);
    gw.tap(kBackX, kButtonY);
    gw.step();
    ASSERT_TRUE(screen_is("rm_menu"));
    gw.world().goto_screen("rm_score");
    gw.step();
    EXPECT_EQ(counted("score_cause"), 0);
}

TEST_F(CauseCard, WaitsForTheNewRecordBanner) {
    start_held_run();
    send(0);
    gw.run(5);
    gw.tap(kSpawnX, kSpawnY);  // one point: a new record on a fresh launch
    ASSERT_EQ(gw.g().gamescore, 1);
    send(0);
    ASSERT_TRUE(lose());
    to_score_screen();
    ASSERT_EQ(counted("score_banner"), 1);
    EXPECT_EQ(counted("score_cause"), 0);
    gw.run(60);
    gw.tap(240, 350);
    gw.run(11);
    EXPECT_EQ(counted("score_banner"), 0);
    EXPECT_EQ(card_row(), std::optional<std::string>("LATA"));
}

TEST_F(CauseCard, ATapPractisesThatChallengeAndItsEndComesBack) {
    start_held_run();
    send(5);  // a can with a tail
    ASSERT_TRUE(lose());
    to_score_screen();
    const double games = gw.g().totalgames;
    const double score = gw.g().gamescore;
    gw.tap(kCardX, kCardY);
    gw.step();
    ASSERT_TRUE(screen_is("rm_practice"));
    EXPECT_EQ(gw.game.practice_row, 5);
    // The practice sends that family only.
    gw.run(kOpening + 1);
    EXPECT_EQ(counted("game_cat_tail"), 1);
    ASSERT_TRUE(lose());
    gw.run(kBannerFade + 1);
    gw.tap(kBannerX, kBannerY);
    gw.step();
    ASSERT_TRUE(screen_is("rm_score"));
    // As the run left it: its score, counted once, the card still there, no
    // banner however the practice went.
    EXPECT_EQ(gw.g().totalgames, games);
    EXPECT_EQ(gw.g().gamescore, score);
    EXPECT_EQ(counted("score_banner"), 0);
    EXPECT_EQ(card_row(), std::optional<std::string>("LATA CON COLA"));
    // The arcade's own ways on are as they were.
    gw.tap(kRetryX, kButtonY);
    gw.step();
    EXPECT_TRUE(screen_is("rm_game"));
}

TEST_F(CauseCard, PracticeFromTheSheetStillReturnsToTheSheet) {
    start_held_run();
    send(1);
    ASSERT_TRUE(lose());
    to_score_screen();
    gw.tap(kCardX, kCardY);
    gw.step();
    ASSERT_TRUE(screen_is("rm_practice"));
    gw.world().goto_screen("rm_clues");
    gw.step();
    gw.tap(240, 74 + 10);  // the sheet's first row
    gw.step();
    ASSERT_TRUE(screen_is("rm_practice"));
    gw.run(kOpening + 1);
    ASSERT_TRUE(lose());
    gw.run(kBannerFade + 1);
    gw.tap(kBannerX, kBannerY);
    gw.step();
    EXPECT_TRUE(screen_is("rm_clues"));
}

TEST_F(CauseCard, StandsClearOfEveryPressAreaAndOnTheField) {
    start_run();
    gw.run(kOpening + 1);
    ASSERT_TRUE(lose());
    to_score_screen();
    Entity* card = gw.first("score_cause");
    ASSERT_NE(card, nullptr);
    const Box b = card->box();
    EXPECT_GE(b.left, 0);
    EXPECT_GE(b.top, 0);
    EXPECT_LE(b.right, kFieldWidth);
    EXPECT_LE(b.bottom, kFieldHeight);
    for (const char* kind : {"score_retry", "score_back", "score_http", "score_highscore",
                             "score_newscore", "music_onoff", "back_room"}) {
        if (Entity* other = gw.first(kind)) {
            EXPECT_FALSE(b.overlaps(other->box())) << kind;
        }
    }
}

TEST(CauseCardRows, EverySpawnCaseHasItsSheetRow) {
    for (int c = 0; c < game::run::kSpawnCases; ++c) {
        const int row = game::run::row_of_case(c);
        ASSERT_GE(row, 0) << c;
        EXPECT_EQ(game::run::practice_rows()[static_cast<std::size_t>(row)].spawn_case, c);
    }
    EXPECT_EQ(game::run::row_of_case(-1), -1);
    EXPECT_EQ(row_named("PAREJAS").spawn_case, 2);
}

}  // namespace
}  // namespace vimbo::test
