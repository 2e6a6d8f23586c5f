// The 2D runtime: entities with handlers and timers, screens, motion, input.
// It knows nothing of the game that runs on it.
//
// One frame, in order (World::step):
//   screen start (pending screen's entities created, game start on the first)
//   1 start-of-frame handlers          6 animation (frame += speed, end event)
//   2 timers (instance order, 0..11)   7 motion, leaving the field, wrap, touching
//   3 movement-script moments          8 end-of-frame handlers
//   4 keys, typing, press/release/hold 9 HTTP replies
//   5 every-frame handlers            10 reclaim removed entities; change screen
// Drawing (World::draw) is separate so that a headless run draws only the
// frames it photographs: by depth (higher first), then instance order, then
// the over-screen pass in the same order.
//
// The code: entities in core/entity.cpp, registration and queries in
// core/world.cpp, the frame's phases and drawing in core/frame.cpp, the
// traced ports in core/tracing_ports.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/canvas.hpp"
#include "core/entity.hpp"
#include "core/looks.hpp"
#include "core/ports.hpp"
#include "core/random.hpp"

namespace vimbo {

struct Placement {
    std::string kind;
    double x = 0, y = 0;
};

// One frame of a sprite, by name.
struct SpriteFrame {
    std::string sprite;
    int frame = 0;
};

struct Screen {
    std::string name;
    std::vector<Placement> layout;           // created in this order
    std::array<std::string, 8> backgrounds;  // sprite names drawn first, "" for none
    Color background_color = kBlack;
    // What its first frame draws beyond its backgrounds and the sprites of
    // its layout's kinds (a picture that a piece of the layout makes as it
    // is created): a host has these ready with the rest when it begins.
    std::vector<SpriteFrame> opening{};
};

// A kind name that is neither registered nor expected (see World::set_strict_names).
class UnknownKind : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A sprite drawn on a screen it is not kept for (see SpriteInfo::screens).
class SpriteNotKept : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Game-wide state that the world carries for the game (its global record).
class Context {
public:
    virtual ~Context() = default;
    // Every field as "name": value pairs, already JSON text (for the trace).
    virtual std::string globals_json() const { return "{}"; }
};

// ------------------------------------------------------------------ world
class World {
public:
    World(Ports ports, Context* context, Trace* trace = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Registration: every kind, sprite, screen and script by its own name.
    template <class T>
    void add_kind(std::string_view name, std::string_view sprite = "") {
        add_kind_factory(name, sprite, [] { return std::unique_ptr<Entity>(new T()); });
        note_kind_class(name, typeid(T));
    }
    void add_kind_factory(std::string_view name, std::string_view sprite,
                          std::function<std::unique_ptr<Entity>()> make);
    // A kind the game already names but has not built yet: `has_kind` is
    // false, queries find nothing and creating one makes nothing, all without
    // counting as a mistake.
    void add_planned_kind(std::string_view name);
    void add_sprite(SpriteInfo info);
    void add_screen(Screen screen);
    void add_script(std::string_view name, Script script);
    // True for a registered kind, false for a planned one (a checked name).
    bool has_kind(std::string_view name, CallSite at = CallSite::current()) const;
    bool has_screen(std::string_view name) const;
    const SpriteInfo* find_sprite(std::string_view name) const;
    // Every registered sprite, by name.
    std::vector<const SpriteInfo*> sprites() const;
    // The sprites `screen` may draw: those kept for it and those drawn on any
    // screen. With strict names, drawing any other sprite throws SpriteNotKept.
    std::vector<const SpriteInfo*> sprites_drawn_on(std::string_view screen) const;
    // A way from one screen to the next (a button, a key, the end of a run):
    // a host prepares the next screen's pictures while the player is on this one.
    void add_screen_way(std::string_view from, std::string_view to);
    std::vector<std::string> screens_after(std::string_view screen) const;
    const Script* find_script(std::string_view name) const;
    std::vector<std::string> kind_names() const;
    std::vector<std::string> planned_kind_names() const;
    std::vector<std::string> screen_names() const;
    const Screen* find_screen(std::string_view name) const;
    // The sprite a kind is registered with ("" for none or an unknown kind).
    std::string kind_sprite(std::string_view kind) const;

    // Kind names. Every call that names a kind checks the name: one that is
    // neither registered nor planned is a mistake in the calling code. With
    // strict names (on by default in debug builds; the tests turn it on) the
    // call throws UnknownKind, naming the name and the caller; otherwise the
    // mistake is reported on stderr and the call finds or makes nothing.
    void set_strict_names(bool strict) { strict_names_ = strict; }
    bool strict_names() const { return strict_names_; }
    bool knows_kind(std::string_view name) const;  // registered or planned

    // Running.
    // The first screen's entities are created at the start of the first
    // step; a `boot_kind` entity is created before them (a launch that skips
    // the screen which normally performs the start-up).
    void start(std::string_view first_screen, std::string_view boot_kind = "");
    void step(const std::vector<InputEvent>& events = {});
    void draw(Canvas& c) const;
    // How the drawing is shown (the words' language); null: as the game
    // writes it. Never changes a rule or the trace.
    void set_looks(const Looks* looks) { looks_ = looks; }
    const Looks* looks() const { return looks_; }
    // Calm motion: a background layer that the game keeps switching is drawn
    // changing at most once every kCalmFrames (a new screen's shows at once).
    // Only the drawing is calmer; the layers themselves change as before.
    void set_calm_motion(bool calm) { calm_motion_ = calm; }
    bool calm_motion() const { return calm_motion_; }
    static constexpr std::int64_t kCalmFrames = 60;
    // The sprite frames the next drawing would draw (each once, in the order
    // first drawn), found by drawing on nothing.
    std::vector<std::pair<const SpriteInfo*, int>> frames_in_drawing() const;
    // A TrueType font from a file at a size, for an entity that draws with
    // it: returns the font name to draw with. The canvas loads it before the
    // next drawing; asking again for the same file and size loads nothing new.
    std::string load_font(std::string_view file, int size);
    // Gives HTTP requests still in flight up to `ms` to finish and hands
    // their replies to the entities (a headless run's last act).
    void drain_http(int ms);
    // Writes the closing globals event to the trace.
    void finish();
    std::int64_t frame() const { return frame_; }
    bool quit_requested() const { return quit_; }

    // Screens.
    void goto_screen(std::string_view name);  // at the end of this frame
    void restart_screen();
    const std::string& screen_name() const { return screen_; }
    // The screen the next drawing shows: a screen about to begin (the first
    // one, before the first step) or the current one.
    const std::string& upcoming_screen() const {
        return screen_pending_ ? pending_screen_ : screen_;
    }
    std::int64_t screen_frame() const { return frame_ - screen_started_; }
    void set_background(int layer, std::string_view sprite);
    const std::string& background(int layer) const;
    void quit();

    // Entities. Every query ignores removed and suspended entities.
    Entity* create(std::string_view kind, double x, double y, CallSite at = CallSite::current());
    void remove(Entity& e);
    Entity* change(Entity& e, std::string_view kind, CallSite at = CallSite::current());
    bool exists(std::string_view kind, CallSite at = CallSite::current()) const;
    int count(std::string_view kind, CallSite at = CallSite::current()) const;
    Entity* first(std::string_view kind, CallSite at = CallSite::current()) const;
    std::vector<Entity*> all(std::string_view kind, CallSite at = CallSite::current()) const;
    template <class F>
    void each(std::string_view kind, F&& f, CallSite at = CallSite::current()) {
        for (Entity* e : all(kind, at)) {
            if (!e->removed_ && !e->suspended()) f(*e);
        }
    }
    // The first entity of the kind whose mask holds the point (an entity
    // without a mask counts when it stands exactly there).
    Entity* find_at(std::string_view kind, double px, double py,
                    CallSite at = CallSite::current()) const;

    // Typed look-ups, for a class registered as exactly one kind (add_kind<T>):
    // `world.first<ScoreMaster>()`. Asking for a class registered as no kind or
    // as several is a mistake like an unknown name.
    template <class T>
    T* first(CallSite at = CallSite::current()) const {
        return static_cast<T*>(first_of_class(typeid(T), at));
    }
    template <class T, class F>
    void each(F&& f, CallSite at = CallSite::current()) {
        for (Entity* e : all_of_class(typeid(T), at)) {
            if (!e->removed_ && !e->suspended()) f(static_cast<T&>(*e));
        }
    }
    int live_count() const;

    // Suspension. An overlay freezes the screen with suspend_all_except and
    // thaws it with resume_all, which wakes exactly the entities that this
    // overlay froze: what the game suspended itself stays suspended, and an
    // overlay opened over another thaws only its own layer. Repeated freezes
    // by the same entity, one after the other, make one layer.
    void suspend_all_except(const Entity* keep);
    void resume_all();
    int overlay_layers() const { return static_cast<int>(overlay_layers_.size()); }
    // The game's own suspension of every entity of a kind.
    void suspend_kind(std::string_view kind, CallSite at = CallSite::current());
    void resume_kind(std::string_view kind, CallSite at = CallSite::current());

    // Input as the entities see it.
    double touch_x() const { return touch_x_; }
    double touch_y() const { return touch_y_; }
    bool touch_down() const { return touch_down_; }
    // A finger held down touches everything along its path since the last
    // frame: on_hold runs once a frame for each entity whose mask meets the
    // path from where the finger stood to each point it moved to. Presses and
    // releases reach only what lies under the points where it went down and up.
    /// The touch in progress has done its work (it closed, dismissed or confirmed
    /// something): its holds and its release reach nothing, not even what appears
    /// beneath it, and touch_down() is false until the next press.
    void claim_touch() { touch_down_ = false; }
    bool key_held(Key k) const { return keys_[static_cast<int>(k)]; }
    // True in a frame in which the operating system sent the game away.
    bool os_paused() const { return os_paused_; }

    // Recording of input (core/recording.cpp): from the frame in which it
    // starts, every event given to step() is kept with its frame counted from
    // that frame (0), until it stops. Starting again forgets the last recording.
    struct RecordedInput {
        std::int64_t frame = 0;
        InputEvent event;
    };
    void start_recording();
    void stop_recording() { recording_ = false; }
    bool recording() const { return recording_; }
    // Frames since the recording started (0 in its first frame).
    std::int64_t recorded_frame() const { return frame_ - recording_start_; }
    const std::vector<RecordedInput>& recorded_input() const { return recorded_; }

    // Services.
    Random& random() { return random_; }
    Sound& sound();
    IniStore& ini();
    Http& http();
    Resolver& resolver();
    // Host-name lookups the frames need not wait for. `then` gets the answer
    // ("" for none): at once when the host's resolver can only wait for it,
    // else in the phase of the HTTP replies of the frame in which it comes,
    // provided `asker` has not been removed by then.
    void look_up(const Entity& asker, const std::string& host, int timeout_ms,
                 std::function<void(const std::string&)> then);
    // Runs `then` at once while no lookup is pending, else right after the
    // last pending one has been answered (provided `asker` still exists).
    void after_lookups(const Entity& asker, std::function<void()> then);
    Browser& browser();
    Dialogs& dialogs();
    Haptics& haptics();
    // Query keys of HTTP requests whose values the trace never shows.
    void hide_in_trace(std::vector<std::string> query_keys);
    Clock& clock();
    const Digest& digest();
    Replays& replays();
    Context* context() const { return context_; }
    template <class T>
    T& context_as() const {
        return *static_cast<T*>(context_);
    }
    Trace* trace() const { return trace_; }

private:
    struct KindInfo {
        std::string name;
        std::string sprite_name;
        const SpriteInfo* sprite = nullptr;
        bool sprite_resolved = false;
        std::function<std::unique_ptr<Entity>()> make;
    };
    friend class Entity;
    void index_add(Entity* e);
    void index_remove(Entity* e);
    bool outside_field(const Entity& e) const;
    template <class F>
    void each_live(F&& f);
    int kind_index(std::string_view name) const;  // -1 when unknown
    // The kind's index; -1 for a planned kind and, after the report (or the
    // throw, with strict names), for an unknown one.
    int checked_kind(std::string_view name, const char* call, const CallSite& at) const;
    void report_unknown(const std::string& what, const CallSite& at) const;
    void note_kind_class(std::string_view name, std::type_index cls);
    int kind_of_class(std::type_index cls, const CallSite& at) const;
    Entity* first_of_class(std::type_index cls, const CallSite& at) const;
    std::vector<Entity*> all_of_class(std::type_index cls, const CallSite& at) const;
    void begin_screen();
    // Draws on `c`; fonts are loaded once per canvas, known as `fonts_of`.
    void draw_kept(Canvas& c, const Canvas& fonts_of) const;
    void draw_checked(Canvas& c, const Canvas& fonts_of) const;
    const std::string& shown_background(std::size_t layer) const;
    void dispatch_input(const std::vector<InputEvent>& events);
    void motion_phase();
    void reclaim();
    void hold_along_path();  // the holds of the finger's path this frame
    std::unique_ptr<Entity> make_entity(int kind);
    bool live(const Entity* e) const { return e && !e->removed_ && !e->suspended(); }
    int layer_members(int token) const;
    void drop_empty_layers();

    // Kind names are looked up by string_view without building a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::vector<KindInfo> kinds_;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> kind_by_name_;
    std::set<std::string, std::less<>> planned_kinds_;
    std::unordered_map<std::type_index, int> kind_by_class_;  // -2: several kinds
#ifdef NDEBUG
    bool strict_names_ = false;
#else
    bool strict_names_ = true;
#endif
    std::map<std::string, std::unique_ptr<SpriteInfo>, std::less<>> sprites_;
    std::map<std::string, Screen, std::less<>> screens_;
    std::multimap<std::string, std::string, std::less<>> screen_ways_;
    std::map<std::string, Script, std::less<>> scripts_;

    std::vector<std::unique_ptr<Entity>> entities_;   // instance order
    std::vector<std::unique_ptr<Entity>> graveyard_;  // reclaimed at frame end
    std::vector<std::vector<Entity*>> by_kind_;       // live index per kind
    std::vector<int> touch_kinds_scratch_;            // the touching loop's buffers
    std::vector<Entity*> touch_others_scratch_;
    int next_id_ = 1;
    struct OverlayLayer {
        int token = 0;
        int keeper = 0;  // id of the entity that stayed awake
    };
    std::vector<OverlayLayer> overlay_layers_;  // innermost last
    int next_layer_token_ = 1;

    std::string screen_;
    std::string pending_screen_;
    bool screen_pending_ = false;
    bool first_screen_ = true;
    std::array<std::string, 8> backgrounds_;
    const Looks* looks_ = nullptr;
    bool calm_motion_ = false;
    mutable std::array<std::string, 8> shown_backgrounds_;  // with calm motion
    mutable std::array<std::int64_t, 8> shown_since_{};
    mutable std::string shown_screen_;
    Color background_color_ = kBlack;
    std::int64_t frame_ = 0;
    std::int64_t screen_started_ = 0;
    bool started_ = false;
    std::string boot_kind_;
    bool quit_ = false;

    double touch_x_ = 0, touch_y_ = 0;
    bool touch_down_ = false;
    // Where the held finger has been this frame, in order: where it stood when
    // the frame began (or went down), then every point it moved to. A hold
    // reaches whatever this path crosses.
    std::vector<std::array<double, 2>> touch_path_;
    std::array<bool, kKeyCount> keys_{};
    std::array<bool, kKeyCount> release_next_{};  // let go in the frame that pressed it
    bool os_paused_ = false;
    bool recording_ = false;
    std::int64_t recording_start_ = 0;
    std::vector<RecordedInput> recorded_;
    void record(const std::vector<InputEvent>& events);

    struct FontLoad {
        std::string name, file;
        int size = 0;
    };
    std::vector<FontLoad> fonts_;
    mutable const Canvas* fonts_canvas_ = nullptr;  // the canvas that has them
    mutable std::size_t fonts_loaded_ = 0;          // how many of them it has

    struct PendingLookup {
        int id = 0;
        int asker = 0;
        std::function<void(const std::string&)> then;
    };
    std::vector<PendingLookup> lookups_;
    std::vector<std::pair<int, std::function<void()>>> after_lookups_;  // asker, then
    void deliver_lookups();
    bool still_there(int entity_id) const;

    Random random_;
    Context* context_;
    Trace* trace_;
    struct Services;
    std::unique_ptr<Services> services_;
};

}  // namespace vimbo
