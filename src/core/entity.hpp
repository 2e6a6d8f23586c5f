// Entities: the things on the field, with their looks, motion, timers,
// movement scripts and the hooks a kind overrides. The world (core/world.hpp)
// owns them and runs their hooks frame by frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/canvas.hpp"
#include "core/ports.hpp"

namespace vimbo {

inline constexpr int kFieldWidth = 480;
inline constexpr int kFieldHeight = 800;
inline constexpr int kFramesPerSecond = 30;
inline constexpr int kTimerCount = 12;
inline constexpr double kDegToRad = std::numbers::pi / 180.0;

class World;
class Entity;
class Trace;

// Where a call that names a kind was written: every such call takes it as a
// defaulted last argument, so that a mistyped name is reported with its caller.
// Built on the compilers' builtins rather than std::source_location, which
// the browser build's library and the style checker's compiler lack.
class CallSite {
public:
    static constexpr CallSite current(const char* file = __builtin_FILE(),
                                      int line = __builtin_LINE(),
                                      const char* function = __builtin_FUNCTION()) {
        CallSite c;
        c.file_ = file;
        c.line_ = line;
        c.function_ = function;
        return c;
    }
    constexpr const char* file_name() const { return file_; }
    constexpr int line() const { return line_; }
    constexpr const char* function_name() const { return function_; }

private:
    const char* file_ = "";
    int line_ = 0;
    const char* function_ = "";
};

enum class Key { back, m, space, enter, shift };
inline constexpr int kKeyCount = 5;
const char* key_name(Key k);
std::optional<Key> key_from_name(std::string_view name);

struct InputEvent {
    // `text`: one character typed on a keyboard, in `ch`.
    enum class Type { down, move, up, key_down, key_up, background, text };
    Type type = Type::down;
    double x = 0, y = 0;
    Key key = Key::back;
    char ch = 0;
    // A finger's event at a field point.
    static InputEvent touch(Type type, double x, double y) { return {type, x, y}; }
};

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool contains(double px, double py) const {
        return px >= left && px <= right && py >= top && py <= bottom;
    }
    bool overlaps(const Box& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

// A named, ordered list of moments; each runs once when the entity's script
// position reaches its time. The position starts at 0 and grows by one each
// frame while the script runs.
struct Script {
    struct Moment {
        int time = 0;
        std::function<void(Entity&)> apply;
    };
    std::vector<Moment> moments;
};

// ------------------------------------------------------------------ entity
class Entity {
public:
    virtual ~Entity() = default;
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Position and looks.
    double x = 0, y = 0;
    double xprevious = 0, yprevious = 0;
    double frame = 0;       // frame shown (whole part)
    double anim_speed = 1;  // frames advanced per game frame
    double alpha = 1;       // opacity 0..1
    double xscale = 1, yscale = 1;
    double angle = 0;  // degrees, counter-clockwise
    double depth = 0;  // higher is drawn first (further back)
    bool visible = true;
    // A shake moves the entity for real (its press area goes with it); with
    // calm motion it is drawn where it would stand unshaken.
    void shake_by(double dx) {
        x += dx;
        shaken_x_ += dx;
    }

    // Motion: hspeed/vspeed in pixels per frame; direction 0 right, 90 up.
    double hspeed = 0, vspeed = 0;
    double gravity = 0, gravity_direction = 270;
    double friction = 0;
    bool wrap_horizontal = false, wrap_vertical = false;
    double speed() const;
    double direction() const;
    void set_speed(double s);
    void set_direction(double degrees);
    void set_motion(double degrees, double s);
    void stop();
    // Reflects the motion off `other` (a solid), stepping back out of it.
    void bounce_off(const Entity& other);

    // Looks.
    const SpriteInfo* sprite() const { return sprite_; }
    const std::string& sprite_name() const;
    void set_sprite(std::string_view name);  // "" for none; the frame is kept
    int frame_count() const { return sprite_ ? sprite_->frames : 1; }
    int shown_frame() const;

    // The press mask: the sprite's box scaled and rotated with the entity.
    bool has_mask() const { return sprite_ != nullptr && sprite_->width > 0; }
    Box box() const;  // axis-aligned bounds of the mask
    bool mask_contains(double px, double py) const;
    // Whether the mask meets the straight segment from (x1, y1) to (x2, y2).
    bool mask_meets(double x1, double y1, double x2, double y2) const;

    // Timers 0..11: set n fires once n frames later; -1 disarms.
    void set_timer(int i, int frames);
    void add_timer(int i, int frames);  // frames added to a running timer
    int timer(int i) const;             // frames left, -1 when disarmed

    // Movement scripts.
    void start_script(std::string_view name);
    void pause_script() { script_running_ = false; }
    void resume_script() { script_running_ = script_ != nullptr; }
    int script_position() const { return script_pos_; }
    bool script_running() const { return script_running_; }

    // Identity.
    int id() const { return id_; }
    const std::string& kind() const;
    int kind_id() const { return kind_id_; }
    bool is(std::string_view kind, CallSite at = CallSite::current()) const;
    bool removed() const { return removed_; }
    // Suspended by the game itself or by an overlay that froze the screen.
    bool suspended() const { return game_suspended_ || overlay_layer_ != 0; }
    // The game's own suspension of this entity; an overlay's resumption
    // leaves it alone.
    void suspend() { game_suspended_ = true; }
    void resume() { game_suspended_ = false; }
    bool persistent = false;  // outlives changes of screen
    World& world() const { return *world_; }

    // Common actions.
    Entity* create(std::string_view kind, double px, double py,
                   CallSite at = CallSite::current()) const;
    void remove();
    // Turns into another kind in place; the caller must do nothing more with
    // `this` afterwards. Returns the new entity.
    Entity* change_to(std::string_view kind, CallSite at = CallSite::current());
    // Touching: this entity's on_touch runs for every entity of `kind` whose
    // mask overlaps its own after motion.
    void touches(std::string_view kind, CallSite at = CallSite::current());

protected:
    // The hooks: the only entry points of a kind.
    virtual void on_create() {}
    virtual void on_destroy() {}
    virtual void on_game_start() {}
    virtual void on_frame_start() {}
    virtual void on_timer(int /*i*/) {}
    virtual void on_key_pressed(Key) {}
    virtual void on_key_held(Key) {}
    virtual void on_text(char) {}  // once per character typed, in typing order
    virtual void on_press() {}
    virtual void on_release() {}
    virtual void on_hold() {}
    virtual void on_frame() {}
    virtual void on_animation_end() {}
    virtual void on_leave_field() {}
    virtual void on_touch(Entity& /*other*/) {}
    virtual void on_frame_end() {}
    virtual void on_http(const HttpReply&) {}
    // Drawing: the default draws the sprite at the entity's place and looks.
    virtual void on_draw(Canvas& c);
    virtual void on_draw_over(Canvas&) {}
    // Called on the new entity of a change of kind with the old one, after the
    // runtime's own state has been carried over: a family base copies its
    // shared fields here.
    virtual void adopt(const Entity& /*old*/) {}

public:
    void draw_self(Canvas& c) const;  // the default look, for on_draw overrides

private:
    friend class World;
    World* world_ = nullptr;
    double shaken_x_ = 0;  // how far the shakes moved it
    const SpriteInfo* sprite_ = nullptr;
    int id_ = 0;
    int kind_id_ = -1;
    bool removed_ = false;
    bool game_suspended_ = false;
    int overlay_layer_ = 0;  // the overlay layer that froze it, 0 for none
    bool was_outside_ = false;
    std::array<int, kTimerCount> timers_{};
    std::array<std::int64_t, kTimerCount> timer_set_frame_{};
    const Script* script_ = nullptr;
    bool script_running_ = false;
    int script_pos_ = 0;
    std::int64_t script_started_frame_ = 0;
    std::vector<int> touch_kinds_;
    void carry_from(const Entity& old);
};

}  // namespace vimbo
