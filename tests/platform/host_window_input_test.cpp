/*
 * Checks how input events are dealt out to frames and how text is wrapped and shortened. Events go
 * into a FrameInput with push(), and each take() hands over one frame's worth, holding the rest
 * back in order. The text tests give wrap_text a made-up measure of 10 units a byte, so every
 * break can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl_dialogs.hpp"
#include "platform/sdl_host.hpp"

namespace vimbo {
namespace {

using T = InputEvent::Type;

InputEvent ev(T type, double x = 0, double y = 0) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

std::vector<T> types(const std::vector<InputEvent>& events) {
    std::vector<T> out;
    out.reserve(events.size());
    for (const auto& e : events) out.push_back(e.type);
    return out;
}

// The release waits for the second take(), so one whole frame sees the pointer down even when a
// tap is shorter than a frame.
TEST(FrameInput, APressAndReleaseBeforeOneFrameArriveInTwoFrames) {
    FrameInput in;
    in.push(ev(T::down, 10, 20));
    in.push(ev(T::up, 10, 20));
    in.push(ev(T::move, 30, 40));  // after the release: goes with it
    EXPECT_EQ(types(in.take()), (std::vector<T>{T::down}));
    const auto next = in.take();
    EXPECT_EQ(types(next), (std::vector<T>{T::up, T::move}));
    EXPECT_TRUE(in.empty());
    EXPECT_TRUE(in.take().empty());
}

// Down, up, down, up takes three frames: a frame ends before a release whose press it already
// holds, so each press is seen for a frame.
TEST(FrameInput, SeveralTapsBetweenFramesAreSpreadOverFrames) {
    FrameInput in;
    for (int i = 0; i < 2; ++i) {
        in.push(ev(T::down));
        in.push(ev(T::up));
    }
    // A release followed by a press in one frame is still seen as both.
    EXPECT_EQ(types(in.take()), (std::vector<T>{T::down}));
    EXPECT_EQ(types(in.take()), (std::vector<T>{T::up, T::down}));
    EXPECT_EQ(types(in.take()), (std::vector<T>{T::up}));
    EXPECT_TRUE(in.empty());
}

// With no press in the same frame there is nothing to hold the release back for.
TEST(FrameInput, AReleaseWithoutAPressInTheFrameStaysInIt) {
    FrameInput in;
    in.push(ev(T::move, 1, 1));
    in.push(ev(T::up, 1, 1));
    EXPECT_EQ(types(in.take()), (std::vector<T>{T::move, T::up}));
}

TEST(FrameInput, KeepsOnlyTheNewestPositionOfADrag) {
    FrameInput in;
    in.push(ev(T::down, 0, 0));
    in.push(ev(T::move, 1, 1));
    in.push(ev(T::move, 2, 2));
    in.push(ev(T::move, 3, 4));
    const auto f = in.take();
    // An ASSERT, because f[1] below is read only if both events are there.
    ASSERT_EQ(types(f), (std::vector<T>{T::down, T::move}));
    EXPECT_EQ(f[1].x, 3);
    EXPECT_EQ(f[1].y, 4);
}

TEST(FrameInput, ReportsBeingSentAwayOncePerFrame) {
    FrameInput in;
    in.push(ev(T::background));
    in.push(ev(T::background));  // focus lost and minimized together
    EXPECT_EQ(types(in.take()), (std::vector<T>{T::background}));
}

TEST(WrapText, BreaksAtSpacesAndLineBreaks) {
    // Every character is 10 units wide.
    const auto measure = [](const std::string& s) { return 10.0 * static_cast<double>(s.size()); };
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    // At width 120 a line holds 12 characters: "CONSIGUE 40" takes 11, and "PUNTOS" no longer fits
    // beside it. A word too long for a line is cut, and its tail "d" shares a line with "x". Empty
    // text still gives one line, while a final line break adds none.
    const Case cases[] = {
        {"", 100, {""}},
        {"short", 100, {"short"}},
        {"BLOQUEADO, CONSIGUE 40 PUNTOS", 120, {"BLOQUEADO,", "CONSIGUE 40", "PUNTOS"}},
        {"one\ntwo three", 1000, {"one", "two three"}},
        {"averyveryverylongword x", 50, {"avery", "veryv", "erylo", "ngwor", "d x"}},
        {"one\n", 100, {"one"}},
        {"a  b\t\tc", 100, {"a b c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrap_text(c.text, c.width, measure), c.lines) << c.text;
}

TEST(WrapText, StopsAtItsLinesAndEndsInAnEllipsis) {
    const auto measure = [](const std::string& s) { return 10.0 * static_cast<double>(s.size()); };
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case {
        std::string text;
        std::size_t max_lines;
        std::vector<std::string> lines;
    };
    // Width 40 holds 4 bytes. Four words in three lines leave the last line to the ellipsis, while
    // three words just fit and get none. A limit of 0 means no limit: each accented letter is two
    // bytes, so two fill a line and the third wraps whole.
    const Case cases[] = {
        {"aa bb cc dd", 3, {"aa", "bb", ellipsis}},
        {"aa bb cc", 3, {"aa", "bb", "cc"}},
        {std::string(1000000, 'z'), 2, {"zzzz", ellipsis}},
        {"1\n2\n3\n4", 2, {"1", ellipsis}},
        {"\xC3\x89\xC3\x89\xC3\x89", 0, {"\xC3\x89\xC3\x89", "\xC3\x89"}},  // whole characters
    };
    for (const auto& c : cases) {
        // Only the first 20 bytes are printed on failure, as one case is a million characters
        // long.
        EXPECT_EQ(wrap_text(c.text, 40, measure, c.max_lines), c.lines) << c.text.substr(0, 20);
    }
}

TEST(EraseLastCharacter, RemovesAWholeUtf8Character) {
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "ab"},
        {"Peñ", "Pe"},             // two bytes
        {"a\xE2\x82\xAC", "a"},    // three bytes (euro sign)
        {"\xF0\x9F\x98\x80", ""},  // four bytes
    };
    // Taken by value, because erase_last_character edits its argument in place and the cases are
    // const.
    for (auto c : cases) {
        erase_last_character(c.before);
        EXPECT_EQ(c.before, c.after);
    }
}

}  // namespace
}  // namespace vimbo
