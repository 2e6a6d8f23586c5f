// A board's public page: the best scores first, in the game's colours.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/config.hpp"
#include "server/store.hpp"

namespace vimbo::server {

// How many scores a page lists.
inline constexpr int kPageRows = 100;

// Text made safe inside HTML text and attribute values.
std::string html_escape(std::string_view text);

std::string render_page(const Board& board, const std::vector<ScoreRow>& rows);

}  // namespace vimbo::server
