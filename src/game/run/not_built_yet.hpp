// The kinds that the game already names (the spawn table, the pairs) but that
// are not built yet. The director puts a plain can in their place. Each
// challenge family that lands takes its kinds off this list; the kind-name
// test fails while a kind is both registered and listed here.
#pragma once

#include <array>
#include <string_view>

namespace vimbo::game::run {

// clang-format off
inline constexpr std::array<std::string_view, 10> kNotBuiltYet = {
    "game_appear",                                                      // peeking in
    "game_colours_master",                                              // three colours
    "game_camo", "game_cat_camo",                                       // camouflage
    "game_golden", "game_goldenfake",                                   // the golden can
    "game_horizontal",                                                  // crossing
    "game_maths_master",                                                // four cans
    "game_russian_master",                                              // nested cans
    "game_timer_can",                                                   // countdown
};
// clang-format on

}  // namespace vimbo::game::run
