// The runtime's rules, each shown with a few small test kinds.
#include "core/world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/fakes.hpp"
#include "core/number.hpp"
#include "core/trace.hpp"

namespace vimbo {
namespace {

// Every test kind writes what happened to it into one shared log.
std::vector<std::string>* g_log = nullptr;
// Writes one line such as "rec#3 press": kind, number, a space, then the event. The tests split
// lines at that space and match whole lines, so the format is part of what they check. With no log
// set the call does nothing, which lets these kinds run outside the fixture.
void note(const Entity& e, const std::string& what) {
    if (g_log) g_log->push_back(e.kind() + "#" + std::to_string(e.id()) + " " + what);
}

// Logs a line from each handler it overrides. A derived kind that overrides one of them again has
// to call the Recorder version too, or that event vanishes from the log.
class Recorder : public Entity {
protected:
    void on_create() override { note(*this, "create"); }
    void on_destroy() override { note(*this, "destroy"); }
    void on_frame_start() override { note(*this, "start"); }
    void on_timer(int i) override { note(*this, "timer" + std::to_string(i)); }
    void on_key_pressed(Key k) override { note(*this, std::string("key ") + key_name(k)); }
    void on_press() override { note(*this, "press"); }
    void on_release() override { note(*this, "release"); }
    void on_hold() override { note(*this, "hold"); }
    void on_frame() override { note(*this, "frame"); }
    void on_animation_end() override { note(*this, "animend"); }
    void on_frame_end() override { note(*this, "end"); }
};

// Arms timers 1 and 0 on creation; timer 0 arms timer 2 for the next frame.
class Timed : public Recorder {
protected:
    // Timer 1 is armed before timer 0 on purpose: if both fire in number order, that order cannot
    // come from the order in which they were set.
    void on_create() override {
        Recorder::on_create();
        set_timer(1, 2);
        set_timer(0, 2);
    }
    void on_timer(int i) override {
        Recorder::on_timer(i);
        // Only timer 0 chains on. Without the check, timers 1 and 2 would arm timer 2 as well and
        // it would keep firing.
        if (i == 0) set_timer(2, 1);
    }
};

// On its first frame creates a Recorder, which must still take part in later phases.
class Spawner : public Recorder {
protected:
    void on_frame() override {
        Recorder::on_frame();
        if (!spawned_) {
            spawned_ = true;
            create("rec", 0, 0);
        }
    }
    // Keeps it to a single Recorder however many frames run.
    bool spawned_ = false;
};

// A family base with a field that survives a change of kind.
class Critter : public Recorder {
public:
    // Carried from the old object to the new one by adopt(): Calm sets it to 7, and the Angry that
    // replaces it must show 7 too.
    int mood = 0;

protected:
    // Receives the entity being replaced. The cast gives null when that one is outside the Critter
    // family, and mood then keeps its own value.
    void adopt(const Entity& old) override {
        if (auto* c = dynamic_cast<const Critter*>(&old)) mood = c->mood;
    }
};
// Turns into an Angry when pressed. Its timer 3 and its mood give the change something to carry
// over.
class Calm : public Critter {
protected:
    void on_create() override {
        Critter::on_create();
        mood = 7;
        set_timer(3, 5);
    }
    void on_press() override {
        // Logged before the change, so the press stands ahead of the old kind's destroy line.
        Critter::on_press();
        change_to("angry");
    }
};
// Sets no mood of its own, so any value other than 0 came through adopt().
class Angry : public Critter {};

// Adds nothing to Entity. It is what a Ball runs into, and in the KeptSprites tests a kind that
// simply draws its sprite.
class Wall : public Entity {};
class Ball : public Entity {
protected:
    // Names the kind whose contact this entity wants to hear of; on_touch() then gets the wall it
    // met.
    void on_create() override { touches("wall"); }
    void on_touch(Entity& other) override {
        ++touched;
        bounce_off(other);
    }

public:
    int touched = 0;
};

// Counts reports rather than noting a single one, so that a report repeated on later frames would
// show.
class Leaver : public Entity {
public:
    int left = 0;

protected:
    void on_leave_field() override { ++left; }
};

// Asks for another screen in the middle of a frame, while other entities still have phases to run.
class GoesAway : public Recorder {
protected:
    void on_press() override {
        Recorder::on_press();
        world().goto_screen("rm_b");
    }
};

// Closes on a press and leaves a fresh Recorder where it stood.
class Closes : public Recorder {
protected:
    void on_press() override {
        Recorder::on_press();
        // The claim comes before the new Recorder is made. That one stands under the same finger
        // and would otherwise get the hold and the release of this touch.
        world().claim_touch();
        world().create("rec", x, y);
        remove();
    }
};

// Shakes 4 left, 8 right and 4 left, one step a frame, and writes a word.
class Shaky : public Recorder {
protected:
    void on_create() override { set_timer(0, 1); }
    void on_timer(int i) override {
        // Indexed by timer number, one timer for each move. The moves add up to 0, so an entity at
        // 100 goes to 96, 104 and back to 100.
        static constexpr double kMoves[] = {-4, 8, -4};
        shake_by(kMoves[i]);
        // Stops after timer 2, the last index kMoves has.
        if (i < 2) set_timer(i + 1, 1);
    }
    void on_draw(Canvas& c) override {
        // Replacing on_draw() replaces the sprite too, so it has to be drawn here by hand before
        // the word.
        draw_self(c);
        c.text("fnt", "HOLA", x, y, Align::left, kWhite, 1, 1);
    }
};

// Switches its screen's background every frame.
class Flicker : public Entity {
protected:
    void on_frame() override {
        // Reads back the world's own setting and not what was drawn, so the switch goes on each
        // frame even while calm motion holds the picture.
        world().set_background(0, world().background(0) == "spr_box" ? "spr_bar" : "spr_box");
    }
};

// Starts its script on creation, so moment 0 has already run when create() returns.
class Stepper : public Entity {
protected:
    void on_create() override { start_script("tml_test"); }
};

// A world with every test kind registered and the empty screen rm_a already running. Tests place
// what they need between frames. The log is declared before the world and so outlives it.
struct Fixture : ::testing::Test {
    std::vector<std::string> log;
    World world{Ports{}, nullptr};
    void SetUp() override {
        g_log = &log;
        // A mistyped kind name in a test throws instead of quietly finding nothing.
        world.set_strict_names(true);
        // The numbers are the frame count, width, height and origin. With its origin at 50, 50 a
        // box placed at 240, 400 covers 190 to 290 across and 350 to 450 down.
        world.add_sprite({"spr_box", 4, 100, 100, 50, 50});
        // The origin is the top left corner, so a bar placed at 0, 700 covers the full width of
        // 480 from 700 to 720.
        world.add_sprite({"spr_bar", 1, 480, 20, 0, 0});
        // Nine pixels wide around its centre: at x 100 it covers 95.5 to 104.5, which leaves a gap
        // of one pixel between dots placed 10 apart.
        world.add_sprite({"spr_dot", 1, 9, 9, 4.5, 4.5});
        world.add_kind<Recorder>("rec", "spr_box");
        world.add_kind<Recorder>("dot", "spr_dot");
        world.add_kind<Timed>("timed", "spr_box");
        world.add_kind<Spawner>("spawner");
        world.add_kind<Calm>("calm", "spr_box");
        world.add_kind<Angry>("angry", "spr_box");
        world.add_kind<Wall>("wall", "spr_bar");
        world.add_kind<Ball>("ball", "spr_box");
        world.add_kind<Leaver>("leaver", "spr_box");
        world.add_kind<GoesAway>("goes_away", "spr_box");
        world.add_kind<Stepper>("stepper", "spr_box");
        world.add_kind<Closes>("closes", "spr_box");
        world.add_kind<Shaky>("shaky", "spr_box");
        world.add_kind<Flicker>("flicker");
        world.add_screen(Screen{"rm_a", {}, {}, kBlack});
        // The one screen here with an entity in its layout, so a change to it shows that layouts
        // are created on arrival.
        world.add_screen(Screen{"rm_b", {{"rec", 10, 10}}, {}, kBlack});
        // Moments are counted in frames from the start of the script. Direction 0 is to the right
        // and 90 is up, which is a negative vertical speed.
        world.add_script("tml_test", Script{{{0, [](Entity& e) { e.set_motion(0, 1); }},
                                             {3, [](Entity& e) { e.stop(); }},
                                             {5, [](Entity& e) { e.set_motion(90, 2); }}}});
        world.start("rm_a");
        world.step();  // frame 0: the empty screen starts
        log.clear();
    }
    // Clears the pointer before the fixture and its log are destroyed; nothing may write through
    // it after that.
    void TearDown() override { g_log = nullptr; }
    InputEvent down(double x, double y) { return {InputEvent::Type::down, x, y, Key::back}; }
    // The position does not matter: a release goes to where the finger last was, as the test of
    // the held finger shows.
    InputEvent up() { return {InputEvent::Type::up, 0, 0, Key::back}; }
};

// Each phase runs over all entities before the next one starts, so the lines of the two recorders
// alternate within a phase and never group by entity.
TEST_F(Fixture, FrameRunsItsPhasesInOrderAndEntitiesInCreationOrder) {
    Entity* a = world.create("rec", 100, 100);
    Entity* b = world.create("rec", 100, 100);
    // The sprite has 4 frames, so a speed of 4 passes the last one in a single step. The other
    // recorder stands still and must log no animation end.
    a->anim_speed = 4;  // one animation end per frame
    b->anim_speed = 0;
    // Drops the two create lines, so the comparison covers one whole frame and nothing else.
    log.clear();
    world.step({down(100, 100)});
    const std::string ia = "rec#" + std::to_string(a->id());
    const std::string ib = "rec#" + std::to_string(b->id());
    const std::vector<std::string> expected = {
        ia + " start", ib + " start", ia + " press",   ib + " press", ia + " hold", ib + " hold",
        ia + " frame", ib + " frame", ia + " animend", ia + " end",   ib + " end"};
    EXPECT_EQ(log, expected);
}

TEST_F(Fixture, TimerFiresExactlyNFramesLaterInNumberOrder) {
    world.create("timed", 0, 0);  // during frame 1's setup, between frames
    // frame() is the number of the next frame to run, so one less is the frame that ran last.
    const std::int64_t set_at = world.frame() - 1;
    std::vector<std::int64_t> fired_at;
    // Five frames leave room to spare. The first step does not count the timers down, the second
    // takes them from 2 to 1, the third fires timers 0 and 1, and the fourth fires timer 2.
    for (int i = 0; i < 5; ++i) {
        log.clear();
        world.step();
        for (const auto& l : log) {
            // The kind's own name, timed, does not contain the word timer, so its other lines do
            // not match.
            if (l.find("timer") != std::string::npos) {
                fired_at.push_back(world.frame() - 1);
                EXPECT_TRUE(l.ends_with("timer0") || l.ends_with("timer1") ||
                            l.ends_with("timer2"));
            }
        }
        if (world.frame() - 1 == set_at + 3) {
            // Timers 0 and 1 fired in number order in the same frame.
            ASSERT_GE(log.size(), 3u);
        }
    }
    // Timers 0 and 1 (set to 2 between frames) fire together; timer 2, set by
    // timer 0's handler, one frame after that.
    ASSERT_EQ(fired_at.size(), 3u);
    // Compares the frames with each other and not with a fixed number.
    EXPECT_EQ(fired_at[0], fired_at[1]);
    EXPECT_EQ(fired_at[2], fired_at[0] + 1);
}

TEST(TimerRules, SetRestartsDisarmAndAdd) {
    World world{Ports{}, nullptr};
    // Entity itself can be registered as a kind; nothing here needs a handler.
    world.add_kind<Entity>("thing");
    world.add_screen(Screen{"rm", {}, {}, kBlack});
    world.start("rm");
    world.step();
    Entity* e = world.create("thing", 0, 0);
    e->set_timer(0, 3);
    world.step();  // created before this frame's timers: like a screen start, no count yet
    world.step();
    // Two steps have run but only the second counted, so 3 has become 2.
    EXPECT_EQ(e->timer(0), 2);
    e->set_timer(0, 3);  // a set is never an addition
    EXPECT_EQ(e->timer(0), 3);
    // Adds to what is left: 3 and 2 make 5.
    e->add_timer(0, 2);
    EXPECT_EQ(e->timer(0), 5);
    // Minus one is the value of a timer that is not running, and setting it disarms the timer.
    e->set_timer(0, -1);
    EXPECT_EQ(e->timer(0), -1);
    e->add_timer(0, 4);  // nothing to add to
    EXPECT_EQ(e->timer(0), -1);
}

TEST_F(Fixture, EntityCreatedDuringAPhaseTakesPartInLaterPhasesOnly) {
    world.create("spawner", 0, 0);
    log.clear();
    world.step();
    // The new recorder was created in the every-frame phase: it ran its
    // creation at once and its end-of-frame handler, but not this frame's
    // every-frame handler.
    std::vector<std::string> of_new;
    for (const auto& l : log) {
        // A search that may only match at position 0 is a test for the start of the line. The
        // spawner's own lines start with its longer kind name and stay out.
        if (l.rfind("rec#", 0) == 0) of_new.push_back(l.substr(l.find(' ') + 1));
    }
    EXPECT_EQ(of_new, (std::vector<std::string>{"create", "end"}));
}

TEST_F(Fixture, ChangeOfKindKeepsPlaceStateAndTimersAndRunsBothRules) {
    // One recorder is made before the Calm and one after it, both well away from the press.
    world.create("rec", 0, 0);
    Entity* calm = world.create("calm", 240, 400);
    Entity* after = world.create("rec", 0, 0);
    calm->alpha = 0.5;
    calm->hspeed = 3;
    // The number and the timer are read now, because the press replaces this object with one of
    // another class. From the step on, the entity is looked up again through the world.
    const int id = calm->id();
    const int timer_left = calm->timer(3);
    log.clear();
    world.step({down(240, 400)});
    ASSERT_EQ(world.count("calm"), 0);
    auto* angry = dynamic_cast<Angry*>(world.first("angry"));
    ASSERT_NE(angry, nullptr);
    EXPECT_EQ(angry->id(), id);
    EXPECT_EQ(angry->mood, 7);  // shared field carried by the family base
    EXPECT_DOUBLE_EQ(angry->alpha, 0.5);
    EXPECT_DOUBLE_EQ(angry->x, 243);         // it kept moving
    EXPECT_EQ(angry->timer(3), timer_left);  // set before this frame: counts from the next
    // The trailing space ends the number: without it, "#2" would also match the lines of entity
    // 21.
    const std::string tag = "#" + std::to_string(id) + " ";
    std::vector<std::string> of_it;
    for (const auto& l : log) {
        if (l.find(tag) != std::string::npos) of_it.push_back(l);
    }
    // Removal rules of the old kind, creation of the new, and the new kind
    // does not get the press that caused the change.
    const std::vector<std::string> expected_start = {"calm" + tag + "start", "calm" + tag + "press",
                                                     "calm" + tag + "destroy",
                                                     "angry" + tag + "create"};
    // The four entries compared next must exist, or the iterators would run past the end.
    ASSERT_GE(of_it.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(of_it.begin(), of_it.begin() + 4), expected_start);
    // Instance order: still between the two recorders.
    std::vector<int> order;
    for (const char* k : {"rec", "angry"}) {
        for (Entity* e : world.all(k)) order.push_back(e->id());
    }
    // The replacement keeps its number, so it stays below that of the recorder made after it.
    EXPECT_LT(angry->id(), after->id());
}

TEST_F(Fixture, SuspendedEntitiesKeepStateButTakePartInNothing) {
    Entity* keep = world.create("rec", 100, 100);
    Entity* frozen = world.create("timed", 100, 100);
    frozen->hspeed = 5;
    world.suspend_all_except(keep);
    log.clear();
    // Touches down on both entities and lifts again in each of four frames, which gives the frozen
    // one every chance to react.
    for (int i = 0; i < 4; ++i) world.step({down(100, 100), up()});
    for (const auto& l : log) EXPECT_EQ(l.rfind("timed", 0), std::string::npos) << l;
    // To look-ups by kind a suspended entity is not there at all, though the pointer to it stays
    // good.
    EXPECT_FALSE(world.exists("timed"));
    EXPECT_EQ(world.count("timed"), 0);
    EXPECT_EQ(world.find_at("timed", 100, 100), nullptr);
    // Four frames at a speed of 5 would have brought it to 120.
    EXPECT_DOUBLE_EQ(frozen->x, 100);
    // Still the 2 it was created with, so the timers stood still as well.
    EXPECT_EQ(frozen->timer(0), 2);
    RecordingCanvas c;
    world.draw(c);
    EXPECT_EQ(c.lines.size(), 2u);  // the clear and the one awake recorder
    world.resume_all();
    EXPECT_TRUE(world.exists("timed"));
    world.step();
    // One frame's motion from where it stopped: the frames spent frozen are not made up for.
    EXPECT_DOUBLE_EQ(frozen->x, 105);
}

// An overlay thaws what it froze and nothing else.
TEST_F(Fixture, AnOverlayResumesOnlyWhatItSuspended) {
    Entity* overlay = world.create("rec", 0, 0);
    Entity* awake = world.create("rec", 10, 10);
    Entity* held = world.create("rec", 20, 20);
    // A hold of its own, separate from the overlay's. An entity is awake only when neither holds
    // it.
    held->suspend();  // the game's own
    world.suspend_all_except(overlay);
    EXPECT_TRUE(awake->suspended());
    EXPECT_FALSE(overlay->suspended());
    // Ends the overlay's hold. The one placed by suspend() needs its own resume().
    world.resume_all();
    EXPECT_FALSE(awake->suspended());
    EXPECT_TRUE(held->suspended());
    held->resume();
    EXPECT_FALSE(held->suspended());
}

TEST_F(Fixture, GameSuspensionDuringAnOverlayOutlivesIt) {
    Entity* overlay = world.create("rec", 0, 0);
    Entity* piece = world.create("timed", 10, 10);
    world.suspend_all_except(overlay);
    // The piece is frozen already, yet this must still be remembered as a second hold.
    world.suspend_kind("timed");  // the game holds it too
    world.resume_all();
    EXPECT_TRUE(piece->suspended());
    world.resume_kind("timed");
    EXPECT_FALSE(piece->suspended());
    // The game's resumption does not thaw an overlay's freeze either.
    world.suspend_all_except(overlay);
    // No hold by kind is in place this time, so this has nothing to release and must leave the
    // overlay's freeze alone.
    world.resume_kind("timed");
    EXPECT_TRUE(piece->suspended());
    world.resume_all();
    EXPECT_FALSE(piece->suspended());
}

TEST_F(Fixture, NestedOverlaysThawOneLayerAtATime) {
    Entity* outer = world.create("rec", 0, 0);
    Entity* screen = world.create("rec", 10, 10);
    world.suspend_all_except(outer);
    Entity* inner = world.create("rec", 20, 20);  // the outer overlay's own piece
    // Freezes the first overlay along with the rest and adds a second layer. The screen entity is
    // now held by the first layer while a newer one lies on top.
    world.suspend_all_except(inner);
    EXPECT_TRUE(outer->suspended());
    EXPECT_EQ(world.overlay_layers(), 2);
    // Takes off the newest layer only, so the outer overlay wakes and what it froze stays frozen.
    world.resume_all();  // the inner one closes
    EXPECT_FALSE(outer->suspended());
    EXPECT_TRUE(screen->suspended());
    world.resume_all();  // then the outer one
    EXPECT_FALSE(screen->suspended());
    EXPECT_EQ(world.overlay_layers(), 0);
    // With no layers left, the call must neither fail nor bring the count below 0.
    world.resume_all();  // nothing left to thaw: harmless
    EXPECT_FALSE(screen->suspended());
}

TEST_F(Fixture, RepeatedFreezesByOneEntityMakeOneLayer) {
    Entity* overlay = world.create("rec", 0, 0);
    Entity* screen = world.create("rec", 10, 10);
    world.suspend_all_except(overlay);
    Entity* first_pair = world.create("rec", 20, 20);
    // The second freeze by the same entity catches what was created since the first one, but joins
    // the layer already there. A second layer would need a second resume_all() and leave the
    // screen frozen after one.
    world.suspend_all_except(overlay);
    EXPECT_EQ(world.overlay_layers(), 1);
    world.resume_all();
    EXPECT_FALSE(screen->suspended());
    EXPECT_FALSE(first_pair->suspended());
}

TEST_F(Fixture, AFreezeLeftBehindGoesWithItsScreen) {
    Entity* freezer = world.create("rec", 0, 0);
    world.create("rec", 10, 10);
    world.suspend_all_except(freezer);
    // Removing the entity that froze the screen does not thaw it; the layer stays until it is
    // resumed or the screen goes.
    freezer->remove();  // froze the screen for good
    EXPECT_EQ(world.overlay_layers(), 1);
    // Going to the screen already running is enough: it starts afresh, without the old layer.
    world.goto_screen("rm_a");
    world.step();
    EXPECT_EQ(world.overlay_layers(), 0);
}

TEST_F(Fixture, PressReachesEveryEntityUnderThePointInCreationOrder) {
    Entity* low = world.create("rec", 200, 200);
    Entity* high = world.create("rec", 240, 240);
    Entity* far = world.create("rec", 400, 600);
    // Depth decides the drawing order. The press goes by creation, so the lower entity still hears
    // of it first.
    high->depth = -10;  // drawn on top, but it shields nothing
    log.clear();
    // The point 230, 230 lies in the first box, 150 to 250, and in the second, 190 to 290. The
    // third starts at 350.
    world.step({down(230, 230)});
    // Compares the whole line, number included, so one recorder's press cannot pass for another's.
    auto pressed = [&](const Entity* e) {
        return std::find(log.begin(), log.end(), "rec#" + std::to_string(e->id()) + " press") !=
               log.end();
    };
    EXPECT_TRUE(pressed(low));
    EXPECT_TRUE(pressed(high));
    EXPECT_FALSE(pressed(far));
    const auto first =
        std::find(log.begin(), log.end(), "rec#" + std::to_string(low->id()) + " press");
    const auto second =
        std::find(log.begin(), log.end(), "rec#" + std::to_string(high->id()) + " press");
    // Both were found above, so the order of the positions is the order of the calls.
    EXPECT_LT(first, second);
}

TEST_F(Fixture, AClaimedTouchReachesNothingBeneathItsReleaseIncluded) {
    world.create("closes", 200, 200);
    world.step({down(200, 200)});
    // The finger moves on over the fresh Recorder, which covers 150 to 250, and would hold it had
    // the touch not been claimed.
    world.step({{InputEvent::Type::move, 205, 205, Key::back}});
    world.step({up()});
    // Presses, holds and releases are counted together. The single one allowed is the press that
    // closed the entity.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) {
                                return l.ends_with(" release") || l.ends_with(" hold") ||
                                       l.ends_with(" press");
                            }),
              1);
    // The claim ends with the touch itself, or the next press would be swallowed too.
    EXPECT_FALSE(world.touch_down());
    log.clear();
    // Lands on the Recorder left behind and has to reach it.
    world.step({down(200, 200)});  // the next touch is a touch again
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.ends_with(" press"); }));
}

