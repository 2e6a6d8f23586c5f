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

// The board's page: `verified` (verified_section) first when given, then
// the scores of the old protocol, marked unverified.
std::string render_page(const Board& board, const std::vector<ScoreRow>& rows,
                        const std::string& verified = "");

// The verified runs, each with its way to watch it, and how many replays
// were refused (server/replay_page.cpp).
std::string verified_section(const std::vector<VerifiedRow>& rows, std::int64_t refused);

}  // namespace vimbo::server
