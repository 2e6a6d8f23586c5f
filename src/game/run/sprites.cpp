// The arcade run's sprite table: cans, cats, decoys, hit splashes, score
// popups, the game-over picture and the background. The SVG files live in
// assets/sprites/ and are written by tools/art/run/make_run_sprites.py.
#include "game/registry.hpp"

namespace vimbo::game {

void add_run_sprites(World& world) {
    // The arcade's pieces are also drawn by practice, the challenge sheet's
    // pictures and the tutorial's courses.
    SpritesFor arcade(world, {"rm_game", "rm_practice", "rm_clues", "rm_tutorial"});
    // The hit splash also marks the mini-game's right letters.
    SpritesFor arcade_and_letters(
        world, {"rm_game", "rm_practice", "rm_clues", "rm_tutorial", "rm_mini_abc"});
    // Cans and cats, centred on their entity; every look that can be half of a
    // pair is narrower than 120 px, the distance between the halves, so that a
    // tap on the line between them reaches only one.
    arcade.add({"spr_can", 6, 110, 150, 55, 75});
    arcade.add({"spr_cat", 4, 118, 150, 59, 75});
    arcade.add({"spr_pichi_normal", 4, 118, 150, 59, 75});
    arcade.add({"spr_cats_angry", 2, 118, 150, 59, 75});

    // Decoys: the can dressed as a cat, the cat hiding in a can costume (with
    // its marker overlay and its two outcomes) and the ball of yarn.
    arcade.add({"spr_can_falsecat", 2, 118, 150, 59, 75});
    arcade.add({"spr_cat_falsecan", 4, 118, 150, 59, 75});
    arcade.add({"spr_cat_empty", 2, 118, 150, 59, 75});
    arcade.add({"spr_cat_falsecan_piju", 6, 118, 150, 59, 75});
    arcade.add({"spr_cat_falsecan_pichi", 6, 118, 150, 59, 75});
    arcade.add({"spr_can_distraction", 4, 150, 150, 75, 75});

    // Comic hit splashes (the run shows frames 0..9, the nesting split 0..10,
    // the tutorial all twelve).
    arcade_and_letters.add({"spr_hit1", 12, 160, 160, 80, 80});

    // Side entry: the upright can and cat are drawn up and inward of their
    // origin, which starts outside the edge; the runtime tilts the can and
    // mirrors both for a right entry. The arrow points back to the side.
    arcade.add({"spr_appear", 6, 110, 150, 19.6, 210.4});
    arcade.add({"spr_appearcat", 4, 150, 150, -30, 120});
    arcade.add({"spr_appear_arrow", 2, 120, 120, 60, 60});

    // Three colours: narrower than the 90 pixels between the cans.
    arcade.add({"spr_colours", 6, 84, 124, 42, 62});

    // Maths cans: smaller than the 120 by 130 pixels between their places.
    arcade.add({"spr_can_maths", 4, 100, 120, 50, 60});

    // Nesting cans and cats, shown at scales 2, 1 and 0.6: at 0.6 narrower
    // than the 60 pixels between the small pieces.
    arcade.add({"spr_russian", 6, 96, 130, 48, 65});
    arcade.add({"spr_russian_cat", 4, 96, 130, 48, 65});
    arcade.add({"spr_russian_pichi", 4, 96, 130, 48, 65});
    arcade.add({"spr_russian_cat_angry", 2, 96, 130, 48, 65});

    // Camouflage: the can (frame 1 its missed look) and the cat.
    arcade.add({"spr_camo", 2, 110, 150, 55, 75});
    arcade.add({"spr_cat_camo", 4, 150, 150, 75, 75});
    arcade.add({"spr_cat_camo_angry", 1, 150, 150, 75, 75});

    // The golden can, its fake and the fake's mark.
    arcade.add({"spr_golden", 6, 110, 150, 55, 75});
    arcade.add({"spr_goldenfake", 6, 110, 150, 55, 75});
    arcade.add({"spr_goldenfake_no", 4, 160, 160, 80, 80});

    // The countdown can and its badge, which sits at the can's top right.
    arcade.add({"spr_timer_can", 1, 110, 150, 55, 75});
    arcade.add({"spr_timer_321", 4, 64, 64, -8, 102});

    // Droppings: the can, the can after the tap and one dropping (drawn small,
    // shown three and a half times its size).
    arcade.add({"spr_can_shit", 4, 118, 150, 59, 75});
    arcade.add({"spr_shit_out", 4, 150, 150, 75, 75});
    arcade.add({"spr_shit", 4, 24, 20, 12, 10});

    // Smoke and toxic cans: tall, so that the valve on top stands at least 80
    // px above the can's place; the colour overlay and the pieces they turn
    // into share the can's place in the picture.
    arcade.add({"spr_smoke_can", 4, 110, 190, 55, 110});
    arcade.add({"spr_toxic_can", 4, 110, 190, 55, 110});
    arcade.add({"spr_smokecolor", 6, 110, 190, 55, 110});
    arcade.add({"spr_smoke_ok", 4, 110, 190, 55, 110});
    arcade.add({"spr_smoke_out", 6, 170, 190, 85, 110});
    arcade.add({"spr_toxic_out", 6, 170, 190, 85, 110});

    // Cans with a cat inside, all 118 px wide so that the halves of a pair
    // (120 px apart) never share a press: the can drawn under the eyes and
    // the can's colour drawn with the tail and the can'n'cat share one place.
    arcade.add({"spr_can_normal", 6, 118, 160, 59, 90});
    arcade.add({"spr_only_colours", 6, 118, 160, 59, 90});
    arcade.add({"spr_cat_eyes_piju", 4, 118, 160, 59, 90});
    arcade.add({"spr_cat_eyes_pichi", 4, 118, 160, 59, 90});
    arcade.add({"spr_cat_eyes_fail", 2, 118, 160, 59, 90});
    arcade.add({"spr_catncan", 4, 118, 160, 59, 90});
    arcade.add({"spr_catncan_piju", 6, 118, 160, 59, 90});
    arcade.add({"spr_catncan_pichi", 6, 118, 160, 59, 90});
    arcade.add({"spr_cat_tail", 4, 118, 160, 59, 90});
    arcade.add({"spr_cat_tail_pichi", 4, 118, 160, 59, 90});
    arcade.add({"spr_cat_tail_angry", 2, 118, 160, 59, 90});

    // The cat lying over the can under it (the can is a plain can look).
    arcade.add({"spr_can_away_cat", 4, 180, 170, 90, 100});

    // The challenges only practice sends, drawn there and on the sheet.
    SpritesFor practice_only(world, {"rm_practice", "rm_clues"});
    // The tough can with its cracks, the
    // repeating, shrinking and minus cans (the six can looks, each with its
    // mark) and the explosion.
    practice_only.add({"spr_chuck", 4, 120, 160, 60, 80});
    practice_only.add({"spr_chuckbreak", 3, 120, 160, 60, 80});
    practice_only.add({"spr_can_repeat", 6, 110, 150, 55, 75});
    practice_only.add({"spr_can_bigsmall", 6, 110, 150, 55, 75});
    practice_only.add({"spr_can_minus", 6, 110, 150, 55, 75});
    practice_only.add({"spr_explosion", 8, 200, 200, 100, 100});

    // The UFO and its glow share their frames; its bar is one pixel wide,
    // stretched across the field.
    practice_only.add({"spr_can_ovni", 4, 150, 100, 75, 50});
    practice_only.add({"spr_can_ovniglow", 4, 150, 100, 75, 50});
    practice_only.add({"spr_ovni_wall", 1, 1, 16, 0, 8});

    // The bearded can is drawn half as big again with its faces over it; a
    // hair is narrower than the 10 px between two hairs.
    practice_only.add({"spr_can_beard", 6, 120, 160, 60, 80});
    practice_only.add({"spr_beard_faces", 3, 120, 160, 60, 80});
    practice_only.add({"spr_can_hair", 3, 9, 9, 4.5, 4.5});

    // Score popups, anchored at their left middle.
    arcade.add({"spr_points_plus", 4, 100, 56, 0, 28});
    arcade.add({"spr_points_minus", 4, 100, 56, 0, 28});
    arcade.add({"spr_points_divide", 3, 100, 56, 0, 28});
    arcade.add({"spr_points_zero", 1, 100, 56, 0, 28});
    arcade.add({"spr_points_zero_over", 1, 100, 56, 0, 28});

    // Full-screen pictures, from the top-left corner, drawn only where runs
    // are played (the tutorial's courses have their own failure picture).
    SpritesFor runs(world, {"rm_game", "rm_practice"});
    runs.add({"spr_gameover_banner", 1, 480, 800, 0, 0});
    runs.add({"spr_game_bkg", 1, 480, 800, 0, 0});
    // Gas clouds: two side by side tile the field as they drift and wrap.
    // The tutorial's smoke step has the smoke.
    SpritesFor(world, {"rm_game", "rm_practice", "rm_tutorial"})
        .add({"spr_smokegas", 1, 480, 800, 0, 0});
    runs.add({"spr_toxicgas", 1, 480, 800, 0, 0});
}

}  // namespace vimbo::game
