/*
 * Tests a submission's name, score text and digest, with no state kept between calls.
 * digest_matches joins key, player and score into one text, has sha1_hex digest it and compares
 * the result with the digest given. The score is hashed as the digits passed in, not as the number
 * parse_score makes of them.
 */
#include "server/submission.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>

namespace vimbo::server {
namespace {

constexpr std::size_t kDigestDigits = 40;
constexpr std::size_t kScoreMaxDigits = 9;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool is_player_name(std::string_view name) {
    return name.size() >= kNameMin && name.size() <= kNameMax &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

std::optional<std::int64_t> parse_score(std::string_view text) {
    // Nine digits at most keep n far inside 64 bits, so the loop cannot overflow. The test of the
    // first digit refuses "0" as well as "050".
    if (text.empty() || text.size() > kScoreMaxDigits || text[0] == '0') return std::nullopt;
    std::int64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > kScoreMax) return std::nullopt;
    return n;
}

std::string sha1_hex(std::string_view text) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), md.data(), &len) != 1) {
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

bool digest_matches(std::string_view key, std::string_view player, std::string_view score,
                    std::string_view digest) {
    if (digest.size() != kDigestDigits) return false;
    std::string text;
    text.reserve(key.size() + player.size() + score.size());
    text.append(key).append(player).append(score);
    const std::string expected = sha1_hex(text);
    // sha1_hex returns an empty text when OpenSSL fails; without this test the comparison below
    // would read 40 bytes from it.
    if (expected.size() != kDigestDigits) return false;
    std::string given(digest);
    // sha1_hex writes lowercase, so an uppercase digest has to be folded before the bytes are
    // compared.
    std::transform(given.begin(), given.end(), given.begin(), lower);
    return CRYPTO_memcmp(expected.data(), given.data(), kDigestDigits) == 0;
}

}  // namespace vimbo::server
