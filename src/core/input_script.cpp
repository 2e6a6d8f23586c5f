/*
 * Reads input scripts into events grouped by frame, and writes single events back as script lines.
 * The parser splits a line into words, checks them with the small readers defined first, and gives
 * up at the first bad line. Both directions share one rule for typed characters, and coordinates
 * get enough digits to survive the round trip. A tap is not written as such: it comes back as a
 * down and an up.
 */
#include "core/input_script.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "core/text.hpp"

namespace vimbo {

namespace {

std::optional<std::int64_t> frame_number(std::string_view s) {
    // from_chars accepts a minus, so "-0" would pass as 0 without this.
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Catches both overflow and leftover text, as in "12x".
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    // Room for the up of a tap in the next frame.
    if (v == INT64_MAX) return std::nullopt;
    return v;
}

std::optional<double> coordinate(std::string_view s) {
    // One leading plus is dropped, as from_chars takes none; "++5" still has one and is refused
    // below.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // A decimal number, as from_chars reads one (the browser build's library
    // has no from_chars for doubles): digits, a point, an exponent; no
    // spaces, hexadecimal or words.
    const bool decimal = std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    });
    // all_of is true of an empty text, so that case needs its own test.
    if (s.empty() || !decimal || s.front() == '+') return std::nullopt;
    const std::string text(s);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at what it cannot use, so "1.2.3" is refused for its rest, and "1e999" because
    // it becomes infinite.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    // Without a '#', find gives npos and substr takes the whole line. The mark needs no space
    // before it: "14 up#x" reads as "14 up".
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

std::optional<char> typed_character(char c) {
    // Plain ranges instead of toupper(), so the locale has no say.
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return std::nullopt;
}

InputEvent typed_event(char c) {
    InputEvent e;
    e.type = InputEvent::Type::text;
    e.ch = c;
    return e;
}

// Lines need not be in frame order: the map sorts the frames, and events of the same frame are
// appended as they are read.
std::optional<InputScript> parse_input_script(std::istream& in, std::ostream& err) {
    InputScript script;
    double touch_x = 0, touch_y = 0;  // where the touch is, in file order
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline leaves the carriage return of a CRLF ending, which would otherwise end up in the
        // error message.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto w = words_of(line);
        if (w.empty()) continue;

        auto fail = [&](const std::string& why) {
            err << "vimbo: input line " << number << ": " << why << ": " << quoted_for_message(line)
                << "\n";
            return std::nullopt;
        };
        const auto frame = frame_number(w[0]);
        if (!frame) return fail("the frame must be a whole number from 0");
        if (w.size() < 2) return fail("an event is missing after the frame");
        const std::string& word = w[1];
        auto& events = script[*frame];

        if (word == "down" || word == "move" || word == "tap") {
            if (w.size() != 4) return fail("\"" + word + "\" takes X and Y");
            const auto x = coordinate(w[2]);
            const auto y = coordinate(w[3]);
            if (!x || !y) return fail("X and Y must be numbers");
            touch_x = *x;
            touch_y = *y;
            if (word == "move") {
                events.push_back(InputEvent::touch(InputEvent::Type::move, *x, *y));
            } else {
                events.push_back(InputEvent::touch(InputEvent::Type::down, *x, *y));
                if (word == "tap") {
                    // Queued while the tap is read, so events on later lines for that frame come
                    // after this up. frame_number() refuses the largest value, so the + 1 cannot
                    // overflow.
                    script[*frame + 1].push_back(InputEvent::touch(InputEvent::Type::up, *x, *y));
                }
            }
        } else if (word == "up") {
            if (w.size() != 2) return fail("\"up\" takes nothing after it");
            // With no down, move or tap earlier in the file, this is 0, 0.
            events.push_back(InputEvent::touch(InputEvent::Type::up, touch_x, touch_y));
        } else if (word == "background") {
            if (w.size() != 2) return fail("\"background\" takes nothing after it");
            events.push_back(InputEvent::touch(InputEvent::Type::background, 0, 0));
        } else if (word == "key") {
            if (w.size() != 4) return fail("\"key\" takes a key name and down or up");
            const auto key = key_from_name(w[2]);
            if (!key) return fail("unknown key \"" + w[2] + "\" (back, m, space, enter, shift)");
            if (w[3] != "down" && w[3] != "up") return fail("a key goes \"down\" or \"up\"");
            InputEvent e;
            e.type = w[3] == "down" ? InputEvent::Type::key_down : InputEvent::Type::key_up;
            e.key = *key;
            events.push_back(e);
        } else if (word == "type") {
            if (w.size() != 3) return fail("\"type\" takes one word of letters and digits");
            // One event for each character, all in this frame: "25 type ab1" gives A, B and 1.
            for (const char c : w[2]) {
                const auto typed = typed_character(c);
                if (!typed) return fail("only letters and digits can be typed");
                events.push_back(typed_event(*typed));
            }
        } else {
            return fail("unknown event \"" + word + "\"");
        }
    }
    return script;
}

namespace {

// A short decimal text that reads back as the same double (the browser
// build's library has no to_chars for doubles either).
std::string exact_number(double v) {
    std::array<char, 32> buf{};
    // Stops at the first precision that reads back equal; 17 digits are enough for any finite
    // double. 0.1 passes with 6, while a third fails with 6 and 15 and needs 17.
    for (const int digits : {6, 15, 17}) {
        std::snprintf(buf.data(), buf.size(), "%.*g", digits, v);
        if (std::strtod(buf.data(), nullptr) == v) break;
    }
    return buf.data();
}

}  // namespace

std::string input_script_line(std::int64_t frame, const InputEvent& e) {
    using T = InputEvent::Type;
    std::string line = std::to_string(frame) + " ";
    switch (e.type) {
        case T::down:
        case T::move:
            line += e.type == T::down ? "down " : "move ";
            line += exact_number(e.x) + " " + exact_number(e.y);
            break;
        case T::up:
            // Written without coordinates: the parser puts an up at the last point named before
            // it.
            line += "up";
            break;
        case T::key_down:
        case T::key_up:
            line +=
                std::string("key ") + key_name(e.key) + (e.type == T::key_down ? " down" : " up");
            break;
        case T::background:
            line += "background";
            break;
        case T::text:
            // Lower case is refused too, since the parser would turn it into another character.
            // The caller gets an empty line, without even the frame number.
            if (!typed_character(e.ch) || *typed_character(e.ch) != e.ch) return "";
            line += std::string("type ") + e.ch;
            break;
    }
    return line + "\n";
}

}  // namespace vimbo
