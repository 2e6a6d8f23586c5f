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
    "game_pairs_master",                                                // pairs
    "game_cat_eyes_master", "game_cat_eyes_piju", "game_cat_eyes_pichi",  // eyes in a can
    "game_catncan",                                                     // a can and a cat
    "game_cat_tail",                                                    // a cat's tail
    "game_can_away_cat",                                                // under a cat
    "game_can_shit",                                                    // droppings
    "game_smoke_can", "game_toxic_can",                                 // smoke
};
// clang-format on

}  // namespace vimbo::game::run
