// What a submission must be to count: a name the game's name keyboard can
// type, a whole score in range, and a digest that proves the board's key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vimbo::server {

inline constexpr std::size_t kNameMin = 5;
inline constexpr std::size_t kNameMax = 12;
inline constexpr std::int64_t kScoreMax = 999'999'999;

// 5 to 12 of the keyboard's keys: upper-case letters and digits.
bool is_player_name(std::string_view name);

// A whole number from 1 to kScoreMax in plain decimal, as the game writes
// it (no sign, no leading zero, no decimals); nullopt for anything else.
std::optional<std::int64_t> parse_score(std::string_view text);

// SHA-1 of key + player + score text as 40 lowercase hex digits; "" when the
// digest cannot be computed.
std::string sha1_hex(std::string_view text);

// True when `digest` (40 hex digits, either case) is the SHA-1 of key +
// player + score; the comparison takes the same time wherever they differ.
bool digest_matches(std::string_view key, std::string_view player, std::string_view score,
                    std::string_view digest);

}  // namespace vimbo::server