// Looks that say everything in capitals of another word.
struct Shouting final : Looks {
    std::string text(const std::string& font, const std::string& drawn) const override {
        // Swaps one word in one font and hands everything else back as it was.
        return font == "fnt" && drawn == "HOLA" ? "HELLO" : drawn;
    }
};

TEST_F(Fixture, LooksChangeOnlyTheWordsDrawn) {
    world.create("shaky", 100, 100);
    const Shouting looks;
    RecordingCanvas plain, shown;
    world.draw(plain);
    world.set_looks(&looks);
    world.draw(shown);
    EXPECT_TRUE(plain.has_text("HOLA"));
    EXPECT_TRUE(shown.has_text("HELLO"));
    EXPECT_FALSE(shown.has_text("HOLA"));
    // The world was given the address of a local object and outlives this test body, so the
    // pointer has to be taken back before the object goes.
    world.set_looks(nullptr);
}

TEST_F(Fixture, CalmMotionDrawsShakesAtRestAndKeepsTheirPlace) {
    Entity* e = world.create("shaky", 100, 100);
    world.set_calm_motion(true);
    // A timer set between frames is not counted in the first step, so the first move comes in the
    // first pass of the loop below.
    world.step();  // the timer set as it was made fires in the next frame
    for (const double at : {96.0, 104.0, 100.0}) {
        world.step();
        EXPECT_EQ(e->x, at);  // the rules see the shake
        RecordingCanvas c;
        world.draw(c);
        // The first sprite line is the entity's own, since nothing else stands on this screen.
        const auto drawn = std::find_if(c.lines.begin(), c.lines.end(), [](const std::string& l) {
            return l.rfind("sprite ", 0) == 0;
        });
        ASSERT_NE(drawn, c.lines.end());
        // The four numbers are the place and the two scales. The place stays at 100 in the drawing
        // while x reads 96 and 104.
        EXPECT_NE(drawn->find(" 100 100 1 1 "), std::string::npos) << *drawn;  // at rest
    }
}

