/*
 * Writes a run as replay text and reads such text back, refusing what does not fit. The writer
 * puts the header first, then a blank line, then the input through input_script_line. The reader
 * checks size and form, gathers the header lines in a map, converts and bounds the fields, and
 * hands the remainder to parse_input_script. Nothing is kept between calls, and the first check
 * that fails decides the message and the Fault.
 */
#include "game/replay/replay.hpp"

#include <charconv>
#include <map>
#include <sstream>
#include <system_error>

namespace vimbo::game::replay {

namespace {

constexpr std::string_view kKeys[] = {"format", "rules", "seed",   "ticket",
                                      "player", "score", "frames", "date"};
// The keys left out here, ticket, player and date, may be missing and then read as empty strings.
constexpr std::string_view kRequired[] = {"format", "rules", "seed", "score", "frames"};
constexpr std::size_t kMaxValueBytes = 200;

// The whole string has to be the number: "12x" stops at the x and gives nothing, as do an empty
// string, a value too large for T and, for an unsigned T, a minus sign.
template <class T>
std::optional<T> number_of(std::string_view s) {
    T v{};
    if (s.empty() || s.front() == '+') return std::nullopt;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

bool is_known_key(std::string_view key) {
    for (const std::string_view k : kKeys) {
        if (k == key) return true;
    }
    return false;
}

// Bytes above 127 fail whether char is signed or not: they are either negative, so below the
// space, or above '~'.
bool printable(std::string_view s) {
    for (const char c : s) {
        if (c < ' ' || c > '~') return false;
    }
    return true;
}

std::string mib_text(std::size_t bytes) {
    return std::to_string(bytes / (std::size_t{1024} * 1024)) + " MiB";
}

}  // namespace

// The limit counts the bytes kept, not those read, and trailing spaces go after the cut: "AB CD"
// with a limit of 3 becomes "AB " and then "AB".
std::string header_safe(std::string_view text, std::size_t max_bytes) {
    std::string out;
    for (const char c : text) {
        if (out.size() >= max_bytes) break;
        if (c >= ' ' && c <= '~') out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string replay_text(const Replay& r) {
    std::string s;
    s += "format: " + std::to_string(r.format) + "\n";
    s += "rules: " + r.rules + "\n";
    s += "seed: " + std::to_string(r.seed) + "\n";
    if (!r.ticket.empty()) s += "ticket: " + r.ticket + "\n";
    // A line break in the name would start another header line. Rules, ticket and date are written
    // as they stand, so the caller must supply single printable lines.
    s += "player: " + header_safe(r.player, kMaxPlayerBytes) + "\n";
    s += "score: " + std::to_string(r.score) + "\n";
    s += "frames: " + std::to_string(r.frames) + "\n";
    if (!r.date.empty()) s += "date: " + r.date + "\n";
    s += "\n";
    for (const auto& [frame, events] : r.input) {
        for (const InputEvent& e : events) s += input_script_line(frame, e);
    }
    return s;
}

// Events of one frame keep their recorded order, and a frame whose events are all dropped gets no
// entry.
InputScript input_of(const std::vector<World::RecordedInput>& recorded) {
    InputScript script;
    for (const auto& r : recorded) {
        // A character no script can hold reaches nothing in a run either.
        if (!input_script_line(r.frame, r.event).empty()) script[r.frame].push_back(r.event);
    }
    return script;
}

Reading read_replay(std::string_view text) {
    auto refuse = [](std::string why, Fault fault = Fault::damaged) {
        return Reading{std::nullopt, std::move(why), fault};
    };
    if (text.size() > kMaxBytes) {
        return refuse("the replay is larger than " + mib_text(kMaxBytes), Fault::too_large);
    }
    if (text.find('\0') != std::string_view::npos) {
        return refuse("the replay is not text", Fault::not_a_replay);
    }

    // The header: "key: value" lines up to the first blank line or input line.
    std::map<std::string, std::string, std::less<>> header;
    // pos moves past a line only once it is taken as header, so after the break it still points at
    // the blank or input line. line_number counts the lines taken, '#' lines included.
    std::size_t pos = 0;
    int line_number = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || (line.front() >= '0' && line.front() <= '9')) break;
        ++line_number;
        pos = end + 1;
        if (line.front() == '#') continue;
        const std::size_t colon = line.find(": ");
        const std::string key(line.substr(0, colon == std::string_view::npos ? 0 : colon));
        if (key.empty() || !is_known_key(key)) {
            // Before the first good key the text is taken for something else entirely; after one,
            // for a spoiled replay.
            return refuse("header line " + std::to_string(line_number) +
                              " is not one of format, rules, seed, ticket, player, score, frames, "
                              "date followed by \": \" and its value",
                          header.empty() ? Fault::not_a_replay : Fault::damaged);
        }
        const std::string_view value = line.substr(colon + 2);
        if (value.size() > kMaxValueBytes || !printable(value)) {
            return refuse("the header's " + key + " is not a line of at most " +
                          std::to_string(kMaxValueBytes) + " printable characters");
        }
        if (!header.emplace(key, std::string(value)).second) {
            return refuse("the header gives " + key + " twice");
        }
    }
    for (const std::string_view k : kRequired) {
        if (header.find(k) == header.end()) {
            return refuse("the header has no " + std::string(k) + " (this is not a replay)",
                          Fault::not_a_replay);
        }
    }

    Replay r;
    const auto format = number_of<int>(header["format"]);
    if (!format || *format != kFormat) {
        // "format: 2" parses and is another version; "format: x" does not and is damage.
        return refuse("format " + header["format"] + " is not known (this game reads format " +
                          std::to_string(kFormat) + ")",
                      format ? Fault::other_version : Fault::damaged);
    }
    r.rules = header["rules"];
    const auto seed = number_of<std::uint64_t>(header["seed"]);
    if (!seed) return refuse("the seed is not a whole number from 0 to 2^64 - 1");
    r.seed = *seed;
    const auto score = number_of<std::int64_t>(header["score"]);
    if (!score) return refuse("the score is not a whole number");
    r.score = *score;
    const auto frames = number_of<std::int64_t>(header["frames"]);
    if (!frames || *frames < 1 || *frames > kMaxFrames) {
        return refuse("frames must be a whole number from 1 to " + std::to_string(kMaxFrames) +
                          " (an hour), not " + header["frames"],
                      frames && *frames > kMaxFrames ? Fault::too_long : Fault::damaged);
    }
    r.frames = *frames;
    r.ticket = header["ticket"];
    if (r.ticket.size() > kMaxTicketBytes) return refuse("the ticket is too long");
    r.player = header["player"];
    if (r.player.size() > kMaxPlayerBytes) {
        return refuse("the player's name is longer than " + std::to_string(kMaxPlayerBytes) +
                      " characters");
    }
    r.date = header["date"];

    // The input, its lines numbered as in the whole text.
    std::string body(static_cast<std::size_t>(line_number), '\n');
    // pos is one past the end when the last header line has no newline, and substr would throw
    // there.
    if (pos < text.size()) body.append(text.substr(pos));
    std::istringstream in(body);
    std::ostringstream why;
    auto input = parse_input_script(in, why);
    if (!input) {
        std::string message = why.str();
        if (message.rfind("vimbo: ", 0) == 0) message.erase(0, 7);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        return refuse(message);
    }
    // The last key is the highest frame. With 913 frames an input at 913 still passes and one at
    // 914 is refused.
    if (!input->empty() && input->rbegin()->first > r.frames) {
        return refuse("an input at frame " + std::to_string(input->rbegin()->first) +
                      " comes after the run's " + std::to_string(r.frames) + " frames");
    }
    r.input = std::move(*input);
    return {std::move(r), "", Fault::none};
}

}  // namespace vimbo::game::replay
