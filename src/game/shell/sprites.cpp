// The interface's sprite table: title, name keyboard, menu, overlays, music
// and score-screen pictures. The SVG files live in assets/sprites/ and are
// written by tools/art/ui/make_ui_sprites.py.
#include "game/registry.hpp"

namespace vimbo::game {

void add_ui_sprites(World& world) {
    // Title screen: backgrounds that alternate like flickering neon (the
    // menu stands on one of them), the logo and the four stages of the intro
    // animation.
    SpritesFor title(world, {"rm_title"});
    SpritesFor title_and_menu(world, {"rm_title", "rm_menu"});
    title_and_menu.add({"spr_title_bkg_2", 1, 480, 800, 0, 0});
    title.add({"spr_title_bkg_3", 1, 480, 800, 0, 0});
    title.add({"spr_title_title", 1, 420, 200, 210, 100});
    title.add({"spr_title_animation_1", 6, 320, 320, 160, 160});
    title.add({"spr_title_animation_1b", 8, 320, 320, 160, 160});
    title.add({"spr_title_animation_1c", 4, 320, 320, 160, 160});
    title.add({"spr_title_animation_2", 4, 320, 320, 160, 160});

    // Name keyboard: the key field sits at (20, 545), Enter at (327, 707).
    world.add_sprite({"spr_kb_full", 1, 441, 216, 0, 0});
    // The Enter key covers columns 8 to 10 (x 329 to 460) from its place at
    // x 327: it starts two pixels right of it, clear of the delete column.
    world.add_sprite({"spr_kb_enter", 1, 132, 54, -2, 0});

    // Menu. The buttons' origins lie outside their pictures, so that every
    // button entity of the menu can share one position.
    world.add_sprite({"spr_menu_can", 2, 180, 240, 90, 120});
    world.add_sprite({"spr_menu_button_start", 4, 300, 90, 150, -140});
    world.add_sprite({"spr_menu_button_tuto", 4, 200, 64, 215, -245});
    world.add_sprite({"spr_menu_button_music", 4, 200, 64, -15, -245});
    world.add_sprite({"spr_menu_button_score", 4, 200, 64, 215, -325});
    world.add_sprite({"spr_menu_button_stats", 4, 200, 64, -15, -325});
    world.add_sprite({"spr_menu_button_mini", 4, 200, 60, 100, 210});
    world.add_sprite({"spr_credits_button_locked", 1, 200, 60, 100, 30});
    world.add_sprite({"spr_credits_button", 4, 200, 60, 100, 30});
    world.add_sprite({"spr_back_room", 1, 130, 70, 65, 35});
    world.add_sprite({"spr_menu_bkg", 1, 480, 800, 0, 0});
    // The way to the challenge sheet, and the sheet's list from its top-left.
    world.add_sprite({"spr_menu_button_clues", 1, 76, 64, 38, 32});
    SpritesFor(world, {"rm_clues"}).add({"spr_clues_panel", 1, 446, 520, 0, 0});

    // Panels and overlays.
    SpritesFor(world, {"rm_menu", "rm_minigames", "rm_music"})
        .add({"spr_locked_messages", 9, 400, 260, 200, 130});
    world.add_sprite({"spr_exit_game", 1, 400, 260, 200, 130});
    world.add_sprite({"spr_exit_buttons", 2, 90, 70, 45, 35});
    world.add_sprite({"spr_pause", 1, 480, 800, 0, 0});

    // Music.
    world.add_sprite({"spr_music_onoff", 2, 64, 64, 32, 32});
    world.add_sprite({"spr_music_buttons", 10, 200, 80, 100, 40});
    // The marks on a slot: the track that plays, a locked slot.
    world.add_sprite({"spr_music_playing", 1, 30, 30, 15, 15});
    world.add_sprite({"spr_music_lock", 1, 30, 30, 15, 15});

    // Score screen and credits.
    world.add_sprite({"spr_score_banner", 4, 300, 200, 150, 100});
    // Taller than the score's picture: it fills the record box down to its value.
    world.add_sprite({"spr_score_highscore", 4, 120, 110, 60, 55});
    world.add_sprite({"spr_score_newscore", 4, 120, 80, 60, 40});
    world.add_sprite({"spr_score_retry", 4, 180, 80, 90, 40});
    world.add_sprite({"spr_score_back", 1, 180, 80, 90, 40});
    world.add_sprite({"spr_score_http", 1, 300, 70, 150, 35});
    // Why the record was not posted: 0 no scoreboard set up, 1 no connection,
    // 2 no record yet.
    SpritesFor(world, {"rm_score", "rm_clues"})
        .add({"spr_score_http_messages", 3, 400, 260, 200, 130});
    world.add_sprite({"spr_back_credits", 1, 220, 80, 110, 40});
    // The card of the challenge that ended the run.
    SpritesFor(world, {"rm_score"}).add({"spr_score_cause", 1, 448, 64, 224, 32});
}

}  // namespace vimbo::game