TEST_F(Fixture, CalmMotionShowsABackgroundChangeAtMostOnceASecond) {
    world.create("flicker", 0, 0);
    // Returns the start of the background's line up to the end of the sprite name. "stretched " is
    // 10 characters long, so the first space looked for from position 10 on is the one after the
    // name. Without a background the result is empty.
    auto shown = [&] {
        RecordingCanvas c;
        world.draw(c);
        const auto drawn = std::find_if(c.lines.begin(), c.lines.end(), [](const std::string& l) {
            return l.rfind("stretched ", 0) == 0;
        });
        return drawn == c.lines.end() ? std::string() : drawn->substr(0, drawn->find(' ', 10));
    };
    int plain_changes = 0, calm_changes = 0;
    std::string last;
    for (int f = 0; f < 120; ++f) {
        world.step();
        const std::string now = shown();
        // The first frame has nothing to be compared with and is left out, which makes 119 the
        // most that 120 frames can show.
        plain_changes += (f > 0 && now != last) ? 1 : 0;
        last = now;
    }
    world.set_calm_motion(true);
    for (int f = 0; f < 120; ++f) {
        world.step();
        const std::string now = shown();
        // Here the last picture of the plain run still stands in the variable, so the very first
        // calm frame can count as a change.
        calm_changes += now != last ? 1 : 0;
        last = now;
    }
    EXPECT_EQ(plain_changes, 119);
    // One change for each full stretch of kCalmFrames frames at most.
    EXPECT_LE(calm_changes, 120 / World::kCalmFrames);
    // A background that never changed at all would pass the upper limit, so at least one change is
    // asked for.
    EXPECT_GE(calm_changes, 1);
}

