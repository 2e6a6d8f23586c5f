/*
 * Builds the scoreboard's addresses and the digest that goes with a submitted score. Both score
 * requests pass through request_url, which encodes each value, so callers hand in raw text. The
 * paths begin with a slash, so base is expected without one at its end.
 */
#include "game/scores/requests.hpp"

#include <initializer_list>
#include <utility>

namespace vimbo::game::scores {

namespace {

constexpr const char* kScorePath = "/handle_score.php";
constexpr const char* kPublicPagePath = "/Vimbo";
constexpr const char* kExamplePagePath = "/Example-Scoreboard-Secure";
constexpr const char* kScoreListLength = "10";

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The query in the order given, every value percent-encoded.
std::string request_url(const std::string& base,
                        std::initializer_list<std::pair<const char*, std::string>> query) {
    std::string url = base + kScorePath;
    // The first pair follows '?', each later one '&'.
    char sep = '?';
    for (const auto& [key, value] : query) {
        url += sep;
        url += key;
        url += '=';
        url += percent_encode(value);
        sep = '&';
    }
    return url;
}

}  // namespace

std::string percent_encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Plain char may be signed; without the cast a byte such as 0xC3 could shift to a negative
        // index. As unsigned it gives 12 and 3, hence "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string submission_digest(const Digest& digest, const std::string& key, const std::string& name,
                              const std::string& score) {
    // Key, name and score are joined in this order with nothing between them; another order gives
    // another digest.
    return digest.sha1_hex(key + name + score);
}

std::string submission_url(const std::string& base, const std::string& tag_id,
                           const std::string& player, const std::string& score,
                           const std::string& digest) {
    return request_url(base,
                       {{"tagid", tag_id}, {"player", player}, {"score", score}, {"hash", digest}});
}

std::string score_list_url(const std::string& base, const std::string& tag_id) {
    return request_url(base, {{"tagid", tag_id}, {"getscore", kScoreListLength}});
}

std::string public_page_url(const std::string& base) {
    return base + kPublicPagePath;
}

std::string example_page_url(const std::string& base) {
    return base + kExamplePagePath;
}

std::vector<std::string> setting_query_keys() {
    // register_scores hands these to hide_in_trace, so they must match the query keys used in the
    // addresses.
    return {"tagid", "hash"};
}

}  // namespace vimbo::game::scores
