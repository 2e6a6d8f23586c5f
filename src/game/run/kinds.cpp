// The arcade run: its screen and every kind of the run's spine, one line per
// kind.
#include <memory>

#include "game/registry.hpp"
#include "game/run/appear.hpp"
#include "game/run/arcade_letters.hpp"
#include "game/run/beard.hpp"
#include "game/run/camouflage.hpp"
#include "game/run/can_away.hpp"
#include "game/run/catncan.hpp"
#include "game/run/cats.hpp"
#include "game/run/colours.hpp"
#include "game/run/countdown.hpp"
#include "game/run/crossing.hpp"
#include "game/run/director.hpp"
#include "game/run/droppings.hpp"
#include "game/run/ending.hpp"
#include "game/run/explosion.hpp"
#include "game/run/eyes.hpp"
#include "game/run/golden.hpp"
#include "game/run/hit.hpp"
#include "game/run/maths.hpp"
#include "game/run/minus.hpp"
#include "game/run/nesting.hpp"
#include "game/run/pairs.hpp"
#include "game/run/plain.hpp"
#include "game/run/popups.hpp"
#include "game/run/repeat.hpp"
#include "game/run/score_draw.hpp"
#include "game/run/shrinking.hpp"
#include "game/run/smoke.hpp"
#include "game/run/tail.hpp"
#include "game/run/tough.hpp"
#include "game/run/ufo.hpp"

