#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/input_script.hpp"

namespace vimbo {
namespace {

using T = InputEvent::Type;

std::string describe(const InputEvent& e) {
    std::ostringstream o;
    switch (e.type) {
        case T::down:
            o << "down " << e.x << " " << e.y;
            break;
        case T::move:
            o << "move " << e.x << " " << e.y;
            break;
        case T::up:
            o << "up " << e.x << " " << e.y;
            break;
        case T::key_down:
            o << "key " << key_name(e.key) << " down";
            break;
        case T::key_up:
            o << "key " << key_name(e.key) << " up";
            break;
        case T::background:
            o << "background";
            break;
        case T::text:
            o << "type " << e.ch;
            break;
    }
    return o.str();
}

// Every event of the script as "F description", in frame then file order.
std::vector<std::string> flatten(const InputScript& s) {
    std::vector<std::string> out;
    for (const auto& [frame, events] : s) {
        for (const auto& e : events) out.push_back(std::to_string(frame) + " " + describe(e));
    }
    return out;
}

std::optional<InputScript> parse(const std::string& text, std::string* err_out = nullptr) {
    std::istringstream in(text);
    std::ostringstream err;
    auto s = parse_input_script(in, err);
    if (err_out) *err_out = err.str();
    return s;
}

struct GoodCase {
    const char* text;
    std::vector<std::string> events;
};

TEST(InputScript, ReadsEveryKindOfEvent) {
    const GoodCase cases[] = {
        {"0 down 10 20", {"0 down 10 20"}},
        {"3 move 1.5 -2", {"3 move 1.5 -2"}},
        {"4 tap 240 540", {"4 down 240 540", "5 up 240 540"}},
        {"0 down 5 6\n2 up", {"0 down 5 6", "2 up 5 6"}},
        {"0 down 5 6\n1 move 7 8\n2 up", {"0 down 5 6", "1 move 7 8", "2 up 7 8"}},
        {"7 key back down", {"7 key back down"}},
        {"7 key shift up", {"7 key shift up"}},
        {"1 key m down\n1 key space down\n1 key enter down",
         {"1 key m down", "1 key space down", "1 key enter down"}},
        {"9 background", {"9 background"}},
        {"2 type ABC", {"2 type A", "2 type B", "2 type C"}},
        {"2 type zz09", {"2 type Z", "2 type Z", "2 type 0", "2 type 9"}},
        {"  12\tdown   1 2  ", {"12 down 1 2"}},
        {"5 tap 1 1\r\n", {"5 down 1 1", "6 up 1 1"}},
    };
    for (const auto& c : cases) {
        const auto s = parse(c.text);
        ASSERT_TRUE(s.has_value()) << c.text;
        EXPECT_EQ(flatten(*s), c.events) << c.text;
    }
}

// What both hosts let through of a typed character: the name keyboard's
// letters (either case, given in upper case) and digits, nothing else.
TEST(TypedCharacter, KeepsLettersAndDigitsInUpperCase) {
    const std::pair<char, char> kept[] = {{'a', 'A'}, {'z', 'Z'}, {'m', 'M'}, {'A', 'A'},
                                          {'Z', 'Z'}, {'0', '0'}, {'9', '9'}};
    for (const auto& [in, out] : kept) EXPECT_EQ(typed_character(in), out) << in;
    // Neighbours of the ranges in ASCII, space, and a byte of a UTF-8 letter.
    for (const char c : {'@', '[', '`', '{', '/', ':', ' ', '-', '\xc3', '\0'}) {
        EXPECT_EQ(typed_character(c), std::nullopt) << static_cast<int>(c);
    }
}

TEST(InputScript, IgnoresCommentsAndBlankLines) {
    const auto s = parse("# a run\n\n   \n0 tap 1 2 # first can\n#3 tap 9 9\n");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(flatten(*s), (std::vector<std::string>{"0 down 1 2", "1 up 1 2"}));
}

TEST(InputScript, KeepsFileOrderWithinAFrameWhateverTheLineOrder) {
    // The tap's release joins frame 1 when the tap line is read, after the
    // events already written for frame 1.
    const auto s = parse("1 key m down\n0 tap 3 4\n1 background\n0 move 9 9\n");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(flatten(*s), (std::vector<std::string>{"0 down 3 4", "0 move 9 9", "1 key m down",
                                                     "1 up 3 4", "1 background"}));
}

TEST(InputScript, AnEmptyScriptHasNoEvents) {
    const auto s = parse("");
    ASSERT_TRUE(s.has_value());
    EXPECT_TRUE(s->empty());
}

TEST(InputScript, RejectsMalformedLinesNamingTheLine) {
    const char* bad[] = {
        "jump 1 2",                      // no frame
        "-1 tap 1 2",                    // negative frame
        "1.5 tap 1 2",                   // fractional frame
        "x tap 1 2",                     // non-numeric frame
        "3",                             // no event
        "3 fly 1 2",                     // unknown event
        "3 tap 1",                       // missing number
        "3 tap 1 2 3",                   // extra number
        "3 down a 2",                    // non-numeric coordinate
        "3 move 1 nan",                  // not a finite number
        "3 up 5",                        // up takes nothing
        "3 background now",              // background takes nothing
        "3 key",                         // no key
        "3 key back",                    // no direction
        "3 key escape down",             // unknown key
        "3 key m sideways",              // unknown direction
        "3 key m down up",               // extra word
        "3 type",                        // nothing typed
        "3 type AB CD",                  // two words
        "3 type A-B",                    // not a letter or digit
        "99999999999999999999 tap 1 2",  // frame out of range
    };
    for (const char* line : bad) {
        std::string err;
        const auto s = parse(std::string("0 tap 1 1\n# comment\n") + line + "\n4 tap 2 2\n", &err);
        EXPECT_FALSE(s.has_value()) << line;
        EXPECT_NE(err.find("line 3"), std::string::npos) << line << " -> " << err;
        EXPECT_NE(err.find(line), std::string::npos) << line << " -> " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

}  // namespace
}  // namespace vimbo
