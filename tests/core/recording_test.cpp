// The runtime's recording of input, and input script lines that read back
// as the events they were written from.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/input_script.hpp"
#include "core/world.hpp"

namespace vimbo {
namespace {

// Starts recording in its creation (a screen's first frame), as a run does.
class StartsRecording final : public Entity {
protected:
    void on_create() override { world().start_recording(); }
};

InputEvent down(double x, double y) {
    return {InputEvent::Type::down, x, y, Key::back};
}

TEST(Recording, FramesCountFromTheFrameThatStartedIt) {
    World w(Ports{}, nullptr);
    w.add_kind<StartsRecording>("starter");
    w.add_screen(Screen{"a", {}, {}});
    w.add_screen(Screen{"b", {{"starter", 0, 0}}, {}});
    w.start("a");
    w.step({down(1, 1)});
    w.step();
    w.goto_screen("b");
    w.step({down(5, 6)});  // b begins: its first frame is the recording's frame 0
    w.step();
    w.step({{InputEvent::Type::up}, {InputEvent::Type::key_down, 0, 0, Key::m}});
    EXPECT_EQ(w.recorded_frame(), 3);  // between frames: the next one is its fourth
    w.stop_recording();
    w.step({down(9, 9)});
    const auto& r = w.recorded_input();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].frame, 0);
    EXPECT_EQ(r[0].event.x, 5);
    EXPECT_EQ(r[1].frame, 2);
    EXPECT_EQ(r[1].event.type, InputEvent::Type::up);
    EXPECT_EQ(r[2].event.key, Key::m);
    EXPECT_FALSE(w.recording());
}

TEST(InputScriptLines, EveryEventReadsBackAsItWasWritten) {
    using T = InputEvent::Type;
    const std::vector<std::pair<std::int64_t, InputEvent>> events = {
        {0, {T::down, 240.5, 1.0 / 3.0, Key::back}},
        {0, {T::move, -0.000123, 799.99999999999989, Key::back}},
        {1, {T::up}},
        {2, {T::key_down, 0, 0, Key::shift}},
        {2, {T::key_up, 0, 0, Key::enter}},
        {3, {T::text, 0, 0, Key::back, 'Z'}},
        {3, {T::text, 0, 0, Key::back, '7'}},
        {4, {T::background}},
    };
    std::string text;
    for (const auto& [f, e] : events) text += input_script_line(f, e);
    std::istringstream in(text);
    std::ostringstream err;
    const auto script = parse_input_script(in, err);
    ASSERT_TRUE(script) << err.str();
    std::vector<std::pair<std::int64_t, InputEvent>> back;
    for (const auto& [f, list] : *script) {
        for (const auto& e : list) back.emplace_back(f, e);
    }
    ASSERT_EQ(back.size(), events.size()) << text;
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(back[i].first, events[i].first) << i;
        EXPECT_EQ(back[i].second.type, events[i].second.type) << i;
        if (events[i].second.type == T::down || events[i].second.type == T::move) {
            EXPECT_EQ(back[i].second.x, events[i].second.x) << text;  // bit for bit
            EXPECT_EQ(back[i].second.y, events[i].second.y) << text;
        }
        EXPECT_EQ(back[i].second.key, events[i].second.key) << i;
        EXPECT_EQ(back[i].second.ch, events[i].second.ch) << i;
    }
    // A character no script can hold is no line at all.
    EXPECT_EQ(input_script_line(5, {T::text, 0, 0, Key::back, '%'}), "");
}

}  // namespace
}  // namespace vimbo
