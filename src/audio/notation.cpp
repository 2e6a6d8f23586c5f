/*
 * Turns chord text into Chord values and supplies the pitch helpers for playing them. Text is
 * split at whitespace, each token's length is taken off, and the rest is read as a root letter, an
 * optional sharp or flat, and a quality. Bad input is reported on stderr and skipped or replaced,
 * so a typing slip in a song never stops the render.
 */
#include "audio/notation.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vimbo::audio {

namespace {

struct Quality {
    std::string_view name;
    std::vector<int> intervals;
};

// Built once, on the first call. Names are compared whole, so their order does not matter, and the
// empty name makes a bare letter a major chord.
const std::vector<Quality>& qualities() {
    static const std::vector<Quality> kQualities = {
        {"maj9", {0, 4, 7, 11, 14}}, {"maj7", {0, 4, 7, 11}},   {"m7b5", {0, 3, 6, 10}},
        {"dim7", {0, 3, 6, 9}},      {"7sus4", {0, 5, 7, 10}},  {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},         {"add9", {0, 4, 7, 14}},   {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},          {"m9", {0, 3, 7, 10, 14}}, {"m7", {0, 3, 7, 10}},
        {"m6", {0, 3, 7, 9}},        {"m", {0, 3, 7}},          {"9", {0, 4, 7, 10, 14}},
        {"7", {0, 4, 7, 10}},        {"6", {0, 4, 7, 9}},       {"", {0, 4, 7}},
    };
    return kQualities;
}

}  // namespace

namespace notation {

int pitch_class(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'c':
            return 0;
        case 'd':
            return 2;
        case 'e':
            return 4;
        case 'f':
            return 5;
        case 'g':
            return 7;
        case 'a':
            return 9;
        case 'b':
            return 11;
        default:
            return -1;
    }
}

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string_view head_and_length(std::string_view token, double& len) {
    const auto colon = token.find(':');
    // Without a colon len is left alone, so a length carries over: in "Cm:1 Fm" both chords last
    // one beat.
    if (colon == std::string_view::npos) return token;
    // strtod needs a terminated string, which a view into the middle of the text is not, hence the
    // copy.
    const std::string number(token.substr(colon + 1));
    char* end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    if (end != number.c_str() && v > 0.0) {
        len = v;
    } else {
        std::fprintf(stderr, "audio: bad length in \"%.*s\"\n", static_cast<int>(token.size()),
                     token.data());
    }
    return token.substr(0, colon);
}

std::vector<int> voicing(const Chord& c, int center) {
    std::vector<int> notes;
    for (int iv : c.intervals) {
        const int pc = (c.root + iv) % 12;
        // Each tone takes its first match from center - 5 upwards, so it lands within center - 5
        // to center + 6. Fm around 58 gives 53, 56 and 60.
        int p = center - 5;
        while (((p % 12) + 12) % 12 != pc) ++p;
        if (std::find(notes.begin(), notes.end(), p) == notes.end()) notes.push_back(p);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

// The root must lie in 0..11, as parse_chords leaves it; with any other value the search would
// find no match.
int root_from(const Chord& c, int low) {
    int p = low;
    while (((p % 12) + 12) % 12 != c.root) ++p;
    return p;
}

int interval_or(const Chord& c, std::size_t index, int fallback) {
    return index < c.intervals.size() ? c.intervals[index] : fallback;
}

// Counts step i and the dashes after it, wrapping past the end: "x--x" from 0 gives 3. The limit
// ends the count when dashes fill the pattern, which must not be empty.
int held_steps(std::string_view pattern, std::size_t i, int limit) {
    int n = 1;
    while (n < limit && pattern[(i + static_cast<std::size_t>(n)) % pattern.size()] == '-') ++n;
    return n;
}

}  // namespace notation

using notation::head_and_length;
using notation::pitch_class;
using notation::split;

std::vector<Chord> parse_chords(std::string_view text) {
    std::vector<Chord> out;
    double len = 4.0;
    for (std::string_view token : split(text)) {
        if (token == "|") continue;
        std::string_view head = head_and_length(token, len);
        const int pc = head.empty() ? -1 : pitch_class(head[0]);
        if (pc < 0) {
            std::fprintf(stderr, "audio: bad chord \"%.*s\"\n", static_cast<int>(token.size()),
                         token.data());
            // The chord is dropped, but a length read from its token still applies to the next
            // ones.
            continue;
        }
        Chord c;
        c.root = pc;
        head.remove_prefix(1);
        if (!head.empty() && head[0] == '#') {
            c.root = (c.root + 1) % 12;
            head.remove_prefix(1);
        } else if (!head.empty() && head[0] == 'b') {
            // Adding 11 goes down a semitone without turning negative: Cb becomes 11.
            c.root = (c.root + 11) % 12;
            head.remove_prefix(1);
        }
        bool known = false;
        for (const Quality& q : qualities()) {
            if (head == q.name) {
                c.intervals = q.intervals;
                known = true;
                break;
            }
        }
        if (!known) {
            std::fprintf(stderr, "audio: unknown chord quality \"%.*s\"\n",
                         static_cast<int>(token.size()), token.data());
            c.intervals = {0, 4, 7};
        }
        c.beats = len;
        out.push_back(c);
    }
    return out;
}

}  // namespace vimbo::audio
