// The shell's kinds, one line each, and its screens.
#include <array>
#include <memory>
#include <string>

#include "game/registry.hpp"
#include "game/shell/boot.hpp"
#include "game/shell/clues.hpp"
#include "game/shell/keyboard.hpp"
#include "game/shell/menu.hpp"
#include "game/shell/music_screen.hpp"
#include "game/shell/overlays.hpp"
#include "game/shell/title.hpp"

namespace vimbo::game {

namespace {

// Serves as the picture of rm_title and rm_menu and as the sprite behind title_skip, so replacing
// it also affects where title_skip can be pressed.
constexpr const char* kTitleBackground = "spr_title_bkg_2";
constexpr const char* kPlainBackground = "spr_menu_bkg";
constexpr int kBackgroundLayer = 4;
// Shared by rm_music and rm_clues, which keeps the way back in the same spot on both.
constexpr double kBackRoomX = 410, kBackRoomY = 760;
// The way to the challenge sheet, in the menu's free top-right corner.
constexpr double kCluesButtonX = 430, kCluesButtonY = 46;
// The sheet's list.
constexpr double kSheetX = 8, kSheetY = 70;

// The fifth layer shows the screen's picture, the others none.
std::array<std::string, 8> backgrounds(const char* picture) {
    // The strings start out empty and one is assigned below. The picture goes into a std::string,
    // so it must not be null.
    std::array<std::string, 8> out;
    out[kBackgroundLayer] = picture;
    return out;
}

// One class serves these buttons and only the target screen differs. The factory keeps the
// pointer, not a copy of the text, so the target has to live as long as the factory may be called;
// the string literals passed below do.
void add_nav_button(World& world, const char* kind, const char* sprite, const char* target) {
    world.add_kind_factory(kind, sprite,
                           [target] { return std::make_unique<MenuNavButton>(target); });
}

// The rule is copied into the factory, so the braced temporaries below may end with the call.
void add_slot_button(World& world, const char* kind, MusicSlotButton::Rule rule) {
    world.add_kind_factory(kind, "spr_music_buttons",
                           [rule] { return std::make_unique<MusicSlotButton>(rule); });
}

}  // namespace

// The kind names are plain text that other code repeats when it creates or looks up an entity, as
// keyboard.cpp does with title_kb_full and menu.cpp with locked_messages. The compiler can't match
// them up, so a renamed kind has to be renamed in those calls too.
void register_shell(World& world) {
    // Start-up and title.
    world.add_kind<ShellBoot>(kBootKind);
    world.add_kind<TitleBkgRandomize>("title_bkg_randomize");
    world.add_kind<TitleMenuBkgControl>("title_menu_bkg_control");
    world.add_kind<TitleTitle>("title_title", "spr_title_title");
    world.add_kind<TitleAnimation1>("title_animation_1", "spr_title_animation_1");
    world.add_kind<TitleAnimation2>("title_animation_2", "spr_title_animation_2");
    world.add_kind<DrawVersion>("draw_version");
    // Its press area is the field: the title's own background picture.
    world.add_kind<TitleSkip>("title_skip", kTitleBackground);

    // Name keyboard.
    world.add_kind<TitleKbMaster>("title_kb_master");
    // Registered without a sprite, like draw_name: its on_draw paints rectangles and text and
    // doesn't call draw_self.
    world.add_kind<TitleKbShow>("title_kb_show");
    // The sprite only shows the keys. Which key a touch hits comes from the tables in
    // keyboard.cpp, so a changed key layout needs both.
    world.add_kind<TitleKbFull>("title_kb_full", "spr_kb_full");
    world.add_kind<TitleKbEnter>("title_kb_enter", "spr_kb_enter");

    // Menu and the pieces other screens reuse.
    world.add_kind<MenuCanStart>("menu_can_start", "spr_menu_can");
    // These buttons have no place in rm_menu's layout: menu_can_start creates them at its own x
    // and y once it has grown to full size, and menu_button_mini only when the best score is high
    // enough.
    add_nav_button(world, "menu_button_start", "spr_menu_button_start", "rm_game");
    add_nav_button(world, "menu_button_tuto", "spr_menu_button_tuto", "rm_tutorial");
    add_nav_button(world, "menu_button_music", "spr_menu_button_music", "rm_music");
    add_nav_button(world, "menu_button_score", "spr_menu_button_score", "rm_score");
    add_nav_button(world, "menu_button_stats", "spr_menu_button_stats", "rm_stats");
    add_nav_button(world, "menu_button_mini", "spr_menu_button_mini", "rm_minigames");
    // Starts with the locked picture. MenuButtonCredits later swaps the sprite, and its release
    // handler reads the sprite's name to tell locked from open.
    world.add_kind<MenuButtonCredits>("menu_button_credits", "spr_credits_button_locked");
    world.add_kind<MenuClues>("menu_clues", "spr_menu_button_clues");
    world.add_kind<MenuTutoHint>("menu_tuto_hint");
    world.add_kind<MenuBackgroundButton>("menu_background_button");
    world.add_kind<BackRoom>("back_room", "spr_back_room");
    world.add_kind<DrawName>("draw_name");
    // This sprite is a default: show_message puts its own sprite and frame on each message it
    // creates.
    world.add_kind<LockedMessages>("locked_messages", "spr_locked_messages");
    world.add_kind<MenuCluesSheet>("menu_clues_sheet", "spr_clues_panel");

    // Overlays.
    world.add_kind<ExitGame>("exit_game", "spr_exit_game");
    world.add_kind<ExitYes>("exit_yes", "spr_exit_buttons");
    world.add_kind<ExitNo>("exit_no", "spr_exit_buttons");
    world.add_kind<MasterPause>("master_pause");
    world.add_kind<Pause>("pause", "spr_pause");
    world.add_kind<MusicOnOff>("music_onoff", "spr_music_onoff");

    // Music screen: slot, record, lock frame, open frame, message box.
    world.add_kind<MusicSong00>("music_song00", "spr_music_buttons");
    world.add_kind<MusicSong01>("music_song01", "spr_music_buttons");
    // Read in the order given above, this is slot 2, record 5, lock frame 1, open frame 2 and no
    // message box. The records rise by 5 up to 30 at slot 7, then jump to 40 at slot 8, whose open
    // frame is 9 and not 8.
    add_slot_button(world, "music_song02", {2, 5, 1, 2, false});
    add_slot_button(world, "music_song03", {3, 10, 2, 3, false});
    add_slot_button(world, "music_song04", {4, 15, 3, 4, false});
    add_slot_button(world, "music_song05", {5, 20, 4, 5, false});
    add_slot_button(world, "music_song06", {6, 25, 5, 6, false});
    add_slot_button(world, "music_song07", {7, 30, 6, 7, false});
    add_slot_button(world, "music_song08", {8, 40, 7, 9, false});
    // Repeats the four numbers of music_song08 and differs only in the last flag. The layout of
    // rm_music doesn't place this kind.
    add_slot_button(world, "music_song09", {8, 40, 7, 9, true});

    // These values are given by position, so they depend on the order of Screen's members; the
    // screens below name theirs. The keyboard's parts are not in the layout because they are
    // created while the title runs.
    world.add_screen(Screen{"rm_title",
                            {{"title_bkg_randomize", 0, 0},
                             {"title_title", 240, 180},
                             {"draw_version", 0, 0},
                             {"master_pause", 0, 0}},
                            backgrounds(kTitleBackground)});
    // The credits' button, locked or not, comes with the menu's start.
    world.add_screen(Screen{.name = "rm_menu",
                            .layout = {{"menu_can_start", 240, 330},
                                       {"menu_clues", kCluesButtonX, kCluesButtonY},
                                       {"master_pause", 0, 0}},
                            .backgrounds = backgrounds(kTitleBackground),
                            .opening = {{"spr_credits_button_locked"}, {"spr_credits_button"}}});
    // Under the first song stand two columns, x 125 and 355, with rows 110 apart from y 250 to
    // 580. The opening list names two sprites that none of the placed kinds is registered with.
    world.add_screen(Screen{.name = "rm_music",
                            .layout = {{"music_song00", 240, 120},
                                       {"music_song01", 125, 250},
                                       {"music_song02", 125, 360},
                                       {"music_song03", 125, 470},
                                       {"music_song04", 125, 580},
                                       {"music_song05", 355, 250},
                                       {"music_song06", 355, 360},
                                       {"music_song07", 355, 470},
                                       {"music_song08", 355, 580},
                                       {"back_room", kBackRoomX, kBackRoomY},
                                       {"master_pause", 0, 0}},
                            .backgrounds = backgrounds(kPlainBackground),
                            .opening = {{"spr_music_lock"}, {"spr_music_playing"}}});
    // The opening list is built once, at registration, from the first eight rows. The sheet itself
    // may open further down after a practice: row 10 asks for first row 10 - 8 / 2 = 6, clamped to
    // the list.
    world.add_screen(Screen{.name = "rm_clues",
                            .layout = {{"menu_clues_sheet", kSheetX, kSheetY},
                                       {"back_room", kBackRoomX, kBackRoomY},
                                       {"master_pause", 0, 0}},
                            .backgrounds = backgrounds(kPlainBackground),
                            .opening = clue_sheet_opening()});
}

}  // namespace vimbo::game
