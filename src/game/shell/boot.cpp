#include "game/shell/boot.hpp"

#include "game/shell/saved_data.hpp"
#include "game/shell/title.hpp"

namespace vimbo::game {

namespace {

constexpr double kExitX = 240, kExitY = 400;

}  // namespace

void ShellBoot::on_create() {
    // The loaders' work, done at once: the first screen's entities, created
    // right after this one, already see the saved record and name.
    world().random().reseed(world().clock().now_ms());
    load_scores(world(), g());
    load_player_name(world(), g());
    load_stats(world(), g());
    set_up_music(g());
    // The exit question outlives screens; the title path gets it from the
    // menu, a launch elsewhere gets it here so that the back key works.
    create("exit_game", kExitX, kExitY);
    // Still in frame 0, before the screen's own entities: a screen that
    // pauses the music at its creation (the credits) finds it playing.
    start_first_track(world(), g());
    remove();
}

}  // namespace vimbo::game