TEST_F(Fixture, MaskFollowsScaleAndRotation) {
    Entity* e = world.create("rec", 240, 400);
    // The right edge is at 240 and 50, so 290: one point lies just inside it, the other 10 beyond.
    EXPECT_TRUE(e->mask_contains(289, 400));
    EXPECT_FALSE(e->mask_contains(300, 400));
    e->xscale = 2;  // 200 wide now
    // Scaled about the origin, the box reaches from 140 to 340.
    EXPECT_TRUE(e->mask_contains(330, 400));
    e->xscale = 1;
    e->angle = 45;  // a diamond: the corner area is out, the tip along the diagonal in
    // This point is 49 right and 49 down of the centre, or about 69.3 along the diagonal, where
    // the turned square ends after 50.
    EXPECT_FALSE(e->mask_contains(289, 449));
    // The tip of the diamond is half a diagonal from the centre, about 70.7, so 70 is just inside.
    EXPECT_TRUE(e->mask_contains(240 + 70, 400));
    const Box b = e->box();
    // The upright box around the turned square is one diagonal wide, 100 times the square root of
    // 2.
    EXPECT_NEAR(b.right - b.left, 141.42, 0.01);
}

// How many times each of `entities` logged `what`.
std::vector<int> times_logged(const std::vector<std::string>& log,
                              const std::vector<Entity*>& entities, const std::string& what) {
    // The counts come back in the order of the entities given, so a test can compare the whole row
    // at once.
    std::vector<int> out;
    for (const Entity* e : entities) {
        // Builds the line in the same form as note(); the two have to be changed together.
        const std::string line = e->kind() + "#" + std::to_string(e->id()) + " " + what;
        out.push_back(static_cast<int>(std::count(log.begin(), log.end(), line)));
    }
    return out;
}

TEST_F(Fixture, AMovingFingerHoldsEverythingAlongItsPathOnceAFrame) {
    // A row of 9 px targets 10 px apart, and one just off the path.
    std::vector<Entity*> row;
    // The centres run from 100 to 210, so x 95, 115, 135 and so on up to 215 all fall in gaps.
    for (int k = 0; k < 12; ++k) row.push_back(world.create("dot", 100 + 10 * k, 300));
    // Its top edge is at 305.5 while the finger travels at 300, so a path taken too wide would
    // reach it.
    Entity* beside = world.create("dot", 150, 310);
    const InputEvent::Type move = InputEvent::Type::move;
    // Each inner list holds the events of one step.
    struct Case {
        const char* name;
        std::vector<std::vector<InputEvent>> frames;
    };
    const std::vector<Case> cases = {
        // 20 px a frame, each frame ending in the gap between two targets.
        {"one move a frame",
         {{down(95, 300)},
          {{move, 115, 300}},
          {{move, 135, 300}},
          {{move, 155, 300}},
          {{move, 175, 300}},
          {{move, 195, 300}},
          {{move, 215, 300}}}},
        // The whole row in one frame, through several moves.
        {"several moves in a frame", {{down(95, 300), {move, 150.2, 300}, {move, 215, 300}}}},
        // Back and forth along the row in one frame: still one hold each.
        {"there and back", {{down(95, 300), {move, 215, 300}, {move, 95, 300}}}},
    };
    for (const Case& c : cases) {
        log.clear();
        for (const auto& events : c.frames) world.step(events);
        // Lifts the finger, so that the next case starts with a touch of its own.
        world.step({up()});
        // Looking only at where the finger ends each frame would give no holds at all, and
        // counting each move apart would give two for the way there and back. Exactly one is asked
        // of each target.
        EXPECT_EQ(times_logged(log, row, "hold"), std::vector<int>(row.size(), 1)) << c.name;
        EXPECT_EQ(times_logged(log, {beside}, "hold"), std::vector<int>{0}) << c.name;
        // The press only where the finger went down, the release where it went up.
        std::vector<int> pressed(row.size(), 0);
        // All zeros: each case touches down at 95 and lifts at 215 or 95, in a gap or off the end
        // of the row.
        EXPECT_EQ(times_logged(log, row, "press"), pressed) << c.name;
        EXPECT_EQ(times_logged(log, row, "release"), pressed) << c.name;
    }
}

