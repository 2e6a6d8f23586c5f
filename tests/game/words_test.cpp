// The game's words in English, and how a player's device is answered: the
// language follows the device, the table covers the game's texts, and the
// device buzzes for a can taken and for a failure.
#include "game/words/words.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/looks.hpp"
#include "core/world.hpp"
#include "game/game.hpp"
#include "game/run/practice.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

using game::Language;

TEST(Words, TheLanguageIsEnglishOnlyForEnglishNames) {
    const struct {
        const char* name;
        Language expected;
    } cases[] = {
        {"en", Language::english},    {"en_GB.UTF-8", Language::english},
        {"en-US", Language::english}, {"EN", Language::english},
        {"es", Language::spanish},    {"es_ES.UTF-8", Language::spanish},
        {"fr_FR", Language::spanish}, {"C", Language::spanish},
        {"", Language::spanish},      {"eng", Language::spanish},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::language_named(c.name), c.expected) << "\"" << c.name << "\"";
    }
}

TEST(Words, NumbersInATextKeepTheirPlaces) {
    const struct {
        const char* spanish;
        bool found;
        const char* english;
    } cases[] = {
        {"PISTAS", true, "HINTS"},
        {"LATA 321:    99999", true, "CAN 321:     99999"},
        {"3 COLORES:   7", true, "3 COLOURS:   7"},
        {"min 5 max 12 letras", true, "min 5 max 12 letters"},
        {"12345", false, ""},
        {"UNA FRASE QUE NO ESTÁ", false, ""},
    };
    for (const auto& c : cases) {
        std::string english;
        EXPECT_EQ(game::find_english(c.spanish, english), c.found) << c.spanish;
        if (c.found) {
            EXPECT_EQ(english, c.english);
        }
    }
}

TEST(Words, EachTextIsInTheTableOnceAndItsNumbersStayInBothLanguages) {
    std::set<std::string_view> seen;
    for (const game::Words& w : game::all_words()) {
        EXPECT_TRUE(seen.insert(w.spanish).second) << "twice: " << w.spanish;
        EXPECT_EQ(std::count(w.spanish.begin(), w.spanish.end(), '#'),
                  std::count(w.english.begin(), w.english.end(), '#'))
            << w.spanish;
        EXPECT_FALSE(w.english.empty()) << w.spanish;
    }
}

TEST(Words, EveryRowOfTheChallengeSheetHasItsEnglish) {
    for (const game::run::PracticeRow& row : game::run::practice_rows()) {
        for (const std::string& text : {std::string(row.name), std::string(row.rule)}) {
            std::string english;
            EXPECT_TRUE(game::find_english(text, english)) << text;
        }
    }
}

TEST(Words, ThePlayersNameAndTheScoreAreNeverTranslated) {
    const game::EnglishLooks english;
    EXPECT_EQ(english.text("fnt_drawname", "GATO"), "GATO");
    EXPECT_EQ(english.text("fnt_ui", "GATO"), "CAT");
    EXPECT_EQ(english.text("fnt_ui", "SIN TRADUCIR"), "SIN TRADUCIR");
}

// The English looks draw the sprites whose pictures hold words with their
// English pictures, and every other sprite as it is: the English sprite is
// the same sprite (size, origin, frames, screens) under the name "en_<name>",
// the same object each time it is asked for, and what a canvas is given.
TEST(Words, TheEnglishLooksSwapExactlyTheSpritesWithEnglishPictures) {
    World world(Ports{}, nullptr);
    game::install(world);
    const std::set<std::string_view> listed(game::english_pictures().begin(),
                                            game::english_pictures().end());
    EXPECT_EQ(listed.size(), game::english_pictures().size()) << "a sprite listed twice";
    for (const std::string_view name : listed) {
        EXPECT_NE(world.find_sprite(name), nullptr) << "no such sprite: " << name;
    }
    const game::EnglishLooks english;
    std::size_t swapped = 0;
    for (const SpriteInfo* s : world.sprites()) {
        SCOPED_TRACE(s->name);
        const SpriteInfo& shown = english.sprite(*s);
        if (!listed.contains(s->name)) {
            EXPECT_EQ(&shown, s);
            continue;
        }
        ++swapped;
        EXPECT_EQ(shown.name, "en_" + s->name);
        EXPECT_EQ(shown.frames, s->frames);
        EXPECT_EQ(shown.width, s->width);
        EXPECT_EQ(shown.height, s->height);
        EXPECT_EQ(shown.origin_x, s->origin_x);
        EXPECT_EQ(shown.origin_y, s->origin_y);
        EXPECT_EQ(shown.screens, s->screens);
        EXPECT_EQ(&english.sprite(*s), &shown) << "a new copy each time";
    }
    EXPECT_EQ(swapped, listed.size());

    // Through a canvas: the English looks draw the English picture, no looks the Spanish.
    const SpriteInfo* pause = world.find_sprite("spr_pause");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(listed.contains("spr_pause"));
    RecordingCanvas drawn;
    LooksCanvas shown(drawn, english);
    shown.sprite(*pause, 0, 0, 0, 1, 1, 0, 1);
    shown.sprite_stretched(*pause, 0, 0, 0, 10, 10, 1);
    ASSERT_EQ(drawn.lines.size(), 2U);
    EXPECT_EQ(drawn.lines[0].rfind("sprite en_spr_pause 0 ", 0), 0U) << drawn.lines[0];
    EXPECT_EQ(drawn.lines[1].rfind("stretched en_spr_pause 0 ", 0), 0U) << drawn.lines[1];
}

TEST_F(RunTest, TheDeviceBuzzesShortForACanTakenAndLongForAFailure) {
    for (const bool vibration : {true, false}) {
        fresh_launch();
        gw.game.presentation.vibration = vibration;
        start_run();
        hold_director();
        place("game_can", kSpawnX, kSpawnY);
        gw.tap(kSpawnX, kSpawnY);
        gw.run(40);
        place("game_cat", kSpawnX, kSpawnY);
        gw.tap(kSpawnX, kSpawnY);
        ASSERT_TRUE(gw.run_until([&] { return gw.count("game_gameover") > 0; }, 200));
        gw.run(2);
        if (vibration) {
            // One short buzz for each can taken (the run's own first can may
            // stand under the same tap), then one long one for the failure.
            const auto& b = gw.haptics.buzzes;
            ASSERT_GE(b.size(), 2U);
            EXPECT_TRUE(
                std::all_of(b.begin(), b.end() - 1, [](int ms) { return ms == game::kBuzzTaken; }));
            EXPECT_EQ(b.back(), game::kBuzzFailed);
        } else {
            EXPECT_TRUE(gw.haptics.buzzes.empty());
        }
        gw.haptics.buzzes.clear();
    }
}

}  // namespace
}  // namespace vimbo::test
