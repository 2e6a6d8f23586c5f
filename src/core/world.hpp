// The 2D runtime: entities with handlers and timers, screens, motion, input.
// It knows nothing of the game that runs on it.
//
// One frame, in order (World::step):
//   screen start (pending screen's entities created, game start on the first)
//   1 start-of-frame handlers          6 animation (frame += speed, end event)
//   2 timers (instance order, 0..11)   7 motion, leaving the field, wrap, touching
//   3 movement-script moments          8 end-of-frame handlers
//   4 keys, presses, releases, holds   9 HTTP replies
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
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/canvas.hpp"
#include "core/entity.hpp"
#include "core/ports.hpp"
#include "core/random.hpp"

namespace vimbo {

struct Placement {
    std::string kind;
    double x = 0, y = 0;
};

struct Screen {
    std::string name;
    std::vector<Placement> layout;           // created in this order
    std::array<std::string, 8> backgrounds;  // sprite names drawn first, "" for none
    Color background_color = kBlack;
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
    }
    void add_kind_factory(std::string_view name, std::string_view sprite,
                          std::function<std::unique_ptr<Entity>()> make);
    void add_sprite(SpriteInfo info);
    void add_screen(Screen screen);
    void add_script(std::string_view name, Script script);
    bool has_kind(std::string_view name) const;
    bool has_screen(std::string_view name) const;
    const SpriteInfo* find_sprite(std::string_view name) const;
    const Script* find_script(std::string_view name) const;
    std::vector<std::string> kind_names() const;

    // Running.
    // The first screen's entities are created at the start of the first
    // step; a `boot_kind` entity is created before them (a launch that skips
    // the screen which normally performs the start-up).
    void start(std::string_view first_screen, std::string_view boot_kind = "");
    void step(const std::vector<InputEvent>& events = {});
    void draw(Canvas& c) const;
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
    std::int64_t screen_frame() const { return frame_ - screen_started_; }
    void set_background(int layer, std::string_view sprite);
    const std::string& background(int layer) const;
    void quit();

    // Entities. Every query ignores removed and suspended entities.
    Entity* create(std::string_view kind, double x, double y);
    void remove(Entity& e);
    Entity* change(Entity& e, std::string_view kind);
    bool exists(std::string_view kind) const;
    int count(std::string_view kind) const;
    Entity* first(std::string_view kind) const;
    std::vector<Entity*> all(std::string_view kind) const;
    template <class F>
    void each(std::string_view kind, F&& f) {
        for (Entity* e : all(kind)) {
            if (!e->removed_ && !e->suspended()) f(*e);
        }
    }
    // The first entity of the kind whose mask holds the point (an entity
    // without a mask counts when it stands exactly there).
    Entity* find_at(std::string_view kind, double px, double py) const;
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
    void suspend_kind(std::string_view kind);
    void resume_kind(std::string_view kind);

    // Input as the entities see it.
    double touch_x() const { return touch_x_; }
    double touch_y() const { return touch_y_; }
    bool touch_down() const { return touch_down_; }
    bool key_held(Key k) const { return keys_[static_cast<int>(k)]; }
    // True in a frame in which the operating system sent the game away.
    bool os_paused() const { return os_paused_; }

    // Services.
    Random& random() { return random_; }
    Sound& sound();
    IniStore& ini();
    Http& http();
    Resolver& resolver();
    Browser& browser();
    Dialogs& dialogs();
    Clock& clock();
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
    void begin_screen();
    void dispatch_input(const std::vector<InputEvent>& events);
    void motion_phase();
    void reclaim();
    std::unique_ptr<Entity> make_entity(int kind);
    bool live(const Entity* e) const { return e && !e->removed_ && !e->suspended(); }
    int layer_members(int token) const;
    void drop_empty_layers();

    std::vector<KindInfo> kinds_;
    std::unordered_map<std::string, int> kind_by_name_;
    std::map<std::string, std::unique_ptr<SpriteInfo>, std::less<>> sprites_;
    std::map<std::string, Screen, std::less<>> screens_;
    std::map<std::string, Script, std::less<>> scripts_;

    std::vector<std::unique_ptr<Entity>> entities_;   // instance order
    std::vector<std::unique_ptr<Entity>> graveyard_;  // reclaimed at frame end
    std::vector<std::vector<Entity*>> by_kind_;       // live index per kind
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
    Color background_color_ = kBlack;
    std::int64_t frame_ = 0;
    std::int64_t screen_started_ = 0;
    bool started_ = false;
    std::string boot_kind_;
    bool quit_ = false;

    double touch_x_ = 0, touch_y_ = 0;
    bool touch_down_ = false;
    std::array<bool, kKeyCount> keys_{};
    bool os_paused_ = false;

    Random random_;
    Context* context_;
    Trace* trace_;
    struct Services;
    std::unique_ptr<Services> services_;
};

}  // namespace vimbo
