// The arcade run's sprite table: cans, cats, decoys, hit splashes, score
// popups, the game-over picture and the background. The SVG files live in
// assets/sprites/ and are written by tools/art/run/make_run_sprites.py.
#include "game/registry.hpp"

namespace vimbo::game {

void add_run_sprites(World& world) {
    // Cans and cats, centred on their entity; every look that can be half of a
    // pair is narrower than 120 px, the distance between the halves, so that a
    // tap on the line between them reaches only one.
    world.add_sprite({"spr_can", 6, 110, 150, 55, 75});
    world.add_sprite({"spr_cat", 4, 118, 150, 59, 75});
    world.add_sprite({"spr_pichi_normal", 4, 118, 150, 59, 75});
    world.add_sprite({"spr_cats_angry", 2, 118, 150, 59, 75});

    // Decoys: the can dressed as a cat, the cat hiding in a can costume (with
    // its marker overlay and its two outcomes) and the ball of yarn.
    world.add_sprite({"spr_can_falsecat", 2, 118, 150, 59, 75});
    world.add_sprite({"spr_cat_falsecan", 4, 118, 150, 59, 75});
    world.add_sprite({"spr_cat_empty", 2, 118, 150, 59, 75});
    world.add_sprite({"spr_cat_falsecan_piju", 6, 118, 150, 59, 75});
    world.add_sprite({"spr_cat_falsecan_pichi", 6, 118, 150, 59, 75});
    world.add_sprite({"spr_can_distraction", 4, 150, 150, 75, 75});

    // Comic hit splashes (the run shows frames 0..9, the nesting split 0..10,
    // the tutorial all twelve).
    world.add_sprite({"spr_hit1", 12, 160, 160, 80, 80});

    // Side entry: the upright can and cat are drawn up and inward of their
    // origin, which starts outside the edge; the runtime tilts the can and
    // mirrors both for a right entry. The arrow points back to the side.
    world.add_sprite({"spr_appear", 6, 110, 150, 19.6, 210.4});
    world.add_sprite({"spr_appearcat", 4, 150, 150, -30, 120});
    world.add_sprite({"spr_appear_arrow", 2, 120, 120, 60, 60});

    // Three colours: narrower than the 90 pixels between the cans.
    world.add_sprite({"spr_colours", 6, 84, 124, 42, 62});

    // Maths cans: smaller than the 120 by 130 pixels between their places.
    world.add_sprite({"spr_can_maths", 4, 100, 120, 50, 60});

    // Nesting cans and cats, shown at scales 2, 1 and 0.6: at 0.6 narrower
    // than the 60 pixels between the small pieces.
    world.add_sprite({"spr_russian", 6, 96, 130, 48, 65});
    world.add_sprite({"spr_russian_cat", 4, 96, 130, 48, 65});
    world.add_sprite({"spr_russian_pichi", 4, 96, 130, 48, 65});
    world.add_sprite({"spr_russian_cat_angry", 2, 96, 130, 48, 65});

    // Camouflage: the can (frame 1 its missed look) and the cat.
    world.add_sprite({"spr_camo", 2, 110, 150, 55, 75});
    world.add_sprite({"spr_cat_camo", 4, 150, 150, 75, 75});
    world.add_sprite({"spr_cat_camo_angry", 1, 150, 150, 75, 75});

    // The golden can, its fake and the fake's mark.
    world.add_sprite({"spr_golden", 6, 110, 150, 55, 75});
    world.add_sprite({"spr_goldenfake", 6, 110, 150, 55, 75});
    world.add_sprite({"spr_goldenfake_no", 4, 160, 160, 80, 80});

    // The countdown can and its badge, which sits at the can's top right.
    world.add_sprite({"spr_timer_can", 1, 110, 150, 55, 75});
    world.add_sprite({"spr_timer_321", 4, 64, 64, -8, 102});

    // Droppings: the can, the can after the tap and one dropping (drawn small,
    // shown three and a half times its size).
    world.add_sprite({"spr_can_shit", 4, 118, 150, 59, 75});
    world.add_sprite({"spr_shit_out", 4, 150, 150, 75, 75});
    world.add_sprite({"spr_shit", 4, 24, 20, 12, 10});

    // Smoke and toxic cans: tall, so that the valve on top stands at least 80
    // px above the can's place; the colour overlay and the pieces they turn
    // into share the can's place in the picture.
    world.add_sprite({"spr_smoke_can", 4, 110, 190, 55, 110});
    world.add_sprite({"spr_toxic_can", 4, 110, 190, 55, 110});
    world.add_sprite({"spr_smokecolor", 6, 110, 190, 55, 110});
    world.add_sprite({"spr_smoke_ok", 4, 110, 190, 55, 110});
    world.add_sprite({"spr_smoke_out", 6, 170, 190, 85, 110});
    world.add_sprite({"spr_toxic_out", 6, 170, 190, 85, 110});

    // Cans with a cat inside, all 118 px wide so that the halves of a pair
    // (120 px apart) never share a press: the can drawn under the eyes and
    // the can's colour drawn with the tail and the can'n'cat share one place.
    world.add_sprite({"spr_can_normal", 6, 118, 160, 59, 90});
    world.add_sprite({"spr_only_colours", 6, 118, 160, 59, 90});
    world.add_sprite({"spr_cat_eyes_piju", 4, 118, 160, 59, 90});
    world.add_sprite({"spr_cat_eyes_pichi", 4, 118, 160, 59, 90});
    world.add_sprite({"spr_cat_eyes_fail", 2, 118, 160, 59, 90});
    world.add_sprite({"spr_catncan", 4, 118, 160, 59, 90});
    world.add_sprite({"spr_catncan_piju", 6, 118, 160, 59, 90});
    world.add_sprite({"spr_catncan_pichi", 6, 118, 160, 59, 90});
    world.add_sprite({"spr_cat_tail", 4, 118, 160, 59, 90});
    world.add_sprite({"spr_cat_tail_pichi", 4, 118, 160, 59, 90});
    world.add_sprite({"spr_cat_tail_angry", 2, 118, 160, 59, 90});

    // The cat lying over the can under it (the can is a plain can look).
    world.add_sprite({"spr_can_away_cat", 4, 180, 170, 90, 100});

    // The challenges only practice sends: the tough can with its cracks, the
    // repeating, shrinking and minus cans (the six can looks, each with its
    // mark) and the explosion.
    world.add_sprite({"spr_chuck", 4, 120, 160, 60, 80});
    world.add_sprite({"spr_chuckbreak", 3, 120, 160, 60, 80});
    world.add_sprite({"spr_can_repeat", 6, 110, 150, 55, 75});
    world.add_sprite({"spr_can_bigsmall", 6, 110, 150, 55, 75});
    world.add_sprite({"spr_can_minus", 6, 110, 150, 55, 75});
    world.add_sprite({"spr_explosion", 8, 200, 200, 100, 100});

    // The UFO and its glow share their frames; its bar is one pixel wide,
    // stretched across the field.
    world.add_sprite({"spr_can_ovni", 4, 150, 100, 75, 50});
    world.add_sprite({"spr_can_ovniglow", 4, 150, 100, 75, 50});
    world.add_sprite({"spr_ovni_wall", 1, 1, 16, 0, 8});

    // The bearded can is drawn half as big again with its faces over it; a
    // hair is narrower than the 10 px between two hairs.
    world.add_sprite({"spr_can_beard", 6, 120, 160, 60, 80});
    world.add_sprite({"spr_beard_faces", 3, 120, 160, 60, 80});
    world.add_sprite({"spr_can_hair", 3, 9, 9, 4.5, 4.5});

    // Score popups, anchored at their left middle.
    world.add_sprite({"spr_points_plus", 4, 100, 56, 0, 28});
    world.add_sprite({"spr_points_minus", 4, 100, 56, 0, 28});
    world.add_sprite({"spr_points_divide", 3, 100, 56, 0, 28});
    world.add_sprite({"spr_points_zero", 1, 100, 56, 0, 28});
    world.add_sprite({"spr_points_zero_over", 1, 100, 56, 0, 28});

    // Full-screen pictures, from the top-left corner.
    world.add_sprite({"spr_gameover_banner", 1, 480, 800, 0, 0});
    world.add_sprite({"spr_game_bkg", 1, 480, 800, 0, 0});
    // Gas clouds: two side by side tile the field as they drift and wrap.
    world.add_sprite({"spr_smokegas", 1, 480, 800, 0, 0});
    world.add_sprite({"spr_toxicgas", 1, 480, 800, 0, 0});
}

}  // namespace vimbo::game
