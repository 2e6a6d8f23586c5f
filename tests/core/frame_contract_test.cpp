// The frame contract, one promise per row: each row builds a small scene of
// probes, runs it, and compares what the probes saw with what the promise
// says they see.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/canvas.hpp"
#include "core/fakes.hpp"
#include "core/world.hpp"

namespace vimbo {
namespace {

// Runs each promise of the frame contract as a small scene and compares a list of text lines with
// the expected one. Probes report their hooks through this one shared pointer, which a Scene aims
// at its own list while it lives, so only one Scene may exist at a time. A row creates probes,
// steps or draws the world, and may then filter or extend the list before the test compares it.
// Scene::step() clears the list first, so a row that needs lines from several steps must copy them
// out in between.
std::vector<std::string>* g_seen = nullptr;

// Writes every hook it gets as "<kind>#<id> <hook>"; a row may give it an
// action for its frame-start and every-frame hooks.
class Probe : public Entity {
public:
    std::function<void(Probe&)> at_frame_start;
    std::function<void(Probe&)> at_frame;
    void see(const std::string& what) const {
        if (g_seen) g_seen->push_back(kind() + "#" + std::to_string(id()) + " " + what);
    }

protected:
    void on_create() override { see("create"); }
    void on_frame_start() override {
        // The hook is noted before its action runs, so whatever the action writes comes after the
        // hook's own line.
        see("start");
        if (at_frame_start) at_frame_start(*this);
    }
    void on_timer(int i) override { see("timer" + std::to_string(i)); }
    void on_key_pressed(Key k) override { see(std::string("key ") + key_name(k)); }
    void on_press() override { see("press"); }
    void on_release() override { see("release"); }
    void on_hold() override { see("hold"); }
    void on_frame() override {
        see("frame");
        if (at_frame) at_frame(*this);
    }
    void on_animation_end() override { see("animend"); }
    void on_leave_field() override { see("leave"); }
    void on_touch(Entity&) override { see("touch"); }
    void on_frame_end() override { see("end"); }
    void on_http(const HttpReply&) override { see("http"); }
    void on_draw(Canvas&) override { see("draw"); }
    void on_draw_over(Canvas&) override { see("over"); }
};
class Other : public Probe {};  // the kind a probe turns into

// A world with the probe kinds, two screens and a one-moment script, on its
// empty first screen.
struct Scene {
    // The world keeps a pointer to this object, so it is declared first: members are destroyed in
    // reverse order, and the world goes before it.
    FakeHttp http;
    World world{Ports{nullptr, nullptr, &http}, nullptr};
    std::vector<std::string> seen;