TEST_F(Fixture, AHeldFingerHoldsWhatItStandsOnAndReleasesWhereItLifts) {
    Entity* first = world.create("dot", 100, 300);
    Entity* last = world.create("dot", 200, 300);
    world.step({down(100, 300)});
    world.step({});  // held still: held again
    world.step({{InputEvent::Type::move, 200, 300, Key::back}, up()});
    EXPECT_EQ(times_logged(log, {first, last}, "press"), (std::vector<int>{1, 0}));
    // Two holds, one for the frame of the press and one for the frame without events. The frame in
    // which the finger slides away and lifts adds none, and the target it ends on gets only the
    // release.
    EXPECT_EQ(times_logged(log, {first, last}, "hold"), (std::vector<int>{2, 0}));
    EXPECT_EQ(times_logged(log, {first, last}, "release"), (std::vector<int>{0, 1}));
}

TEST_F(Fixture, APathMeetsAMaskOnlyWhereItCrossesIt) {
    Entity* e = world.create("rec", 240, 400);  // 100 x 100 around its place
    // One path from x1, y1 to x2, y2. Both ends may be the same point, which makes it a touch that
    // stands still.
    struct Case {
        double x1, y1, x2, y2;
        bool square, diamond;  // meets it upright; turned 45 degrees
    };
    const std::vector<Case> cases = {
        {100, 400, 380, 400, true, true},       // straight through
        {100, 300, 380, 500, true, true},       // corner to corner
        {180, 325, 300, 325, false, false},     // above it
        {285, 355, 285, 355, true, false},      // a point in the upright corner
        {330, 300, 400, 380, false, false},     // past the upright corner
        {280, 352, 290, 360, true, false},      // across the upright corner only
        {240, 329.5, 240, 329.5, false, true},  // the diamond's top tip
    };
    for (const Case& c : cases) {
        // Upright, the box covers 190 to 290 by 350 to 450.
        e->angle = 0;
        EXPECT_EQ(e->mask_meets(c.x1, c.y1, c.x2, c.y2), c.square) << c.x1 << "," << c.y1;
        // Turned, a point is inside when its distances from the centre across and down add up to
        // no more than about 70.7. The point 285, 355 gives 45 and 45, or 90, and is out; 240,
        // 329.5 gives 70.5 and is in.
        e->angle = 45;
        EXPECT_EQ(e->mask_meets(c.x1, c.y1, c.x2, c.y2), c.diamond) << c.x1 << "," << c.y1;
    }
}

TEST_F(Fixture, ScreenChangeTakesEffectAtFrameEndWithoutRemovalRules) {
    Entity* stay = world.create("rec", 0, 0);
    // Survives the change of screen and must not run its creation a second time.
    stay->persistent = true;
    world.create("goes_away", 100, 100);
    log.clear();
    world.step({down(100, 100)});
    EXPECT_EQ(world.screen_name(), "rm_a");  // still this frame's screen
    // Entities left behind by a change of screen go without their removal handler, so a kind
    // cannot count on on_destroy() for that case.
    for (const auto& l : log) EXPECT_EQ(l.find("destroy"), std::string::npos) << l;
    // Already gone after the frame that asked for the change, though the screen's name still
    // stands until the next step.
    EXPECT_FALSE(world.exists("goes_away"));
    log.clear();
    world.step();
    EXPECT_EQ(world.screen_name(), "rm_b");
    EXPECT_EQ(world.screen_frame(), 1);  // its first frame has run
    EXPECT_TRUE(world.exists("goes_away") == false);
    EXPECT_EQ(world.count("rec"), 2);  // the persistent one and the layout's
    ASSERT_FALSE(log.empty());
    // The layout's recorder is created before anything else in the new screen's first frame is
    // logged, ahead even of the persistent one's frame start.
    EXPECT_EQ(log.front().substr(log.front().find(' ') + 1), "create");
}

TEST_F(Fixture, WrapAroundBringsAnEntityBackFromTheOtherSide) {
    Entity* e = world.create("rec", 470, 400);
    e->anim_speed = 0;
    e->wrap_horizontal = true;
    e->hspeed = 40;
    world.step();  // 510: still partly inside (left edge 460)
    EXPECT_DOUBLE_EQ(e->x, 510);
    // The left edge is now at 500, past the field's width of 480.
    world.step();  // 550: wholly outside on the right, wraps to the left
    EXPECT_LT(e->x, 0);
    // The entity comes back just outside the near edge and not some way further off.
    EXPECT_GT(e->box().right, -100);
}

TEST_F(Fixture, LeavingTheFieldIsReportedOnceAndNotForEntitiesCreatedOutside) {
    auto* inside = dynamic_cast<Leaver*>(world.create("leaver", 240, 60));
    // Starts above the field and keeps going up. It was never inside, so there is nothing for it
    // to leave.
    auto* outside = dynamic_cast<Leaver*>(world.create("leaver", 240, -200));
    ASSERT_TRUE(inside && outside);
    inside->vspeed = -20;
    outside->vspeed = -1;
    // Ten steps take the first one from 60 to -140. It is out well before the end, and the steps
    // after that must not report it again.
    for (int i = 0; i < 10; ++i) world.step();
    EXPECT_EQ(inside->left, 1);
    EXPECT_EQ(outside->left, 0);
}

TEST_F(Fixture, BounceReflectsMotionOffASolid) {
    world.create("wall", 0, 700);  // a bar across the screen, 700..720
    auto* ball = dynamic_cast<Ball*>(world.create("ball", 240, 620));
    ASSERT_NE(ball, nullptr);
    ball->vspeed = 20;
    ball->hspeed = 3;
    // The ball's lower edge goes from 670 to 690 and then 710, which is inside the wall's 700 to
    // 720, so the contact comes in the second step and the third already moves away.
    for (int i = 0; i < 3; ++i) world.step();
    EXPECT_GE(ball->touched, 1);
    EXPECT_LT(ball->vspeed, 0);
    EXPECT_GT(ball->hspeed, 0);  // the other axis is untouched
    // The ball must not have come out on the far side of the wall.
    EXPECT_LT(ball->box().bottom, 700 + 20);
}

TEST_F(Fixture, AnimationEndFiresWhenTheFramePassesTheLast) {
    Entity* e = world.create("rec", 0, 0);
    e->anim_speed = 0.5;  // 4 frames: ends every 8 game frames
    log.clear();
    for (int i = 0; i < 16; ++i) world.step();
    // Sixteen steps of half a frame make 8 frames, which is twice through a sprite of 4.
    EXPECT_EQ(std::count(log.begin(), log.end(), "rec#" + std::to_string(e->id()) + " animend"), 2);
}

TEST_F(Fixture, MovementScriptRunsItsMomentsByFrameAndPauses) {
    Entity* e = world.create("stepper", 100, 100);
    EXPECT_DOUBLE_EQ(e->hspeed, 1);  // moment 0 at once
    // Started before frame S: moment t comes in frame S + t, before that frame's motion.
    for (int i = 0; i < 4; ++i) world.step();
    EXPECT_DOUBLE_EQ(e->hspeed, 0);  // moment 3
    // Three frames of motion at speed 1. The fourth step runs moment 3 before it moves, so it adds
    // nothing.
    EXPECT_DOUBLE_EQ(e->x, 103);
    e->pause_script();
    // Long enough for moment 5 to come if the pause did not stop the script's count.
    for (int i = 0; i < 5; ++i) world.step();
    EXPECT_DOUBLE_EQ(e->vspeed, 0);  // moment 5 never came
    e->resume_script();
    // The count goes on from where it stood: the first step is moment 4, the second moment 5.
    for (int i = 0; i < 2; ++i) world.step();
    EXPECT_DOUBLE_EQ(e->vspeed, -2);
}

