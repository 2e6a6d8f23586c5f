// What the scoreboard console reads of the service's replies.
#pragma once

#include <string>

namespace vimbo::game::scores {

// Deepest nesting of arrays and objects a reply may have; deeper replies are
// not read as JSON at all (the service's own replies are two levels deep).
inline constexpr int kMaxReplyDepth = 64;

// The "status" of a reply that is a JSON object holding one, written back as
// JSON text; "" for anything else: not JSON, not an object, no "status", or
// nested deeper than kMaxReplyDepth anywhere.
std::string reply_status(const std::string& text);

}  // namespace vimbo::game::scores
