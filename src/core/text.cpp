/*
 * Escapes outside text byte by byte. The limit counts input bytes before escaping, so the result
 * can be longer than max_bytes.
 */
#include "core/text.hpp"

#include <cstdio>

namespace vimbo {

std::string quoted_for_message(std::string_view text, std::size_t max_bytes) {
    const bool cut = text.size() > max_bytes;
    if (cut) text = text.substr(0, max_bytes);
    std::string out;
    out.reserve(text.size() + 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            // Four characters and the closing zero: byte 0x1B becomes \x1B.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    if (cut) out += "...";
    return out;
}

}  // namespace vimbo