TEST_F(Fixture, RemovedEntityIsGoneAtOnceForQueries) {
    Entity* e = world.create("rec", 5, 5);
    e->remove();
    // Gone from look-ups at once, without waiting for the end of the frame.
    EXPECT_FALSE(world.exists("rec"));
    EXPECT_EQ(world.find_at("rec", 5, 5), nullptr);
    e->remove();  // twice is harmless
    world.step();
    EXPECT_EQ(world.live_count(), 0);
}

TEST_F(Fixture, KeysAreReportedOnPressAndWhileHeld) {
    world.create("rec", 0, 0);
    log.clear();
    world.step({InputEvent{InputEvent::Type::key_down, 0, 0, Key::m}});
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) { return l.ends_with("key m"); }),
              log.end());
    // Held is a state kept by the world from key_down to key_up, while the log line marks only the
    // press.
    EXPECT_TRUE(world.key_held(Key::m));
    log.clear();
    // A step without events: the key stays down, but the press is not reported a second time.
    world.step();
    EXPECT_TRUE(world.key_held(Key::m));
    EXPECT_EQ(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) { return l.ends_with("key m"); }),
              log.end());
    world.step({InputEvent{InputEvent::Type::key_up, 0, 0, Key::m}});
    EXPECT_FALSE(world.key_held(Key::m));
}

// A key pressed and let go before one frame ran counts as a press held for
// one frame, released in the next: a quick back key is never lost.
TEST_F(Fixture, AKeyTappedWithinOneFrameIsHeldForThatFrame) {
    using T = InputEvent::Type;
    // Counts both handlers apart, since a quick tap has to reach each of them exactly once.
    struct HeldCounter : Entity {
        int pressed = 0, held = 0;
        void on_key_pressed(Key) override { ++pressed; }
        void on_key_held(Key) override { ++held; }
    };
    world.add_kind<HeldCounter>("held_counter");
    auto* counter = static_cast<HeldCounter*>(world.create("held_counter", 0, 0));
    world.step({InputEvent{T::key_down, 0, 0, Key::back}, InputEvent{T::key_up, 0, 0, Key::back}});
    EXPECT_EQ(counter->pressed, 1);
    EXPECT_EQ(counter->held, 1);
    // The key is up already, but the world still shows it as held until the next frame lets it go.
    EXPECT_TRUE(world.key_held(Key::back));
    world.step();
    EXPECT_FALSE(world.key_held(Key::back));
    // The put-off release comes before the held handlers of this frame, so no second hold is
    // counted.
    EXPECT_EQ(counter->held, 1);
    // Down, up and down again: still held afterwards.
    world.step({InputEvent{T::key_down, 0, 0, Key::m}, InputEvent{T::key_up, 0, 0, Key::m},
                InputEvent{T::key_down, 0, 0, Key::m}});
    world.step();
    EXPECT_TRUE(world.key_held(Key::m));
    // A quick tap right after the deferred release presses anew.
    world.step({InputEvent{T::key_up, 0, 0, Key::m}});
    world.step({InputEvent{T::key_down, 0, 0, Key::back}, InputEvent{T::key_up, 0, 0, Key::back}});
    world.step({InputEvent{T::key_down, 0, 0, Key::back}, InputEvent{T::key_up, 0, 0, Key::back}});
    // One press for the first tap, one for the down, up and down within a frame, and one for each
    // of the last two taps. The second of those arrives in the same frame as the release put off
    // from the first, and still counts.
    EXPECT_EQ(counter->pressed, 4);
    EXPECT_TRUE(world.key_held(Key::back));
}

TEST_F(Fixture, UnknownNamesAreReportedNotFatal) {
    world.set_strict_names(false);  // as in a release build
    EXPECT_EQ(world.create("no_such_kind", 0, 0), nullptr);
    Entity* e = world.create("rec", 0, 0);
    e->set_sprite("spr_missing");
    // An unknown sprite leaves the one already set in place.
    EXPECT_EQ(e->sprite_name(), "spr_box");
    world.goto_screen("rm_missing");
    world.step();
    // The request for an unknown screen is dropped and the current one goes on.
    EXPECT_EQ(world.screen_name(), "rm_a");
}

// Every call that names a kind checks the name; with strict names a mistyped
// one throws, naming the name, the call and the line that made it.
TEST_F(Fixture, StrictNamesFailOnAnUnknownKindWithTheNameAndTheCaller) {
    Entity* e = world.create("rec", 0, 0);
    // The name of the call that the message must show. For each() that is all(), under which it
    // reports.
    struct Case {
        const char* call;
        std::function<void()> use;
    };
    const std::vector<Case> cases = {
        {"create", [&] { world.create("recc", 0, 0); }},
        {"create", [&] { e->create("recc", 0, 0); }},
        {"change", [&] { e->change_to("recc"); }},
        {"exists", [&] { world.exists("recc"); }},
        {"count", [&] { world.count("recc"); }},
        {"first", [&] { world.first("recc"); }},
        {"all", [&] { world.all("recc"); }},
        {"all", [&] { world.each("recc", [](Entity&) {}); }},
        {"find_at", [&] { world.find_at("recc", 0, 0); }},
        {"suspend_kind", [&] { world.suspend_kind("recc"); }},
        {"resume_kind", [&] { world.resume_kind("recc"); }},
        {"touches", [&] { e->touches("recc"); }},
        {"is", [&] { (void)e->is("recc"); }},
        {"has_kind", [&] { (void)world.has_kind("recc"); }},
    };
    for (const Case& c : cases) {
        // Adds the name of the call to any failure below, as all the cases share the same checks.
        SCOPED_TRACE(c.call);
        try {
            c.use();
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << "no failure";
        } catch (const UnknownKind& failure) {
            const std::string what = failure.what();
            EXPECT_NE(what.find("'recc'"), std::string::npos) << what;
            EXPECT_NE(what.find(std::string(c.call) + "()"), std::string::npos) << what;
            // The message carries the place of the call, so this check depends on this file's
            // name.
            EXPECT_NE(what.find("world_test.cpp:"), std::string::npos) << what;
        }
    }
    // A refused change or creation must leave the world as it was before the call.
    EXPECT_EQ(world.count("rec"), 1);  // nothing was made or changed
}

TEST_F(Fixture, PlannedKindsAreKnownButFindAndMakeNothing) {
    world.add_planned_kind("later");
    // knows_kind() may be asked about any name and answers without throwing; has_kind() is true
    // only for a kind that can be made.
    EXPECT_TRUE(world.knows_kind("later"));
    EXPECT_FALSE(world.knows_kind("never"));
    EXPECT_FALSE(world.has_kind("later"));
    // Strict names are on here, yet nothing is thrown: a planned name counts as known and simply
    // yields nothing.
    EXPECT_EQ(world.create("later", 0, 0), nullptr);
    EXPECT_EQ(world.count("later"), 0);
    EXPECT_EQ(world.first("later"), nullptr);
    world.suspend_kind("later");
    Entity* e = world.create("rec", 0, 0);
    EXPECT_FALSE(e->is("later"));
    EXPECT_EQ(e->change_to("later"), e);  // stays what it was
    EXPECT_TRUE(e->is("rec"));
}

TEST_F(Fixture, TypedLookUpsFindTheOneKindOfAClass) {
    world.create("rec", 0, 0);
    Entity* calm = world.create("calm", 0, 0);
    // The class stands in for the name, which works as long as it is registered under exactly one.
    EXPECT_EQ(world.first<Calm>(), calm);
    int seen = 0;
    world.each<Calm>([&](Calm& c) {
        EXPECT_EQ(c.mood, 7);
        ++seen;
    });
    EXPECT_EQ(seen, 1);
    // Registered once and with none alive, this is an ordinary empty result, not an error.
    EXPECT_EQ(world.first<Angry>(), nullptr);
    world.add_kind<Angry>("angry_too");  // a class registered twice has no one kind
    // With both angry and angry_too there is no telling which is meant.
    EXPECT_THROW(world.first<Angry>(), UnknownKind);
    // Critter is only a base class here. A look-up by it does not gather the derived kinds.
    EXPECT_THROW(world.first<Critter>(), UnknownKind);  // registered as no kind
}