namespace vimbo::game {

namespace {
// The kinds made here share one class and one sprite and differ only in the field of GlobalState
// they are tied to. A pointer to member names a field, not an object, so registering needs no
// GlobalState at hand. Its type limits the choice to fields that are a double.
void add_letter_tile(World& world, const char* kind, double GlobalState::*letter) {
    // The tile is built with an argument, so it goes in through a factory. The lambda copies the
    // member pointer, since it can run after this function has returned, when a reference to the
    // parameter would dangle.
    world.add_kind_factory(kind, "spr_abc_tiles",
                           [letter] { return std::make_unique<run::GameAbcTile>(letter); });
}
}  // namespace

// Ties names to the classes, sprites, scripts and screens of the run. The strings are keys that
// the run's code repeats: GameMathsMaster creates "game_maths_a1" by that name, and the nest
// clears its cans by theirs. The compiler cannot compare the two spellings, so renaming a kind
// here means renaming it at each use as well.
void register_run(World& world) {
    using namespace run;

    // Director, end of the run, score display and hit effect.
    world.add_kind<GameMaster>("game_MASTER");
    world.add_kind<GameGameover>("game_gameover");
    world.add_kind<GameOverBanner>("game_over_banner", "spr_gameover_banner");
    world.add_kind<GameScoreDraw>("game_score_draw");
    // The two nest splits and the repeat hit further down use spr_hit1 too, so a change to the
    // picture reaches all four kinds. A nest split shows one of its frames 0 to 10, which the
    // picture must keep.
    world.add_kind<GameHit>("game_hit", "spr_hit1");

    // Score popups.
    world.add_kind<GamePointsPlus1>("game_points_plus1", "spr_points_plus");
    // The four plus kinds have one sprite name between them, so only the class in each line tells
    // them apart; two classes swapped by mistake would still compile.
    world.add_kind<GamePointsPlus2>("game_points_plus2", "spr_points_plus");
    world.add_kind<GamePointsPlus3>("game_points_plus3", "spr_points_plus");
    world.add_kind<GamePointsPlus5>("game_points_plus5", "spr_points_plus");
    world.add_kind<GamePointsMinus1>("game_points_minus1", "spr_points_minus");
    world.add_kind<GamePointsMinus2>("game_points_minus2", "spr_points_minus");
    world.add_kind<GamePointsMinus3>("game_points_minus3", "spr_points_minus");
    world.add_kind<GamePointsMinus5>("game_points_minus5", "spr_points_minus");
    world.add_kind<GamePointsDivide2>("game_points_divide2", "spr_points_divide");
    world.add_kind<GamePointsDivide3>("game_points_divide3", "spr_points_divide");
    world.add_kind<GamePointsZero>("game_points_zero", "spr_points_zero");
    world.add_kind<GamePointsZeroOver>("game_points_zero_over", "spr_points_zero_over");

    // Plain can, cat and decoys.
    world.add_kind<GameCan>("game_can", "spr_can");
    // When created, it puts a real game_can somewhere within x 55 to 425 and y 200 to 350, then
    // removes itself after 24 frames. The can has 25 frames of its own, so the decoy is gone one
    // frame before the can times out.
    world.add_kind<GameCanDistraction>("game_can_distraction", "spr_can_distraction");
    // Works through TapInTime like the plain can, but with 24 frames instead of 25 and its own
    // death counter. One time in eight it takes frame 1, and missing it then ends the run through
    // zero instead of at once.
    world.add_kind<GameCanFalsecat>("game_can_falsecat", "spr_can_falsecat");
    world.add_kind<GameCat>("game_cat", "spr_cat");
    // Draw 13 of the pair table names this kind, so it also turns up as one half of a pair.
    world.add_kind<GameCatFalsecan>("game_cat_falsecan", "spr_cat_falsecan");
    world.add_kind<GameCatFalsecanPiju>("game_cat_falsecan_piju", "spr_cat_falsecan_piju");
    world.add_kind<GameCatFalsecanPichi>("game_cat_falsecan_pichi", "spr_cat_falsecan_pichi");

    // Side-entry can and cat, with their arrow and movement scripts.
    world.add_script("tml_appearL", appear_script_from_left());
    world.add_script("tml_appearR", appear_script_from_right());
    world.add_kind<GameAppear>("game_appear", "spr_appear");
    world.add_kind<GameAppearcat>("game_appearcat", "spr_appearcat");
    world.add_kind<GameAppearArrow>("game_appear_arrow", "spr_appear_arrow");

    // Crossing can and cat.
    world.add_kind<GameHorizontal>("game_horizontal", "spr_can");
    // The crossing kinds start with the sprites of the plain can and the plain cat, so a change to
    // either picture shows in both challenges.
    world.add_kind<GameHorizoncat>("game_horizoncat", "spr_cat");

    // Three colours.
    world.add_kind<GameColoursMaster>("game_colours_master");
    world.add_kind<GameColoursA>("game_colours_a", "spr_colours");
    world.add_kind<GameColoursB>("game_colours_b", "spr_colours");
    world.add_kind<GameColoursC>("game_colours_c", "spr_colours");

    // Maths cans.
    world.add_kind<GameMathsMaster>("game_maths_master");
    // The four cans share one sprite and start on its closed frame, so nothing in the picture
    // gives away which is which before a tap. The master has no sprite: it only places the cans
    // and keeps their time.
    world.add_kind<GameMathsA1>("game_maths_a1", "spr_can_maths");
    // The classes of a1 and a2 behave the same, yet each needs its own kind: the master creates
    // one can per name in its list and gives each name a different place.
    world.add_kind<GameMathsA2>("game_maths_a2", "spr_can_maths");
    world.add_kind<GameMathsB>("game_maths_b", "spr_can_maths");
    world.add_kind<GameMathsC>("game_maths_c", "spr_can_maths");

    // Nesting cans.
    world.add_kind<GameRussianMaster>("game_russian_master");
    // One picture serves all three sizes, drawn at scale 2, 1 and 0.6. A tapped big or medium can
    // does not create the next layer itself; it leaves a split, which does so 5 frames later.
    world.add_kind<GameRussianBig>("game_russian_big", "spr_russian");
    world.add_kind<GameRussianMed>("game_russian_med", "spr_russian");
    world.add_kind<GameRussianSma>("game_russian_sma", "spr_russian");
    // Takes the place of a small can one time in eight. It counts as a finished piece the moment
    // it appears, so the nest can reach its seven without it being tapped.
    world.add_kind<GameRussianCat>("game_russian_cat", "spr_russian_cat");
    // The two splits look alike but land differently: this one brings two medium cans at fixed
    // places, the next one two small pieces placed around the split itself.
    world.add_kind<GameRussianHit1>("game_russian_hit1", "spr_hit1");
    world.add_kind<GameRussianHit2>("game_russian_hit2", "spr_hit1");

    // Camouflaged can and cat, with their outcomes.
    world.add_kind<GameCamo>("game_camo", "spr_camo");
    world.add_kind<GameCamoYes>("game_camo_yes", "spr_camo");
    world.add_kind<GameCamoNo>("game_camo_no", "spr_camo");
    world.add_kind<GameCatCamo>("game_cat_camo", "spr_cat_camo");
    world.add_kind<GameCatCamoYes>("game_cat_camo_yes", "spr_cat_camo");
    world.add_kind<GameCatCamoNo>("game_cat_camo_no", "spr_cat_camo_angry");

    // Golden can and its fake.
    world.add_kind<GameGolden>("game_golden", "spr_golden");
    world.add_kind<GameGoldenfake>("game_goldenfake", "spr_goldenfake");
    world.add_kind<GameGoldenfakeNo>("game_goldenfake_no", "spr_goldenfake_no");

    // Countdown can and its badge.
    world.add_kind<GameTimerCan>("game_timer_can", "spr_timer_can");
    world.add_kind<GameTimer321>("game_timer_321", "spr_timer_321");

    // Droppings.
    world.add_kind<GameCanShit>("game_can_shit", "spr_can_shit");
    world.add_kind<GameShitOut>("game_shit_out", "spr_shit_out");
    world.add_kind<GameShit>("game_shit", "spr_shit");

    // Smoke and toxic gas.
    world.add_kind<GameSmokeCan>("game_smoke_can", "spr_smoke_can");
    // The last draw of the pair table chooses between this kind and game_smoke_can with equal
    // odds, so both names have to stay registered.
    world.add_kind<GameToxicCan>("game_toxic_can", "spr_toxic_can");
    world.add_kind<GameSmokeOk>("game_smoke_ok", "spr_smoke_ok");
    world.add_kind<GameSmokeOut>("game_smoke_out", "spr_smoke_out");
    world.add_kind<GameToxicOut>("game_toxic_out", "spr_toxic_out");
    world.add_kind<GameSmokegas>("game_smokegas", "spr_smokegas");
    // Both toxic gas kinds start from the same sprite; only their classes differ.
    world.add_kind<GameToxicgas1>("game_toxicgas1", "spr_toxicgas");
    world.add_kind<GameToxicgas2>("game_toxicgas2", "spr_toxicgas");

    // Pairs.
    world.add_kind<GamePairsMaster>("game_pairs_master");

    // Eyes in a can.
    world.add_kind<GameCatEyesMaster>("game_cat_eyes_master");
    world.add_kind<GameCatEyesPiju>("game_cat_eyes_piju", "spr_cat_eyes_piju");
    // In a pair, an eyes draw of 7 gives this kind and 0 to 6 give game_cat_eyes_piju, so this is
    // the rarer of the two.
    world.add_kind<GameCatEyesPichi>("game_cat_eyes_pichi", "spr_cat_eyes_pichi");
    world.add_kind<GameCatEyesFail>("game_cat_eyes_fail", "spr_cat_eyes_fail");

    // Can'n'cat.
    world.add_kind<GameCatncan>("game_catncan", "spr_catncan");
    world.add_kind<GameCatncanPiju>("game_catncan_piju", "spr_catncan_piju");
    world.add_kind<GameCatncanPichi>("game_catncan_pichi", "spr_catncan_pichi");

    // The cat's tail.
    world.add_kind<GameCatTail>("game_cat_tail", "spr_cat_tail");

    // The can under the cat.
    world.add_kind<GameCanAwayCat>("game_can_away_cat", "spr_can_away_cat");
    // Shares spr_can with the plain can and the crossing can, so editing that picture changes all
    // three.
    world.add_kind<GameCanAway>("game_can_away", "spr_can");
    world.add_kind<GameCatEyesAway>("game_cat_eyes_away");

    // The challenges only practice sends. Tough can.
    world.add_kind<GameChuck>("game_chuck", "spr_chuck");
    world.add_kind<GameChuckHealth>("game_chuck_health");

    // Repeating can.
    world.add_kind<GameRepeat>("game_repeat", "spr_can_repeat");
    world.add_kind<GameRepeatHit>("game_repeat_hit", "spr_hit1");
    world.add_kind<GameRepeatCats>("game_repeat_cats");

    // Shrinking can.
    world.add_kind<GameBigsmall>("game_bigsmall", "spr_can_bigsmall");

    // Minus can.
    world.add_kind<GameCanMinus>("game_can_minus", "spr_can_minus");

    // An explosion, ready for a challenge that wants one.
    world.add_kind<Explosion>("explosion", "spr_explosion");

    // The UFO, its bars, its health bar and its flight.
    world.add_script("tml_ovni", ovni_script());
    world.add_kind<GameOvni>("game_ovni", "spr_can_ovni");
    world.add_kind<GameOvniHealth>("game_ovni_health");
    world.add_kind<GameOvniWall>("game_ovni_wall", "spr_ovni_wall");

    // Bearded can and its hairs.
    world.add_kind<GameCanBeard>("game_can_beard", "spr_can_beard");
    world.add_kind<GameCanHair>("game_can_hair", "spr_can_hair");

    // Arcade letters, on the letters game's tiles.
    world.add_kind<GameAbcMaster>("game_abc_master");
    // The number in the kind's name and the number of the field must stay in step through these
    // five lines. A field named twice would still compile, but would tie two kinds to the same
    // value.
    add_letter_tile(world, "game_abc1", &GlobalState::letter1);
    add_letter_tile(world, "game_abc2", &GlobalState::letter2);
    add_letter_tile(world, "game_abc3", &GlobalState::letter3);
    add_letter_tile(world, "game_abc4", &GlobalState::letter4);
    add_letter_tile(world, "game_abc5", &GlobalState::letter5);

    // The game screen: the director and the pause overlay.
    world.add_screen(Screen{"rm_game",
                            {{"game_MASTER", 0, 0}, {"master_pause", 0, 0}},
                            {"spr_game_bkg", "", "", "", "", "", "", ""}});
    // Practice: the same run, sending only the challenge chosen on the sheet.
    world.add_screen(Screen{"rm_practice",
                            {{"game_MASTER", 0, 0}, {"master_pause", 0, 0}},
                            {"spr_game_bkg", "", "", "", "", "", "", ""}});
}

}  // namespace vimbo::game
