// The mini-games: their menu, their screens and every kind, one line per kind.
#include <array>
#include <memory>
#include <string>

#include "game/minigames/basket.hpp"
#include "game/minigames/leave.hpp"
#include "game/minigames/letters.hpp"
#include "game/minigames/rules.hpp"
#include "game/minigames/shared.hpp"
#include "game/minigames/western.hpp"
#include "game/registry.hpp"

namespace vimbo::game {

namespace {

using namespace mini;

constexpr int kBackgroundLayer = 4;
constexpr double kBackX = 410, kBackY = 760;
constexpr double kQuestionX = 240, kQuestionY = 400;
constexpr double kWallSize = 1000;  // a barrier's square
constexpr double kSideWallTop = -1100;

std::array<std::string, 8> backgrounds(const char* picture) {
    std::array<std::string, 8> out;
    out[kBackgroundLayer] = picture;
    return out;
}

void add_entry(World& world, const char* kind, const char* sprite, MiniEntry::Rule rule) {
    world.add_kind_factory(kind, sprite, [rule] { return std::make_unique<MiniEntry>(rule); });
}

void add_can(World& world, const char* kind, int look, const char* shot) {
    world.add_kind_factory(kind, "spr_basketcan",
                           [look, shot] { return std::make_unique<MiniBasketcan>(look, shot); });
}

void add_tile(World& world, const char* kind, double GlobalState::*letter) {
    world.add_kind_factory(kind, "spr_abc_tiles",
                           [letter] { return std::make_unique<MiniAbcTile>(letter); });
}

}  // namespace

// Every mini-game screen holds its back button before its director, which
// hides it as play starts.
void register_minigames(World& world) {
    // The menu: entry, record, screen, lock message.
    add_entry(world, "mini_01", "spr_mini_01", {10, kBasketScreen, 2});
    add_entry(world, "mini_02", "spr_mini_02", {15, kAbcScreen, 3});
    add_entry(world, "mini_03", "spr_mini_03", {20, kWesternScreen, 4});

    // Shared pieces.
    world.add_kind<MiniScore>("mini_score");
    world.add_kind<MiniBack>("mini_back", "spr_back_room");
    world.add_kind<MiniStatsMaster>("mini_stats_master");
    world.add_kind<MiniStatsShow>("mini_stats_show");
    world.add_kind<MiniAgain>("mini_again", "spr_score_retry");
    world.add_kind<MiniRules>("mini_rules", "spr_mini_rules");
    world.add_kind<MiniReplay>("mini_replay");
    world.add_kind<MiniLeave>("mini_leave", "spr_mini_leave");
    world.add_kind<MiniLeaveYes>("mini_leave_yes", "spr_exit_buttons");
    world.add_kind<MiniLeaveNo>("mini_leave_no", "spr_exit_buttons");

    // Basket.
    world.add_kind<MiniBasketMaster>("mini_basket_master");
    world.add_kind<MiniBasket321>("mini_basket321");
    world.add_kind<MiniBasketover>("mini_basketover");
    add_can(world, "mini_basketcan_1", 0, "mini_basketshoot_1");
    add_can(world, "mini_basketcan_2", 1, "mini_basketshoot_2");
    world.add_kind<MiniBasketshoot>("mini_basketshoot_1", "spr_basketshoot_1");
    world.add_kind<MiniBasketshoot>("mini_basketshoot_2", "spr_basketshoot_2");
    world.add_kind<MiniBasketbasket>("mini_basketbasket", "spr_basketrim");
    world.add_kind<MiniBasketarrow>("mini_basketarrow", "spr_basketarrow");

    // Letters.
    world.add_kind<MiniAbcMaster>("mini_abc_master");
    add_tile(world, "mini_abc1", &GlobalState::letter1);
    add_tile(world, "mini_abc2", &GlobalState::letter2);
    add_tile(world, "mini_abc3", &GlobalState::letter3);
    add_tile(world, "mini_abc4", &GlobalState::letter4);
    add_tile(world, "mini_abc5", &GlobalState::letter5);
    world.add_kind<MiniAbcover>("mini_abcover");

    // Western.
    world.add_kind<MiniWesternMaster>("mini_western_master");
    world.add_kind<MiniCanWestern>("mini_can_western", "spr_can_western");
    world.add_kind<MiniCanOver>("mini_can_over", "spr_can_western");
    world.add_kind<MiniWesternover>("mini_westernover");
    world.add_kind<MiniShape>("solid_wall", "spr_solid_wall");
    world.add_kind<MiniShape>("mini_western_floor", "spr_western_floor");
    world.add_kind<MiniWesternTimer>("mini_western_timer");
    world.add_kind<Object202>("object202");

    world.add_screen(Screen{kMenuScreen,
                            {{"mini_01", 90, 170},
                             {"mini_02", 240, 170},
                             {"mini_03", 390, 170},
                             {"mini_stats_show", 0, 0},
                             {"back_room", kBackX, kBackY},
                             {"master_pause", 0, 0}},
                            backgrounds("spr_menu_bkg")});
    // Each game's screen opens with its rule card, which its director makes
    // as it is created.
    world.add_screen(Screen{.name = kBasketScreen,
                            .layout = {{"mini_back", kBackX, kBackY},
                                       {"mini_basket_master", 0, 0},
                                       {"mini_leave", kQuestionX, kQuestionY},
                                       {"master_pause", 0, 0}},
                            .backgrounds = backgrounds("spr_mini_basket_bkg"),
                            .opening = MiniRules::pictures_of(Minigame::basket)});
    world.add_screen(Screen{.name = kAbcScreen,
                            .layout = {{"mini_back", kBackX, kBackY},
                                       {"mini_abc_master", 0, 0},
                                       {"mini_leave", kQuestionX, kQuestionY},
                                       {"master_pause", 0, 0}},
                            .backgrounds = backgrounds("spr_mini_abc_bkg"),
                            .opening = MiniRules::pictures_of(Minigame::abc)});
    // The ground along the bottom and a barrier at each side, thick enough for
    // the fastest kick and fall. The sky is open: a kicked can may rise above
    // the top and falls back, and the side barriers reach far higher than the
    // fastest kick can take it (35 up against a gravity of 1.8: 340 above the
    // highest can a finger reaches), two of them stacked at each side.
    world.add_screen(Screen{.name = kWesternScreen,
                            .layout = {{"mini_back", kBackX, kBackY},
                                       {"mini_western_master", 0, 0},
                                       {"mini_western_floor", 0, 785},
                                       {"solid_wall", -980, kSideWallTop},
                                       {"solid_wall", -980, kSideWallTop + kWallSize},
                                       {"solid_wall", 460, kSideWallTop},
                                       {"solid_wall", 460, kSideWallTop + kWallSize},
                                       {"mini_leave", kQuestionX, kQuestionY},
                                       {"master_pause", 0, 0}},
                            .backgrounds = backgrounds("spr_mini_western_bkg"),
                            .opening = MiniRules::pictures_of(Minigame::western)});
}

}  // namespace vimbo::game