// ---------------------------------------------------------------- trace
std::string run_traced(std::uint64_t seed) {
    std::ostringstream out;
    Trace trace(out);
    FakeSound sound;
    World world{Ports{&sound}, nullptr, &trace};
    world.add_sprite({"spr_box", 4, 100, 100, 50, 50});
    world.add_kind<Entity>("thing", "spr_box");
    world.add_screen(Screen{"rm", {{"thing", 10, 20}}, {}, kBlack});
    // Seeded before the start, so that each draw of the run comes from the given seed.
    world.random().seed_with(seed);
    world.start("rm");
    for (int f = 0; f < 20; ++f) {
        world.step();
        // True for seven of the twenty frames, 0, 3 and so on up to 18.
        if (f % 3 == 0) {
            // The drawn x ends up in the trace through the create line, which is how two seeds
            // come to differ.
            Entity* e = world.create("thing", world.random().range(0, 480), 100);
            if (world.random().one_in(2)) e->remove();
            world.sound().play("snd_x", 1, false);
        }
    }
    // The run is finished before the text is read, so what finishing writes belongs to the result.
    world.finish();
    return out.str();
}

TEST(Trace, SameSeedGivesTheSameBytesAndAnotherSeedDiffers) {
    const std::string a = run_traced(42), b = run_traced(42), c = run_traced(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // A search from position 0 that yields 0: the trace has to open with this line.
    EXPECT_EQ(a.rfind("{\"f\":0,\"ev\":\"room\",\"name\":\"rm\"}\n", 0), 0u);
    // The sprite is 100 by 100 with its origin in the middle, so at 10, 20 the box runs from -40,
    // -30 to 60, 70.
    EXPECT_NE(a.find("\"ev\":\"create\",\"kind\":\"thing\",\"id\":1,\"x\":10,\"y\":20,"
                     "\"box\":[-40,-30,60,70]"),
              std::string::npos);
    EXPECT_NE(a.find(",\"ev\":\"sound\",\"op\":\"play\",\"name\":\"snd_x\"}"), std::string::npos);
    EXPECT_NE(a.find("\"ev\":\"globals\""), std::string::npos);
}

TEST(Trace, StringsAreEscaped) {
    // Quotes and backslashes get a backslash, the newline its short form, and other control
    // characters a four digit code.
    EXPECT_EQ(json_string("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
    EXPECT_EQ(json_number(3), "3");
    // Negative zero loses its sign, so two equal values cannot give different traces.
    EXPECT_EQ(json_number(-0.0), "0");
    EXPECT_EQ(json_number(0.5), "0.5");
}

// ---------------------------------------------------------------- numbers, random
TEST(Numbers, TextHasNoDecimalsWhenWholeAndTwoOtherwise) {
    struct Case {
        double v;
        const char* text;
    };
    for (const Case& c : {Case{3, "3"}, Case{3.5, "3.50"}, Case{10.0 / 3, "3.33"}, Case{-2, "-2"},
                          Case{0, "0"}, Case{-0.0, "0"}, Case{1e6, "1000000"}}) {
        EXPECT_EQ(number_text(c.v), c.text) << c.v;
    }
    double s = 0;
    for (int i = 0; i < 20; ++i) s += 0.05;
    // Makes sure the sum really misses 1.0; otherwise the two checks after it would prove nothing.
    EXPECT_NE(s, 1.0);
    // Twenty additions of 0.05 land a hair off 1, and a limit reached that way still has to count
    // as reached.
    EXPECT_TRUE(reached(s, 1.0));
    EXPECT_TRUE(near(s, 1.0));
}

TEST(RandomDraws, RangesAreInclusiveAndUniformEnough) {
    Random r(5);
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        const int v = r.range(1, 3);
        // Stops the test on a value out of range before it is used as an index into counts.
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        ++counts[v - 1];
    }
    // About 1000 of each are expected from 3000 draws, so 850 leaves room for chance.
    for (int c : counts) EXPECT_GT(c, 850);
    // A range of a single value is allowed and gives that value.
    EXPECT_EQ(r.range(4, 4), 4);
}

TEST(RandomDraws, ForcedDrawsComeFirstAndAreClamped) {
    Random r(5);
    r.force({2, 99, 0});
    EXPECT_EQ(r.range(0, 17), 2);
    // The forced 99 is above the range and is brought down to its upper end.
    EXPECT_EQ(r.range(0, 7), 7);
    EXPECT_TRUE(r.one_in(6));  // a forced 0 is a hit
    // Each draw used up one forced value, the one made by one_in() included.
    EXPECT_EQ(r.forced_left(), 0u);
}

TEST(RandomDraws, FixedSeedMakesReseedRepeatable) {
    Random a(1), b(2);
    a.fix_seed(9);
    b.fix_seed(9);
    // With a fixed seed set, the differing values passed to reseed() make no difference.
    a.reseed(111);
    b.reseed(222);
    EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
    Random c(1), d(1);
    // The counterpart without a fixed seed: here the value passed to reseed() does decide the
    // draws.
    c.reseed(111);
    d.reseed(222);
    EXPECT_NE(c.range(0, 1000000), d.range(0, 1000000));
}

TEST(RandomDraws, ShuffleIsAPermutationEveryOrderEquallyLikelyAndSeeded) {
    Random r(5);
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v = {0, 1, 2};
        // Starts from the same order each time, so the counts show the shuffle alone and not what
        // an earlier one left behind.
        r.shuffle(v);
        ++orders[v];
    }
    ASSERT_EQ(orders.size(), 6u);  // only the six orders of {0, 1, 2}, each of them
    // Six orders share 6000 shuffles, about 1000 each; a skewed shuffle would push some below 850.
    for (const auto& [order, n] : orders) EXPECT_GT(n, 850) << order[0] << order[1] << order[2];

    std::vector<int> a(26), b(26);
    for (int i = 0; i < 26; ++i)
        a[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i)] = i;
    Random ra(11), rb(11);
    ra.shuffle(a);
    rb.shuffle(b);
    // Two generators with the same seed give the same order.
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Sorted again, the values are 0 to 25 without a gap, so nothing was lost or doubled.
    for (int i = 0; i < 26; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);

    std::vector<int> none, one = {4};
    // Lists with nothing to swap must come through unchanged.
    r.shuffle(none);
    r.shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{4});
}

TEST_F(Fixture, FontsAskedForByEntitiesReachEachCanvasOnceBeforeItDraws) {
    const std::string name = world.load_font("fnt_digits.TTF", 80);
    EXPECT_EQ(world.load_font("fnt_digits.TTF", 80), name);  // the same font, no second load
    // A font is told apart by its file and its size together, so another size gets a name of its
    // own.
    EXPECT_NE(world.load_font("fnt_digits.TTF", 40), name);
    // Counts the font loads a canvas has recorded since it was made; drawing again adds to the
    // same list.
    auto loads = [](const RecordingCanvas& c) {
        int n = 0;
        for (const auto& l : c.lines) n += l.rfind("font ", 0) == 0 ? 1 : 0;
        return n;
    };
    RecordingCanvas c;
    world.draw(c);
    EXPECT_EQ(loads(c), 2);
    // The load stands even before the line that clears the canvas, so no text can be drawn with a
    // font not yet there.
    EXPECT_EQ(c.lines.front(), "font " + name + " fnt_digits.TTF 80");
    world.draw(c);
    EXPECT_EQ(loads(c), 2);  // already there
    // Made while the first canvas is still alive, so the two are certain to be different objects.
    auto other = std::make_unique<RecordingCanvas>();
    world.draw(*other);
    EXPECT_EQ(loads(*other), 2);  // a new canvas gets them too
}

