// The kinds that the game already names (the spawn table, the pairs) but that
// are not built yet. The director puts a plain can in their place. Each
// challenge family that lands takes its kinds off this list; the kind-name
// test fails while a kind is both registered and listed here.
#pragma once

#include <array>
#include <string_view>

namespace vimbo::game::run {

inline constexpr std::array<std::string_view, 0> kNotBuiltYet = {};

}  // namespace vimbo::game::run
