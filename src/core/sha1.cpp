// SHA-1 (FIPS 180-4) in portable C++, for hosts without a crypto library.
#include <array>
#include <cstdint>

#include "core/fakes.hpp"

namespace vimbo {

namespace {

constexpr std::size_t kBlockBytes = 64;
constexpr std::size_t kLengthBytes = 8;  // the message length in bits, big-endian, ends the padding
constexpr std::uint8_t kPaddingStart = 0x80;
constexpr std::array<std::uint32_t, 5> kInitialState = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu,
                                                        0x10325476u, 0xC3D2E1F0u};
// The round constants of the four groups of 20 rounds.
constexpr std::array<std::uint32_t, 4> kRoundConstants = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu,
                                                          0xCA62C1D6u};

// n must lie in 1 to 31: at 0 the right shift by 32 would be undefined.
constexpr std::uint32_t rotl(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// Folds 64 readable bytes into h. Each call starts from the h the last one left, so blocks must
// come in message order.
void compress(std::array<std::uint32_t, 5>& h, const std::uint8_t* block) {
    std::array<std::uint32_t, 80> w{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Shifts make the words big-endian on any host: bytes 61 62 63 80 (hex) become 0x61626380.
        w[i] = (std::uint32_t{block[4 * i]} << 24) | (std::uint32_t{block[4 * i + 1]} << 16) |
               (std::uint32_t{block[4 * i + 2]} << 8) | std::uint32_t{block[4 * i + 3]};
    }
    for (std::size_t i = 16; i < w.size(); ++i) {
        w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (std::size_t i = 0; i < w.size(); ++i) {
        std::uint32_t f = 0;
        if (i < 20) {
            f = (b & c) | (~b & d);
        } else if (i < 40 || i >= 60) {
            f = b ^ c ^ d;
        } else {
            f = (b & c) | (b & d) | (c & d);
        }
        const std::uint32_t t = rotl(a, 5) + f + e + kRoundConstants[i / 20] + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

}  // namespace

std::string Sha1Digest::sha1_hex(std::string_view bytes) const {
    std::array<std::uint32_t, 5> h = kInitialState;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Rounds down to full blocks: 150 bytes give 128 and leave 22 for the tail. Empty input gives
    // 0, so only padding is hashed.
    const std::size_t whole = bytes.size() / kBlockBytes * kBlockBytes;
    for (std::size_t at = 0; at < whole; at += kBlockBytes) compress(h, data + at);

    // The tail, the 0x80 byte, zeros and the length fill one or two last blocks.
    std::array<std::uint8_t, 2 * kBlockBytes> tail{};
    const std::size_t rest = bytes.size() - whole;
    for (std::size_t i = 0; i < rest; ++i) tail[i] = data[whole + i];
    tail[rest] = kPaddingStart;
    // Up to 55 left-over bytes fit in one block (55 + 1 + 8 = 64); 56 already need a second.
    const std::size_t tail_size =
        rest + 1 + kLengthBytes <= kBlockBytes ? kBlockBytes : 2 * kBlockBytes;
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    // Fills the length backwards from the last byte: 3 bytes are 24 bits, so the last byte is 0x18
    // and the seven before it stay zero.
    for (std::size_t i = 0; i < kLengthBytes; ++i) {
        tail[tail_size - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    for (std::size_t at = 0; at < tail_size; at += kBlockBytes) compress(h, tail.data() + at);

    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * 4 * h.size());
    for (const std::uint32_t word : h) {
        // Going from the top four bits down keeps leading zeros, so each word gives eight digits.
        for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(word >> shift) & 0x0F];
    }
    return out;
}

}  // namespace vimbo
