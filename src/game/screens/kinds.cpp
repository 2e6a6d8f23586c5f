// The statistics and credits screens.
#include <array>
#include <string>

#include "game/registry.hpp"
#include "game/screens/best_run.hpp"
#include "game/screens/credits.hpp"
#include "game/screens/stats.hpp"

namespace vimbo::game {

namespace {

constexpr const char* kPlainBackground = "spr_menu_bkg";
constexpr int kBackgroundLayer = 4;
constexpr double kBackRoomX = 410, kBackRoomY = 760;

// Of the eight layers, index 4 gets the picture and the others stay empty.
std::array<std::string, 8> plain_background() {
    std::array<std::string, 8> out;
    out[kBackgroundLayer] = kPlainBackground;
    return out;
}

}  // namespace

void register_screens(World& world) {
    world.add_kind<StatsMaster>("stats_master");
    world.add_kind<StatsBestRun>("stats_best_run");
    world.add_kind<Credits>("credits");
    // Registered with its picture but placed on no screen below: the credits create it themselves
    // when their scroll ends.
    world.add_kind<BackCredits>("back_credits", "spr_back_credits");

    // The best-run button is listed unconditionally and removes itself on creation when no such
    // replay is found. It also sets its own press area there, which is why its kind is registered
    // without a picture.
    world.add_screen(Screen{"rm_stats",
                            {{"stats_master", 0, 0},
                             {"back_room", kBackRoomX, kBackRoomY},
                             {"stats_best_run", kBestRunX, kBestRunY},
                             {"master_pause", 0, 0}},
                            plain_background()});
    // The scroll ends with its own way back, which also resumes the music.
    world.add_screen(
        Screen{"rm_credits", {{"credits", 240, 1250}, {"master_pause", 0, 0}}, plain_background()});
}

}  // namespace vimbo::game
