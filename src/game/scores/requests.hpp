// The requests the game sends to the online scoreboard service and the pages
// it opens: URL building, percent-encoding and the submission digest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ports.hpp"

namespace vimbo::game::scores {

// Every byte outside the unreserved characters (letters, digits, "-", ".",
// "_", "~") as %XX with upper-case hexadecimal digits; UTF-8 text is encoded
// byte by byte.
std::string percent_encode(std::string_view text);

// SHA-1 over key + name + score (UTF-8, no separators), as 40 lower-case
// hexadecimal digits, computed by the host's digest (world.digest()).
// Returns "" (and the digest says why on stderr) if it cannot be computed.
std::string submission_digest(const Digest& digest, const std::string& key, const std::string& name,
                              const std::string& score);

// base + "/handle_score.php?tagid=..&player=..&score=..&hash=..": a score
// submission, the digest already computed by submission_digest.
std::string submission_url(const std::string& base, const std::string& tag_id,
                           const std::string& player, const std::string& score,
                           const std::string& digest);

// base + "/handle_score.php?tagid=..&getscore=10": the score list.
std::string score_list_url(const std::string& base, const std::string& tag_id);

// The game's public scoreboard and the service's example scoreboard.
std::string public_page_url(const std::string& base);
std::string example_page_url(const std::string& base);

// The query keys whose values are settings or made with one (the tag
// identifier, the digest): the trace never shows them.
std::vector<std::string> setting_query_keys();

}  // namespace vimbo::game::scores
