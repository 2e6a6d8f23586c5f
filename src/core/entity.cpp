/*
 * Turns an entity's plain fields into motion, collision geometry, timers, scripts and a drawn
 * sprite. Velocity is stored as hspeed and vspeed; speed and direction are derived from them on
 * request, so changing one reads the other first. Geometry starts from the sprite's size and
 * origin, then applies scale and angle: box() gives upright bounds, while the mask tests move
 * points into the sprite's unrotated frame. Lookups of kinds, sprites and scripts go through
 * world_, which must be set before they are called.
 */
#include "core/entity.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

#include "core/maths.hpp"
#include "core/world.hpp"

namespace vimbo {

namespace {

// Lives as long as the program, because sprite_name() returns a reference and a local string would
// leave it dangling.
const std::string kEmpty;

}  // namespace

const char* key_name(Key k) {
    switch (k) {
        case Key::back:
            return "back";
        case Key::m:
            return "m";
        case Key::space:
            return "space";
        case Key::enter:
            return "enter";
        case Key::shift:
            return "shift";
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new key lacks a name.
    return "?";
}

// Tries each key's name in turn, so key_name() stays the single table. This relies on the
// enumerators running from 0 to kKeyCount - 1; a new key must raise kKeyCount too or it is never
// found.
std::optional<Key> key_from_name(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        const auto k = static_cast<Key>(i);
        if (name == key_name(k)) return k;
    }
    return std::nullopt;
}

double Entity::speed() const {
    return maths::hypot(hspeed, vspeed);
}

// The angle is in [0, 360), and 0 at a standstill. vspeed is negated because y grows downward: (0,
// -3) gives 90, while (0, 3) gives -90 and is wrapped to 270.
double Entity::direction() const {
    if (hspeed == 0 && vspeed == 0) return 0;
    double d = maths::atan2(-vspeed, hspeed) / kDegToRad;
    if (d < 0) d += 360;
    return d;
}

void Entity::set_motion(double degrees, double s) {
    hspeed = maths::cos(degrees * kDegToRad) * s;
    vspeed = -maths::sin(degrees * kDegToRad) * s;
    // Keep exact zeros for the axis-aligned directions.
    if (std::fabs(hspeed) < 1e-9) hspeed = 0;
    if (std::fabs(vspeed) < 1e-9) vspeed = 0;
}

// Keeps the current heading. An entity at rest has direction 0, so giving it a speed sends it
// right.
void Entity::set_speed(double s) {
    set_motion(direction(), s);
}

// Has no effect at a standstill: speed() is 0, so both components stay 0 and the angle is not
// remembered for a later set_speed().
void Entity::set_direction(double degrees) {
    set_motion(degrees, speed());
}

void Entity::stop() {
    hspeed = vspeed = 0;
}

// Tries the previous x and the previous y separately to find which axis caused the overlap. box()
// reads the live x and y, so each trial sets one and then restores it.
void Entity::bounce_off(const Entity& other) {
    // Step back to where we were and reflect the axis on which we came in.
    const Box o = other.box();
    const double px = xprevious, py = yprevious;
    const double cx = x, cy = y;
    x = px;
    const bool clear_in_x = !box().overlaps(o);
    x = cx;
    y = py;
    const bool clear_in_y = !box().overlaps(o);
    y = cy;
    // Going back in x alone frees the entity, so it hit a vertical side: hspeed flips and y keeps
    // its progress, which lets it slide along the side.
    if (clear_in_x && !clear_in_y) {
        hspeed = -hspeed;
        x = px;
    } else if (clear_in_y && !clear_in_x) {
        vspeed = -vspeed;
        y = py;
    } else {
        // Either both single steps clear the overlap, as at a corner, or neither does. The axis is
        // then undecided, so the motion reverses and both coordinates go back.
        hspeed = -hspeed;
        vspeed = -vspeed;
        x = px;
        y = py;
    }
}

const std::string& Entity::sprite_name() const {
    return sprite_ ? sprite_->name : kEmpty;
}

// An unknown name is reported and leaves the current sprite in place. The empty name is handled
// before world_ is used.
void Entity::set_sprite(std::string_view name) {
    if (name.empty()) {
        sprite_ = nullptr;
        return;
    }
    const SpriteInfo* s = world_->find_sprite(name);
    if (!s) {
        std::cerr << "vimbo: unknown sprite '" << name << "' for " << kind() << "\n";
        return;
    }
    sprite_ = s;
}

// Wraps the frame into 0..n-1. With 4 frames, 5.7 floors to 5 and shows 1; -0.5 floors to -1,
// whose remainder is still -1, so adding 4 shows 3.
int Entity::shown_frame() const {
    const int n = frame_count();
    int f = static_cast<int>(std::floor(frame));
    f %= n;
    if (f < 0) f += n;
    return f;
}

namespace {
struct Corners {
    double x[4], y[4];
};
// Scales the sprite's corners around its origin, then rotates them about the entity's place. The
// sprite is dereferenced unchecked, so callers must test has_mask() first. At 90 degrees a corner
// 10 to the right of the origin lands 10 above it.
Corners corners_of(const Entity& e) {
    const SpriteInfo& s = *e.sprite();
    const double l = -s.origin_x * e.xscale, r = (s.width - s.origin_x) * e.xscale;
    const double t = -s.origin_y * e.yscale, b = (s.height - s.origin_y) * e.yscale;
    const double c = maths::cos(e.angle * kDegToRad), sn = maths::sin(e.angle * kDegToRad);
    const double lx[4] = {l, r, r, l}, ly[4] = {t, t, b, b};
    Corners out{};
    for (int i = 0; i < 4; ++i) {
        // Counter-clockwise on screen, where y grows downward.
        out.x[i] = e.x + lx[i] * c + ly[i] * sn;
        out.y[i] = e.y - lx[i] * sn + ly[i] * c;
    }
    return out;
}
}  // namespace

Box Entity::box() const {
    // Without a mask the bounds shrink to the entity's point, which can still overlap other boxes
    // since Box counts touching edges.
    if (!has_mask()) return Box{x, y, x, y};
    if (angle == 0) {
        const SpriteInfo& s = *sprite_;
        double l = x - s.origin_x * xscale, r = x + (s.width - s.origin_x) * xscale;
        double t = y - s.origin_y * yscale, b = y + (s.height - s.origin_y) * yscale;
        // A negative scale mirrors the sprite and puts its edges in reverse order; Box needs left
        // <= right and top <= bottom.
        if (l > r) std::swap(l, r);
        if (t > b) std::swap(t, b);
        return Box{l, t, r, b};
    }
    // For a rotated sprite these bounds enclose all four corners, so they can cover points that
    // mask_contains() rejects.
    const Corners c = corners_of(*this);
    Box b{c.x[0], c.y[0], c.x[0], c.y[0]};
    for (int i = 1; i < 4; ++i) {
        b.left = std::min(b.left, c.x[i]);
        b.right = std::max(b.right, c.x[i]);
        b.top = std::min(b.top, c.y[i]);
        b.bottom = std::max(b.bottom, c.y[i]);
    }
    return b;
}

namespace {
// The mask in the sprite's own unrotated frame, around the entity's place.
struct LocalMask {
    double left, top, right, bottom;
    double c, sn;  // the rotation into that frame
    double ox, oy;
    // A point of the field in the mask's frame.
    std::array<double, 2> local(double px, double py) const {
        // Undoes the rotation of corners_of(): a point on a rotated corner comes back to that
        // corner's unrotated offset.
        const double dx = px - ox, dy = py - oy;
        return {dx * c - dy * sn, dx * sn + dy * c};
    }
};

LocalMask local_mask(const Entity& e, const SpriteInfo& s) {
    double l = -s.origin_x * e.xscale, r = (s.width - s.origin_x) * e.xscale;
    double t = -s.origin_y * e.yscale, b = (s.height - s.origin_y) * e.yscale;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // A hair of margin keeps points on the edge inside despite rounding in the rotation.
    const double eps = 1e-9;
    return {l - eps,
            t - eps,
            r + eps,
            b + eps,
            maths::cos(e.angle * kDegToRad),
            maths::sin(e.angle * kDegToRad),
            e.x,
            e.y};
}
}  // namespace

bool Entity::mask_contains(double px, double py) const {
    if (!has_mask()) return false;
    const LocalMask m = local_mask(*this, *sprite_);
    const auto [lx, ly] = m.local(px, py);
    return lx >= m.left && lx <= m.right && ly >= m.top && ly <= m.bottom;
}

bool Entity::mask_meets(double x1, double y1, double x2, double y2) const {
    if (!has_mask()) return false;
    const LocalMask m = local_mask(*this, *sprite_);
    const auto [ax, ay] = m.local(x1, y1);
    const auto [bx, by] = m.local(x2, y2);
    // The segment a + u (b - a), u in [0, 1], clipped against the rectangle
    // one side at a time (Liang and Barsky); it meets the mask when some of it
    // is left.
    double lo = 0, hi = 1;
    // Each side is a condition on u. For p == 0 the segment runs parallel to the side and is
    // wholly in or out; dividing by a negative p turns the inequality round, so it raises lo
    // instead of lowering hi. With a mask from 0 to 10 and x going from -5 to 15, the left side
    // gives lo = 5/20 = 0.25 and the right side hi = 15/20 = 0.75.
    auto clip = [&lo, &hi](double p, double q) {  // keeps the part where u p <= q
        if (p == 0) return q >= 0;
        const double u = q / p;
        if (p < 0) {
            lo = std::max(lo, u);
        } else {
            hi = std::min(hi, u);
        }
        return lo <= hi;
    };
    const double dx = bx - ax, dy = by - ay;
    return clip(-dx, ax - m.left) && clip(dx, m.right - ax) && clip(-dy, ay - m.top) &&
           clip(dy, m.bottom - ay);
}

void Entity::set_timer(int i, int frames) {
    if (i < 0 || i >= kTimerCount) return;
    // Zero and negative counts disarm the timer. The frame of setting is recorded beside it, or 0
    // while there is no world.
    timers_[i] = frames > 0 ? frames : -1;
    timer_set_frame_[i] = world_ ? world_->frame() : 0;
}

// Ignores a disarmed timer, so it cannot start one. Negative amounts shorten the wait: 3 plus -5
// gives -2, which is stored as -1.
void Entity::add_timer(int i, int frames) {
    if (i < 0 || i >= kTimerCount || timers_[i] <= 0) return;
    timers_[i] += frames;
    if (timers_[i] <= 0) timers_[i] = -1;
}

int Entity::timer(int i) const {
    if (i < 0 || i >= kTimerCount) return -1;
    // A slot that was never set holds 0 and also reads as -1.
    return timers_[i] > 0 ? timers_[i] : -1;
}

void Entity::start_script(std::string_view name) {
    script_ = world_->find_script(name);
    // The old script is already dropped here, so after an unknown name resume_script() has nothing
    // to restart.
    if (!script_) {
        std::cerr << "vimbo: unknown movement script '" << name << "'\n";
        script_running_ = false;
        return;
    }
    // The state is set before any moment runs, so a moment that pauses the script is not overruled
    // afterwards.
    script_running_ = true;
    script_pos_ = 0;
    script_started_frame_ = world_->frame();
    // Moments at time 0 happen at once.
    for (const auto& m : script_->moments) {
        // removed_ is tested for each moment, so one that removes the entity stops those after it.
        if (m.time == 0 && !removed_) m.apply(*this);
    }
}

const std::string& Entity::kind() const {
    return world_->kinds_[kind_id_].name;
}

bool Entity::is(std::string_view kind, CallSite at) const {
    if (this->kind() == kind) return true;
    // Reached only on a mismatch; the result is unused, as the call is there to check the name.
    world_->checked_kind(kind, "is", at);
    return false;
}

Entity* Entity::create(std::string_view kind, double px, double py, CallSite at) const {
    return world_->create(kind, px, py, at);
}

void Entity::remove() {
    world_->remove(*this);
}

Entity* Entity::change_to(std::string_view kind, CallSite at) {
    return world_->change(*this, kind, at);
}

void Entity::touches(std::string_view kind, CallSite at) {
    const int k = world_->checked_kind(kind, "touches", at);
    if (k < 0) return;
    // Each kind is listed once, however often it is registered.
    if (std::find(touch_kinds_.begin(), touch_kinds_.end(), k) == touch_kinds_.end()) {
        touch_kinds_.push_back(k);
    }
}

void Entity::on_draw(Canvas& c) {
    draw_self(c);
}

void Entity::draw_self(Canvas& c) const {
    if (!sprite_ || !visible) return;
    // With calm motion the accumulated shake is taken off the drawn x only: at x 110 after a shake
    // of 10 it is drawn at 100, while box() still uses 110.
    const double shown_x = world_ != nullptr && world_->calm_motion() ? x - shaken_x_ : x;
    c.sprite(*sprite_, shown_frame(), shown_x, y, xscale, yscale, angle, alpha);
}

// Copies state onto the replacement entity. kind_id_ and touch_kinds_ are left out, so the new
// entity keeps its own.
void Entity::carry_from(const Entity& old) {
    x = old.x;
    y = old.y;
    xprevious = old.xprevious;
    yprevious = old.yprevious;
    frame = old.frame;
    anim_speed = old.anim_speed;
    alpha = old.alpha;
    xscale = old.xscale;
    yscale = old.yscale;
    angle = old.angle;
    depth = old.depth;
    visible = old.visible;
    hspeed = old.hspeed;
    vspeed = old.vspeed;
    gravity = old.gravity;
    gravity_direction = old.gravity_direction;
    friction = old.friction;
    wrap_horizontal = old.wrap_horizontal;
    wrap_vertical = old.wrap_vertical;
    persistent = old.persistent;
    // A sprite the new entity already has wins over the old one.
    if (!sprite_) sprite_ = old.sprite_;
    id_ = old.id_;
    was_outside_ = old.was_outside_;
    timers_ = old.timers_;
    timer_set_frame_ = old.timer_set_frame_;
    // Script, position and running flag travel together, so the script carries on from the same
    // moment.
    script_ = old.script_;
    script_running_ = old.script_running_;
    script_pos_ = old.script_pos_;
    script_started_frame_ = old.script_started_frame_;
}

}  // namespace vimbo
