// The arcade run's sprite table: cans, cats, decoys, hit splashes, score
// popups, the game-over picture and the background. The SVG files live in
// assets/sprites/ and are written by tools/art/run/make_run_sprites.py.
#include "game/registry.hpp"

namespace vimbo::game {

void add_run_sprites(World& world) {
    // Cans and cats, centred on their entity.
    world.add_sprite({"spr_can", 6, 110, 150, 55, 75});
    world.add_sprite({"spr_cat", 4, 150, 150, 75, 75});
    world.add_sprite({"spr_pichi_normal", 4, 150, 150, 75, 75});
    world.add_sprite({"spr_cats_angry", 2, 150, 150, 75, 75});

    // Decoys: the can dressed as a cat, the cat hiding in a can costume (with
    // its marker overlay and its two outcomes) and the ball of yarn.
    world.add_sprite({"spr_can_falsecat", 2, 150, 150, 75, 75});
    world.add_sprite({"spr_cat_falsecan", 4, 150, 150, 75, 75});
    world.add_sprite({"spr_cat_empty", 2, 150, 150, 75, 75});
    world.add_sprite({"spr_cat_falsecan_piju", 6, 150, 150, 75, 75});
    world.add_sprite({"spr_cat_falsecan_pichi", 6, 150, 150, 75, 75});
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

    // Score popups, anchored at their left middle.
    world.add_sprite({"spr_points_plus", 4, 100, 56, 0, 28});
    world.add_sprite({"spr_points_minus", 4, 100, 56, 0, 28});
    world.add_sprite({"spr_points_divide", 3, 100, 56, 0, 28});
    world.add_sprite({"spr_points_zero", 1, 100, 56, 0, 28});
    world.add_sprite({"spr_points_zero_over", 1, 100, 56, 0, 28});

    // Full-screen pictures, from the top-left corner.
    world.add_sprite({"spr_gameover_banner", 1, 480, 800, 0, 0});
    world.add_sprite({"spr_game_bkg", 1, 480, 800, 0, 0});
}

}  // namespace vimbo::game
