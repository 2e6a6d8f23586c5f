#include "game/scores/requests.hpp"

#include <openssl/evp.h>

#include <array>
#include <initializer_list>
#include <iostream>
#include <memory>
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

std::string submission_digest(const std::string& key, const std::string& name,
                              const std::string& score) {
    const std::string text = key + name + score;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), md.data(), &len) != 1) {
        std::cerr << "vimbo: cannot compute the scoreboard digest\n";
        return "";
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * len);
    for (unsigned int i = 0; i < len; ++i) {
        out += kHex[md[i] >> 4];
        out += kHex[md[i] & 0x0F];
    }
    return out;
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
    return {"tagid", "hash"};
}

}  // namespace vimbo::game::scores
