// Outside text made safe to print in a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vimbo {

// Longest piece of outside text a message quotes.
inline constexpr std::size_t kMessageQuoteBytes = 60;

// `text` as a message may quote it: printable ASCII as it is, a backslash as
// "\\", and every other byte (control codes such as ESC, DEL, bytes of
// UTF-8 or Latin-1 characters) as \xNN, so that nothing in it can steer a
// terminal. Text longer than `max_bytes` is cut and ends in "...".
std::string quoted_for_message(std::string_view text, std::size_t max_bytes = kMessageQuoteBytes);

}  // namespace vimbo
