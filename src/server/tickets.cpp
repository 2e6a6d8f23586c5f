/*
 * Makes signed tickets and checks them again without storing anything: a check needs only the
 * secret, the ticket's own text and the time. Both directions sign the "SEED-EXPIRES" text through
 * hmac_hex, and that signature doubles as the ticket's id. A failure comes back as an empty
 * ticket, from check_ticket with a reason.
 */
#include "server/tickets.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>
#include <system_error>

namespace vimbo::server {

namespace {

std::string hmac_hex(const std::string& secret, const std::string& message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac,
             &length) == nullptr) {
        return "";
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[mac[i] >> 4];
        out += kHex[mac[i] & 0x0F];
    }
    return out;
}

// from_chars stops at the first character it cannot use, so a number counts only when the end of
// the text was reached: "12x" is refused. One too large for T is reported as an error and refused
// too.
template <class T>
std::optional<T> whole(const std::string& s) {
    T v{};
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<Ticket> issue_ticket(const std::string& secret, std::int64_t now) {
    Ticket t;
    if (secret.empty() ||
        RAND_bytes(reinterpret_cast<unsigned char*>(&t.seed), sizeof t.seed) != 1) {
        return std::nullopt;
    }
    t.expires = now + kTicketSeconds;
    const std::string signed_part = std::to_string(t.seed) + "-" + std::to_string(t.expires);
    t.id = hmac_hex(secret, signed_part);
    if (t.id.empty()) return std::nullopt;
    t.text = signed_part + "-" + t.id;
    return t;
}

TicketCheck check_ticket(const std::string& secret, const std::string& text, std::int64_t now) {
    auto refuse = [](std::string why) { return TicketCheck{std::nullopt, std::move(why)}; };
    const auto first = text.find('-');
    // With no first dash, second becomes npos as well, so one test covers either dash missing.
    const auto second = first == std::string::npos ? first : text.find('-', first + 1);
    if (second == std::string::npos) return refuse("the ticket is not one of this scoreboard's");
    const auto seed = whole<std::uint64_t>(text.substr(0, first));
    const auto expires = whole<std::int64_t>(text.substr(first + 1, second - first - 1));
    const std::string signature = text.substr(second + 1);
    const std::string expected = hmac_hex(secret, text.substr(0, second));
    // The sizes must agree before CRYPTO_memcmp, which reads expected.size() bytes from both
    // sides.
    if (!seed || !expires || secret.empty() || expected.empty() ||
        signature.size() != expected.size() ||
        CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) != 0) {
        return refuse("the ticket is not one of this scoreboard's");
    }
    // A ticket still passes in the very second it expires: issued at 1000, it is accepted at 22600
    // and refused at 22601.
    if (*expires < now) return refuse("the ticket has expired");
    return {Ticket{*seed, *expires, text, signature}, ""};
}

}  // namespace vimbo::server