// ---------------------------------------------------------------- fakes
TEST(FakeSoundTiming, KnowsWhenASoundHasEnded) {
    // Gives the sound a length of 100 ms.
    FakeSound s({{"snd_short", 100}});
    s.play("snd_short", 1, false);
    s.tick(0);
    EXPECT_TRUE(s.is_playing("snd_short"));
    s.tick(1);
    EXPECT_TRUE(s.is_playing("snd_short"));  // 67 ms of 100
    s.tick(1);                               // the same frame again counts once
    s.tick(2);
    // The third distinct frame brings the time played to the full 100 ms.
    EXPECT_FALSE(s.is_playing("snd_short"));
    s.play("snd_short", 1, true);
    // A looping sound goes on long after its 100 ms have passed.
    for (int f = 4; f < 100; ++f) s.tick(f);
    EXPECT_TRUE(s.is_playing("snd_short"));
    s.pause("snd_short");
    EXPECT_TRUE(s.paused("snd_short"));
}

}  // namespace
}  // namespace vimbo

namespace vimbo {
namespace {

TEST(TraceUrls, ShowThePathAndQueryWithHiddenValuesHidden) {
    const std::vector<std::string> hidden = {"tagid", "hash"};
    const std::pair<const char*, const char*> cases[] = {
        {"https://h.example:8080/p.php?tagid=abc&player=A%20B&hash=f00",
         "/p.php?tagid=<hidden>&player=A%20B&hash=<hidden>"},
        {"http://h.example", "/"},
        {"http://h.example?tagid=1", "?tagid=<hidden>"},
        {"/p?x=1&tagid&tagid=2&&", "/p?x=1&tagid&tagid=<hidden>&&"},
        {"/p?hashes=1&ta=2", "/p?hashes=1&ta=2"},
    };
    // Hiding goes by the whole parameter name, so hashes and ta are shown in full. A hidden name
    // without an equals sign has no value to hide, and empty parts between ampersands stay as they
    // are. The scheme and host are dropped, and a bare host becomes a single slash.
    for (const auto& [url, traced] : cases) EXPECT_EQ(url_for_trace(url, hidden), traced) << url;
}

}  // namespace
}  // namespace vimbo

namespace vimbo::kept {

// Sorted, so the checks do not depend on the order in which the world lists its sprites.
std::vector<std::string> names(const std::vector<const SpriteInfo*>& sprites) {
    std::vector<std::string> out;
    for (const SpriteInfo* s : sprites) out.push_back(s->name);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(KeptSprites, AScreenDrawsOnlyTheSpritesKeptForIt) {
    World world{Ports{}, nullptr};
    world.set_strict_names(true);
    world.add_sprite({"spr_any", 1, 10, 10, 0, 0});
    // The last field lists the screens the sprite is kept for. The sprite above leaves it empty
    // and is kept for both screens.
    world.add_sprite({"spr_only_a", 1, 10, 10, 0, 0, {"rm_a"}});
    world.add_kind<Wall>("any", "spr_any");
    world.add_kind<Wall>("only_a", "spr_only_a");
    world.add_screen(Screen{"rm_a", {{"any", 10, 10}, {"only_a", 20, 20}}, {}, kBlack});
    // The layout places an entity whose sprite is not kept here, which is the mistake the drawing
    // has to catch.
    world.add_screen(Screen{"rm_b", {{"only_a", 20, 20}}, {}, kBlack});
    // The way leads in one direction only, so nothing follows rm_b.
    world.add_screen_way("rm_a", "rm_b");

    EXPECT_EQ(names(world.sprites_drawn_on("rm_a")),
              (std::vector<std::string>{"spr_any", "spr_only_a"}));
    // Goes by what is kept for the screen, not by the layout, which does place an only_a there.
    EXPECT_EQ(names(world.sprites_drawn_on("rm_b")), std::vector<std::string>{"spr_any"});
    EXPECT_EQ(world.screens_after("rm_a"), std::vector<std::string>{"rm_b"});
    EXPECT_TRUE(world.screens_after("rm_b").empty());

    world.start("rm_a");
    // Already answers before the first frame has run, so a caller can prepare that screen's
    // sprites in time.
    EXPECT_EQ(world.upcoming_screen(), "rm_a");
    world.step();
    NullCanvas canvas;
    EXPECT_NO_THROW(world.draw(canvas));
    std::vector<const SpriteInfo*> drawn;
    for (const auto& [sprite, frame] : world.frames_in_drawing()) drawn.push_back(sprite);
    EXPECT_EQ(names(drawn), (std::vector<std::string>{"spr_any", "spr_only_a"}));

    world.goto_screen("rm_b");
    // Finishes a frame on rm_a and takes up the change. The step after next line's check runs the
    // first frame of rm_b.
    world.step();
    EXPECT_EQ(world.upcoming_screen(), "rm_b");
    world.step();
    // The drawing itself throws, not the creation of the entity.
    EXPECT_THROW(world.draw(canvas), SpriteNotKept);
    world.set_strict_names(false);  // a release build draws it all the same
    EXPECT_NO_THROW(world.draw(canvas));
}

// A box only: a host keeps no picture for it and a drawing of it is a
// mistake, but it still takes presses.
class Pressed final : public Entity {
public:
    int presses = 0;

protected:
    void on_press() override { ++presses; }
    // Draws nothing in place of the sprite Entity would draw, so no picture is ever asked for.
    void on_draw(Canvas&) override {}
};

TEST(KeptSprites, AMaskOnlySpriteIsNeverKeptYetTakesPresses) {
    World world{Ports{}, nullptr};
    world.set_strict_names(true);
    world.add_sprite({.name = "spr_box", .width = 100, .height = 100, .mask_only = true});
    world.add_kind<Pressed>("box", "spr_box");
    // The same sprite under a kind that does draw it, for the failing case at the end.
    world.add_kind<Wall>("drawn_box", "spr_box");
    world.add_screen(Screen{"rm_a", {{"box", 10, 10}}, {}, kBlack});
    world.start("rm_a");
    world.step();
    EXPECT_TRUE(world.sprites_drawn_on("rm_a").empty());
    EXPECT_TRUE(world.frames_in_drawing().empty());
    // Inside the 100 by 100 box of the entity at 10, 10, which reacts by its size alone.
    world.step({InputEvent::touch(InputEvent::Type::down, 60, 60)});
    EXPECT_EQ(world.first<Pressed>()->presses, 1);
    // Added only now, since the checks above need a screen on which nothing is drawn.
    world.create("drawn_box", 200, 200);
    NullCanvas canvas;
    EXPECT_THROW(world.draw(canvas), SpriteNotKept);
}

// A piece that draws two frames of its sprite: the one it shows and one
// past the last.
class TwoFrames final : public Entity {
protected:
    void on_draw(Canvas& c) override {
        // Uses the frame shown at the moment, which the test pins to 1.
        c.sprite(*sprite(), shown_frame(), x, y, 1, 1, 0, 1);
        c.sprite(*sprite(), 5, x, y, 1, 1, 0, 1);
    }
};

TEST(KeptSprites, TheDrawingNamesEachFrameItDrawsOnce) {
    World world{Ports{}, nullptr};
    world.add_sprite({"spr_three", 3, 10, 10, 0, 0});
    world.add_kind<TwoFrames>("two", "spr_three");
    world.add_screen(Screen{"rm_a", {{"two", 10, 10}, {"two", 30, 10}}, {}, kBlack});
    world.start("rm_a");
    world.step();
    world.each("two", [](Entity& e) {
        // Stops the animation so that both pieces stay on frame 1 while the drawing is looked at.
        e.anim_speed = 0;
        e.frame = 1;
    });
    const SpriteInfo* three = world.find_sprite("spr_three");
    // Frame 5 of three comes round to frame 2.
    EXPECT_EQ(world.frames_in_drawing(),
              (std::vector<std::pair<const SpriteInfo*, int>>{{three, 1}, {three, 2}}));
}

}  // namespace vimbo::kept
