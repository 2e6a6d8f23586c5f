/*
 * Computes SHA-1 through OpenSSL's EVP calls and returns it as lowercase hexadecimal. The
 * unique_ptr frees the context on each way out, and a failed step gives "" and a line on
 * std::cerr.
 */
#include "platform/openssl_digest.hpp"

#include <openssl/evp.h>

#include <array>
#include <iostream>
#include <memory>

namespace vimbo {

std::string OpenSslDigest::sha1_hex(std::string_view bytes) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), md.data(), &len) != 1) {
        std::cerr << "vimbo: cannot compute the scoreboard digest\n";
        return "";
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * len);
    // High half first: byte 0x3A becomes "3a".
    for (unsigned int i = 0; i < len; ++i) {
        out += kHex[md[i] >> 4];
        out += kHex[md[i] & 0x0F];
    }
    return out;
}

}  // namespace vimbo