    Scene() {
        g_seen = &seen;
        world.set_strict_names(true);
        world.add_sprite({"spr_probe", 4, 100, 100, 50, 50});
        world.add_kind<Probe>("probe", "spr_probe");
        world.add_kind<Other>("other", "spr_probe");
        world.add_screen(Screen{"rm_a", {}, {}, kBlack});
        world.add_screen(Screen{"rm_b", {{"probe", 10, 10}}, {}, kBlack});
        world.add_script("tml_probe",
                         Script{{{1, [](Entity& e) { static_cast<Probe&>(e).see("moment"); }}}});
        world.start("rm_a");
        world.step();
    }
    // The list is destroyed before the world, being declared after it. With the pointer cleared
    // here, a hook that runs while the world goes down writes nothing.
    ~Scene() { g_seen = nullptr; }
    // A copy would leave the world and the shared pointer aimed at members of the old scene.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Probe* probe(double x, double y, const char* kind = "probe") {
        // The cast holds for both registered kinds, as Other derives from Probe. Another kind
        // would need its own class derived from Probe.
        return static_cast<Probe*>(world.create(kind, x, y));
    }
    // Steps with the events; what the probes saw from here on is kept.
    void step(const std::vector<InputEvent>& events = {}) {
        // This also drops the "create" lines of probes made since the last step, which is why the
        // rows do not expect them.
        seen.clear();
        world.step(events);
    }
    std::string tag(const Entity* e) const { return e->kind() + "#" + std::to_string(e->id()); }
    static InputEvent down(double x, double y) { return {InputEvent::Type::down, x, y, Key::back}; }
};

// A row fills in the expected lines itself, because ids are known only once its probes exist. It
// may also replace the scene's list, and the test compares what is left there.
struct Promise {
    const char* name;
    // Runs the scene; returns what the probes saw and what the promise says.
    std::function<void(Scene&, std::vector<std::string>& expected)> run;
};

const std::vector<Promise> kContract = {
    {"the phases of a frame run in their order",
     [](Scene& s, std::vector<std::string>& expected) {
         // The sprite is 100 wide with its origin in the middle, so at -40 the probe covers -90 to
         // 10 and is still partly in the field. Moving by -100 takes it to -190 to -90, wholly
         // outside, which gives the "leave" line.
         Probe* p = s.probe(-40, 400);
         // Set between steps, a timer of 1 counts from the frame about to run. The first step
         // therefore passes without it, and the second, which is the one compared, fires it. The
         // script's moment at 1 falls due in the same frame.
         p->set_timer(0, 1);
         p->start_script("tml_probe");
         // The animation stands still in the first step so that it cannot end before the compared
         // frame.
         p->anim_speed = 0;
         s.step();
         p->anim_speed = 4;  // past the last frame in one step
         p->hspeed = -100;   // out of the field in this frame's motion
         s.world.http().post("http://example.test/");
         // The reply is waiting before the frame starts, yet its line is expected last, after the
         // end hook.
         s.http.reply(1, 0, "{}");
         // The press is listed before the key but expected after it: the phases set the order, not
         // the list of events. One press gives both a press and a hold in the same frame.
         s.step({s.down(-40, 400), {InputEvent::Type::key_down, 0, 0, Key::m}});
         const std::string t = s.tag(p) + " ";
         expected = {t + "start", t + "timer0",  t + "moment", t + "key m", t + "press", t + "hold",
                     t + "frame", t + "animend", t + "leave",  t + "end",   t + "http"};
     }},
    {"one entity's timers fire in number order",
     [](Scene& s, std::vector<std::string>& expected) {
         Probe* p = s.probe(0, 0);
         // The numbers are armed out of order, so firing in the order of arming would fail the
         // row.
         for (int i : {11, 5, 0, 7}) p->set_timer(i, 1);
         s.step();
         s.step();
         const std::string t = s.tag(p) + " ";
         expected = {t + "start",   t + "timer0", t + "timer5", t + "timer7",
                     t + "timer11", t + "frame",  t + "end"};
     }},
    {"timers of different entities fire in creation order",
     [](Scene& s, std::vector<std::string>& expected) {
         Probe* a = s.probe(0, 0);
         Probe* b = s.probe(0, 0);
         b->set_timer(0, 1);  // armed first, yet fires after a's
         a->set_timer(3, 1);
         a->set_timer(1, 1);
         s.step();
         s.step();
         std::vector<std::string> timers;
         for (const std::string& l : s.seen) {
             if (l.find("timer") != std::string::npos) timers.push_back(l);
         }
         s.seen = timers;
         // Timers are grouped by entity first and by number second: a's timer3 comes before b's
         // timer0.
         expected = {s.tag(a) + " timer1", s.tag(a) + " timer3", s.tag(b) + " timer0"};
     }},
    {"a timer set to n during frame F fires during frame F + n",
     [](Scene& s, std::vector<std::string>& expected) {
         const std::int64_t f = s.world.frame();
         Probe* early = s.probe(0, 0);  // sets it before this frame's timers run
         Probe* late = s.probe(0, 0);   // sets it after them
         early->at_frame_start = [](Probe& p) { p.set_timer(0, 3); };
         late->at_frame = [](Probe& p) { p.set_timer(1, 3); };
         std::vector<std::string> fired;
         // Six steps go beyond F + 3, so a timer that fired late or twice would show up as well.
         for (int i = 0; i < 6; ++i) {
             // Read before the step, this is the number of the frame that the step is about to
             // run.
             const std::int64_t at = s.world.frame();
             s.step();
             // Left in place, the action would set the timer back to 3 in every frame.
             early->at_frame_start = nullptr;  // set once, during frame F
             late->at_frame = nullptr;
             for (const std::string& l : s.seen) {
                 if (l.find("timer") != std::string::npos) {
                     fired.push_back(l + " at F+" + std::to_string(at - f));
                 }
             }
         }
         s.seen = fired;
         expected = {s.tag(early) + " timer0 at F+3", s.tag(late) + " timer1 at F+3"};
     }},
    {"an entity that changes kind keeps its place in the order",
     [](Scene& s, std::vector<std::string>& expected) {
         Probe* a = s.probe(0, 0);
         Probe* b = s.probe(0, 0);
         Probe* c = s.probe(0, 0);
         // The id is saved before the change, and the expected line joins it to the new kind: the
         // name changes while id and place stay.
         const int id = b->id();
         b->change_to("other");
         s.step();
         std::vector<std::string> starts;
         for (const std::string& l : s.seen) {
             if (l.ends_with(" start")) starts.push_back(l);
         }
         s.seen = starts;
         expected = {s.tag(a) + " start", "other#" + std::to_string(id) + " start",
                     s.tag(c) + " start"};
     }},
    {"a suspended entity is invisible to every query and takes part in nothing",
     [](Scene& s, std::vector<std::string>& expected) {
         Probe* asleep = s.probe(100, 100);
         // Both stand on the same point but are of different kinds, so suspending one kind leaves
         // a witness that still gets the press.
         Probe* awake = s.probe(100, 100, "other");
         asleep->set_timer(0, 1);
         s.world.suspend_kind("probe");
         s.step({s.down(100, 100)});
         RecordingCanvas c;
         // Stepping does not draw. The draw and over lines come from this call, and so follow the
         // end hook.
         s.world.draw(c);
         World& w = s.world;
         int each = 0, typed_each = 0;
         w.each("probe", [&](Entity&) { ++each; });
         // The awake entity is an Other, which derives from Probe, and still the typed queries are
         // expected to find nothing. They go by the exact kind, not by the base class.
         w.each<Probe>([&](Probe&) { ++typed_each; });
         const std::string q = "exists " + std::to_string(w.exists("probe")) + ", count " +
                               std::to_string(w.count("probe")) + ", first " +
                               std::to_string(w.first("probe") != nullptr) + ", typed " +
                               std::to_string(w.first<Probe>() != nullptr) + ", all " +
                               std::to_string(w.all("probe").size()) + ", find_at " +
                               std::to_string(w.find_at("probe", 100, 100) != nullptr) + ", each " +
                               std::to_string(each) + ", typed each " + std::to_string(typed_each) +
                               ", live " + std::to_string(w.live_count());
         // The query results join the hook lines as one more line, so a single comparison covers
         // both. The one live entity it counts is the awake one.
         s.seen.push_back(q);
         const std::string t = s.tag(awake) + " ";
         expected = {t + "start", t + "press", t + "hold", t + "frame", t + "end", t + "draw",
                     t + "over",
                     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line in two parts
                     "exists 0, count 0, first 0, typed 0, all 0, find_at 0, each 0, "
                     "typed each 0, live 1"};
     }},
    {"a press reaches every entity under the point, in creation order",
     [](Scene& s, std::vector<std::string>& expected) {
         // Each sprite reaches 50 to every side of its position. The point (230, 230) lies in a's
         // 150 to 250, in b's 190 to 290, and in c's 210 to 310 by 170 to 270, while far is well
         // away from it.
         Probe* a = s.probe(200, 200);
         Probe* b = s.probe(240, 240, "other");
         Probe* c = s.probe(260, 220);
         Probe* far = s.probe(400, 600);
         b->depth = -10;  // drawn on top, but it shields nothing
         a->depth = 10;
         (void)far;
         s.step({s.down(230, 230)});
         std::vector<std::string> presses;
         for (const std::string& l : s.seen) {
             if (l.ends_with(" press")) presses.push_back(l);
         }
         s.seen = presses;
         expected = {s.tag(a) + " press", s.tag(b) + " press", s.tag(c) + " press"};
     }},
    {"drawing goes by depth, higher first, then creation order",
     [](Scene& s, std::vector<std::string>& expected) {
         // Enough entities that an unstable sort would show.
         constexpr std::array<double, 3> kDepths = {-5, 5, 0};
         std::vector<Probe*> probes;
         for (int i = 0; i < 30; ++i) {
             probes.push_back(s.probe(0, 0));
             // The depths take turns, ten entities on each, so creation order alone would give the
             // wrong drawing order.
             probes.back()->depth = kDepths[static_cast<std::size_t>(i % 3)];
         }
         // No step runs in this row, so the create lines have to be cleared by hand.
         s.seen.clear();
         RecordingCanvas c;
         s.world.draw(c);
         // The whole draw pass over all entities comes before the first "over" line. Thirty
         // entities make 60 lines.
         for (const char* pass : {" draw", " over"}) {
             for (double depth : {5.0, 0.0, -5.0}) {
                 for (const Probe* p : probes) {
                     if (p->depth == depth) expected.push_back(s.tag(p) + pass);
                 }
             }
         }
     }},
    {"a change of screen takes effect at the end of the frame",
     [](Scene& s, std::vector<std::string>& expected) {
         Probe* p = s.probe(0, 0);
         Probe* q = s.probe(0, 0);
         // The names are built now because p and q are destroyed during the step, and asking them
         // for a kind or id afterwards would read freed objects.
         const std::string tp = s.tag(p) + " ", tq = s.tag(q) + " ";  // both go with the screen
         p->at_frame = [](Probe& e) {
             // This only asks for the change. The name read on the next line is still rm_a, q
             // still gets its frame hook, and both still get their end hooks.
             e.world().goto_screen("rm_b");
             e.see("goes, on " + e.world().screen_name());
         };
         s.step();
         std::vector<std::string> seen = s.seen;
         // Between the two steps the old entities are gone but the old screen's name remains. The
         // new screen and its one probe appear with the next step.
         seen.push_back("after the frame: " + s.world.screen_name() + ", " +
                        std::to_string(s.world.live_count()) + " live");
         s.step();
         seen.push_back("next frame: " + s.world.screen_name() + ", " +
                        std::to_string(s.world.count("probe")) + " probe");
         s.seen = seen;
         expected = {tp + "start",
                     tq + "start",
                     tp + "frame",
                     tp + "goes, on rm_a",
                     tq + "frame",
                     tp + "end",
                     tq + "end",
                     "after the frame: rm_a, 0 live",
                     "next frame: rm_b, 1 probe"};
     }},
};

TEST(FrameContract, EveryPromiseHolds) {
    for (const Promise& promise : kContract) {
        SCOPED_TRACE(promise.name);
        // A new scene for each promise starts ids, frame numbers and the list afresh, so rows do
        // not depend on their order. A failed comparison is reported under the promise's name and
        // the remaining rows still run.
        Scene scene;
        std::vector<std::string> expected;
        promise.run(scene, expected);
        EXPECT_EQ(scene.seen, expected);
    }
}

}  // namespace
}  // namespace vimbo
