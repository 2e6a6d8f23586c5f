// The mini-games' sprite table. The SVG files live in assets/sprites/ and are
// written by tools/art/minigames/make_mini_sprites.py and (the rule cards and
// the back key's question) tools/art/minigames/make_rule_cards.py.
#include "game/registry.hpp"

namespace vimbo::game {

void add_minigame_sprites(World& world) {
    SpritesFor menu(world, {"rm_minigames"});
    SpritesFor basket(world, {"rm_mini_basket"});
    // The letter tiles and the walls also serve the arcade's letters challenge,
    // played in practice and shown on the challenge sheet.
    SpritesFor letters(world, {"rm_mini_abc", "rm_practice", "rm_clues"});
    SpritesFor abc(world, {"rm_mini_abc"});
    SpritesFor western(world, {"rm_mini_western"});
    SpritesFor walls(world, {"rm_mini_western", "rm_mini_abc", "rm_practice"});
    // The menu's three entries: frame 0 is the still, locked look.
    menu.add({"spr_mini_01", 4, 140, 150, 70, 75});
    menu.add({"spr_mini_02", 4, 140, 150, 70, 75});
    menu.add({"spr_mini_03", 4, 140, 150, 70, 75});

    // Basket: the can (frame 1 the two-point can), its shots, the basket
    // waiting and after a catch, and the hint arrow that grows upward.
    basket.add({"spr_basketcan", 2, 60, 84, 30, 42});
    basket.add({"spr_basketshoot_1", 1, 60, 84, 30, 42});
    basket.add({"spr_basketshoot_2", 1, 60, 84, 30, 42});
    basket.add({"spr_basketrim", 1, 120, 110, 60, 40});
    basket.add({"spr_basketok_1", 4, 120, 110, 60, 40});
    basket.add({"spr_basketok_2", 4, 120, 110, 60, 40});
    basket.add({"spr_basketarrow", 1, 50, 80, 25, 80});

    // Letters: one tile per letter, A to Z.
    letters.add({"spr_abc_tiles", 26, 110, 110, 55, 55});

    // Western: the can's six looks; the barriers and the ground are shapes
    // that the background paints, their sprites only their boxes.
    western.add({"spr_can_western", 6, 80, 110, 40, 55});
    walls.add({.name = "spr_solid_wall", .width = 1000, .height = 1000, .mask_only = true});
    western.add({.name = "spr_western_floor", .width = 480, .height = 300, .mask_only = true});

    // Around the play: the rule card (one frame per game, over the whole
    // field so that a touch anywhere dismisses it) and the panel of the back
    // key's question (its answers are the exit question's buttons).
    SpritesFor games(world, {"rm_mini_basket", "rm_mini_abc", "rm_mini_western"});
    games.add({"spr_mini_rules", 3, 480, 800, 0, 0});
    games.add({"spr_mini_leave", 1, 400, 260, 200, 130});

    // Backgrounds.
    basket.add({"spr_mini_basket_bkg", 1, 480, 800, 0, 0});
    abc.add({"spr_mini_abc_bkg", 1, 480, 800, 0, 0});
    western.add({"spr_mini_western_bkg", 1, 480, 800, 0, 0});
}

}  // namespace vimbo::game
