/*
 * Advances the world one frame at a time and draws it. start() only queues the first screen; the
 * next step() builds it, then runs timers, scripts, input, animation, motion and replies in a
 * fixed order before it reclaims removed entities and counts the frame. Handlers may create or
 * remove entities at any point, so the loops of a step fix their length beforehand and test live()
 * again before a call, and removed entities stay in the list until reclaim(). Drawing passes
 * through up to two wrapping canvases before draw_checked() does the work.
 */
#include <algorithm>
#include <cmath>
#include <iostream>

#include "core/maths.hpp"
#include "core/trace.hpp"
#include "core/tracing_ports.hpp"
#include "core/world.hpp"

namespace vimbo {

namespace {

// Passes every drawing on, first checking that each sprite is kept for the
// screen being drawn: a host may not have the pictures of any other.
class KeptSpritesCheck final : public ForwardingCanvas {
public:
    KeptSpritesCheck(Canvas& to, const std::string& screen)
        : ForwardingCanvas(to), screen_(screen) {}
    void sprite(const SpriteInfo& s, int frame, double x, double y, double xscale, double yscale,
                double angle, double alpha) override {
        // Checked before forwarding, so a sprite that fails never reaches the canvas underneath.
        check(s);
        ForwardingCanvas::sprite(s, frame, x, y, xscale, yscale, angle, alpha);
    }
    void sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w, double h,
                          double alpha) override {
        check(s);
        ForwardingCanvas::sprite_stretched(s, frame, x, y, w, h, alpha);
    }

private:
    // Throws rather than skips: unless something catches it, the whole drawing ends at the first
    // wrong sprite.
    void check(const SpriteInfo& s) const {
        if (s.drawn_on(screen_)) return;
        throw SpriteNotKept("sprite " + s.name + " drawn on " + screen_ +
                            ", which it is not kept for");
    }
    // A reference, not a copy: the check must not outlive the string. draw_kept() makes one on the
    // stack for a single drawing.
    const std::string& screen_;
};

// Notes every sprite frame drawn and draws nothing.
class FramesSeen final : public Canvas {
public:
    // Distinct pairs in the order first drawn. The pointers own nothing.
    std::vector<std::pair<const SpriteInfo*, int>> frames;
    void clear(Color) override {}
    void sprite(const SpriteInfo& s, int frame, double, double, double, double, double,
                double) override {
        note(s, frame);
    }
    void sprite_stretched(const SpriteInfo& s, int frame, double, double, double, double,
                          double) override {
        note(s, frame);
    }
    void rect(double, double, double, double, Color, double, bool) override {}
    void text(const std::string&, const std::string&, double, double, Align, Color, double,
              double) override {}
    bool load_font(const std::string&, const std::string&, int) override { return true; }

private:
    // A frame past the last is drawn as the one it comes round to.
    void note(const SpriteInfo& s, int frame) {
        // At least 1, so that a sprite with no frames does not lead to a division by zero.
        const int count = std::max(1, s.frames);
        // The second modulo brings negative frames into range: with 4 frames, -1 stays -1 after
        // the first and becomes 3 after the second, while 5 becomes 1.
        const std::pair<const SpriteInfo*, int> seen{&s, ((frame % count) + count) % count};
        if (std::find(frames.begin(), frames.end(), seen) == frames.end()) frames.push_back(seen);
    }
};

}  // namespace

// Runs a real drawing into a recorder. It calls draw_checked() directly, so neither looks nor the
// kept-sprites check take part.
std::vector<std::pair<const SpriteInfo*, int>> World::frames_in_drawing() const {
    FramesSeen seen;
    // The fonts stay loaded where they are.
    const Canvas* fonts_canvas = fonts_canvas_;
    const std::size_t fonts_loaded = fonts_loaded_;
    // Naming the known font canvas keeps the count from being reset. Fonts registered since the
    // last drawing still go to the recorder, which loads nothing, so the count is put back below;
    // otherwise the real canvas would miss them.
    draw_checked(seen, fonts_canvas != nullptr ? *fonts_canvas : seen);
    // If no canvas was known, draw_checked() has stored the address of the local recorder, which
    // is gone after the return. This puts the null back.
    fonts_canvas_ = fonts_canvas;
    fonts_loaded_ = fonts_loaded;
    return seen.frames;
}

// Creates no entity yet. The texts are copied because they are used only in the next step(), when
// the caller's may be gone.
void World::start(std::string_view first_screen, std::string_view boot_kind) {
    pending_screen_ = std::string(first_screen);
    screen_pending_ = true;
    first_screen_ = true;
    boot_kind_ = std::string(boot_kind);
    started_ = true;
}

void World::begin_screen() {
    // Cleared first, so that a change asked for while this screen is being built stays pending and
    // is acted on at the end of the same step.
    screen_pending_ = false;
    // Everything but the entities that outlive screens goes, without removal rules.
    for (auto& e : entities_) {
        if (!e->removed_ && !e->persistent) {
            index_remove(e.get());
            e->removed_ = true;
        }
    }
    reclaim();
    // A freeze whose entities have all gone with the old screen has nothing left to thaw.
    drop_empty_layers();
    screen_ = pending_screen_;
    screen_started_ = frame_;
    const Screen& s = screens_.at(screen_);
    backgrounds_ = s.backgrounds;
    background_color_ = s.background_color;
    if (trace_) trace_->room(screen_);
    // Comes before the layout and only on the first screen; an empty boot kind creates nothing.
    if (first_screen_ && !boot_kind_.empty()) create(boot_kind_, 0, 0);
    for (const Placement& p : s.layout) create(p.kind, p.x, p.y);
    if (first_screen_) {
        first_screen_ = false;
        // Taken after the whole layout is there, so each handler finds the screen complete.
        // Entities that a handler appends lie past n and get no call.
        const std::size_t n = entities_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entity* e = entities_[i].get();
            if (live(e)) e->on_game_start();
        }
    }
}

// Visits the entities that stood in the list at the start. Indexing survives a handler that makes
// the vector grow, where an iterator would not; what is appended waits for the next pass. The list
// must not shrink during a pass, or i could run past its end.
template <class F>
void World::each_live(F&& f) {
    const std::size_t n = entities_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entity* e = entities_[i].get();
        if (live(e)) f(*e);
    }
}

// The order of the phases is a rule of the game: input comes before motion, for example, so a
// speed set by a key handler moves its entity in the same frame.
void World::step(const std::vector<InputEvent>& events) {
    if (!started_) {
        std::cerr << "vimbo: the world was stepped before start()\n";
        return;
    }
    if (trace_) trace_->set_frame(frame_);
    // Lasts one step: it is true only in a step whose own events include a background event, and
    // is settled before any handler runs.
    os_paused_ = false;
    for (const auto& ev : events) {
        if (ev.type == InputEvent::Type::background) os_paused_ = true;
    }
    // Ahead of all phases, so the new entities take part in the whole of their first frame.
    if (screen_pending_) begin_screen();
    services_->sound.tick(frame_);

    // 1 start of frame
    each_live([](Entity& e) { e.on_frame_start(); });

    // 2 timers: entities in instance order, each entity's timers 0..11
    {
        const std::size_t n = entities_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entity* e = entities_[i].get();
            for (int t = 0; t < kTimerCount; ++t) {
                // Repeated for each timer, since the handler of an earlier one may have removed
                // the entity.
                if (!live(e) || entities_[i].get() != e) break;
                // A timer set in this frame does not count yet: 3 set in frame 10 becomes 2, 1 and
                // 0 in frames 11, 12 and 13, and goes off in 13. Zero or less means it is not
                // running.
                if (e->timers_[t] <= 0 || e->timer_set_frame_[t] >= frame_) continue;
                if (--e->timers_[t] == 0) {
                    // Marked as stopped before the call, so that on_timer() can set the same timer
                    // again without losing the new value.
                    e->timers_[t] = -1;
                    e->on_timer(t);
                }
            }
        }
    }

    // 3 movement-script moments
    each_live([this](Entity& e) {
        // A script started in this frame keeps its position until the next one.
        if (!e.script_running_ || !e.script_ || e.script_started_frame_ >= frame_) return;
        ++e.script_pos_;
        const Script* s = e.script_;
        for (const auto& m : s->moments) {
            // The whole list is searched, so moments need not be sorted; those with the same time
            // run in list order.
            if (m.time != e.script_pos_) continue;
            // An earlier moment may have removed the entity, stopped the script or put another in
            // its place. The remaining moments of the old one must then not run.
            if (!live(&e) || !e.script_running_ || e.script_ != s) break;
            m.apply(e);
        }
    });

    // 4 keys, typed characters, presses, releases, holds
    if (recording_) record(events);
    dispatch_input(events);

    // 5 every frame
    each_live([](Entity& e) { e.on_frame(); });

    // 6 animation
    each_live([](Entity& e) {
        if (!e.sprite_ || e.anim_speed == 0) return;
        const double n = e.sprite_->frames;
        e.frame += e.anim_speed;
        bool ended = false;
        if (e.frame >= n) {
            // Several turns in one frame still count as one end: with 4 frames, 3.5 plus a speed
            // of 9 is 12.5, which becomes 0.5 with one call.
            e.frame = std::fmod(e.frame, n);
            ended = true;
        } else if (e.frame < 0) {
            // fmod keeps the sign of its first argument, so n is added: with 4 frames, -0.5
            // becomes 3.5.
            e.frame = std::fmod(e.frame, n) + n;
            ended = true;
        }
        if (ended) e.on_animation_end();
    });

    // 7 motion, leaving the field, wrap-around, touching
    motion_phase();

    // 8 end of frame
    each_live([](Entity& e) { e.on_frame_end(); });

    // 9 HTTP replies and the answers of host-name lookups
    for (const HttpReply& r : services_->http.poll()) {
        // A fresh pass for each reply: an entity removed while handling one does not hear the
        // next.
        each_live([&r](Entity& e) { e.on_http(r); });
    }
    deliver_lookups();

    // 10 reclaim and change screen
    reclaim();
    // Only persistent entities are left for a drawing made before the next step(), which builds
    // the new screen.
    if (screen_pending_) {
        for (auto& e : entities_) {
            if (!e->removed_ && !e->persistent) {
                index_remove(e.get());
                e->removed_ = true;
            }
        }
        reclaim();
    }
    // Counted last, so the whole step sees one frame number.
    ++frame_;
}

// Goes over the same events several times: key changes, then held keys, typed characters and the
// touch. Order is kept within each pass, but not between, say, a key and a touch.
void World::dispatch_input(const std::vector<InputEvent>& events) {
    using T = InputEvent::Type;
    // A key let go in the frame that pressed it was held through that frame,
    // like a tap: it is released now.
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        if (release_next_[k]) keys_[k] = release_next_[k] = false;
    }
    std::array<bool, kKeyCount> went_down{};
    for (const auto& ev : events) {
        const auto k = static_cast<std::size_t>(ev.key);
        if (ev.type == T::key_down) {
            // Pressing again cancels the delayed release: down, up, down in one frame leaves the
            // key held after a single on_key_pressed().
            release_next_[k] = false;
            if (!keys_[k]) {
                keys_[k] = went_down[k] = true;
                each_live([&ev](Entity& e) { e.on_key_pressed(ev.key); });
            }
        } else if (ev.type == T::key_up) {
            // A key pressed in an earlier frame drops at once and gets no held call in this one.
            if (went_down[k]) {
                release_next_[k] = true;
            } else {
                keys_[k] = false;
            }
        }
    }
    // After all presses, so a key that went down in this frame gets its pressed call first and its
    // held call second.
    for (int k = 0; k < kKeyCount; ++k) {
        if (keys_[static_cast<std::size_t>(k)]) {
            each_live([k](Entity& e) { e.on_key_held(static_cast<Key>(k)); });
        }
    }
    for (const auto& ev : events) {
        if (ev.type == T::text) each_live([&ev](Entity& e) { e.on_text(ev.ch); });
    }
    auto under_point = [this](void (Entity::*hook)()) {
        const std::size_t n = entities_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entity* e = entities_[i].get();
            // Nothing is claimed here: overlapping entities under the point all get the hook.
            if (live(e) && e->mask_contains(touch_x_, touch_y_)) (e->*hook)();
        }
    };
    // A finger still down from the last frame sets out from where it stood.
    touch_path_.clear();
    if (touch_down_) touch_path_.push_back({touch_x_, touch_y_});
    for (const auto& ev : events) {
        switch (ev.type) {
            case T::down:
                touch_x_ = ev.x;
                touch_y_ = ev.y;
                touch_down_ = true;
                // Starts the path afresh, so that lifting and pressing elsewhere in one frame does
                // not sweep the stretch between.
                touch_path_.assign(1, {ev.x, ev.y});
                under_point(&Entity::on_press);
                break;
            case T::move:
                touch_x_ = ev.x;
                touch_y_ = ev.y;
                if (touch_down_) touch_path_.push_back({ev.x, ev.y});
                break;
            case T::up:
                // An up without a touch is ignored. The release happens at the last known
                // position, not at coordinates in the event.
                if (touch_down_) {
                    touch_down_ = false;
                    under_point(&Entity::on_release);
                }
                break;
            default:
                break;
        }
    }
    // Last, and only with the finger still down: a down and up in one frame give a press and a
    // release but no hold.
    if (touch_down_) hold_along_path();
}

// Tests the way the finger went during the frame, not just where it ended, so a quick swipe still
// meets a narrow entity.
void World::hold_along_path() {
    const std::size_t n = entities_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entity* e = entities_[i].get();
        if (!live(e)) continue;
        // A single point makes no stretch, so the point itself is tested.
        bool met = touch_path_.size() == 1 && e->mask_contains(touch_x_, touch_y_);
        // Stops at the first stretch that meets the mask: crossing an entity twice still gives one
        // on_hold().
        for (std::size_t k = 1; !met && k < touch_path_.size(); ++k) {
            const auto& [ax, ay] = touch_path_[k - 1];
            const auto& [bx, by] = touch_path_[k];
            met = e->mask_meets(ax, ay, bx, by);
        }
        // A hold handler may claim the touch: it then reaches nothing more.
        if (met) e->on_hold();
        if (!touch_down_) return;
    }
}

// Three separate passes: all entities move, then leaving and wrapping are settled, then touches
// are tested. Merged into one, an early entity would be compared with others that had not moved
// yet.
void World::motion_phase() {
    each_live([](Entity& e) {
        e.xprevious = e.x;
        e.yprevious = e.y;
        if (e.friction != 0) {
            const double s = e.speed();
            // Friction stops at rest: a speed of 0.3 with friction 0.5 becomes 0, not -0.2.
            if (s > 0) e.set_speed(std::max(0.0, s - e.friction));
        }
        if (e.gravity != 0) {
            e.hspeed += maths::cos(e.gravity_direction * kDegToRad) * e.gravity;
            // Minus because y grows downwards while angles turn anticlockwise: direction 270 with
            // gravity 0.5 adds 0.5 to vspeed.
            e.vspeed -= maths::sin(e.gravity_direction * kDegToRad) * e.gravity;
            // The cosine of 270 degrees comes out tiny but not zero; without this, straight falls
            // would keep a trace of sideways speed.
            if (std::fabs(e.hspeed) < 1e-9) e.hspeed = 0;
        }
        e.x += e.hspeed;
        e.y += e.vspeed;
    });
    each_live([this](Entity& e) {
        const bool outside = outside_field(e);
        // Reported once on the way out; the flag holds until the entity is back inside.
        if (outside && !e.was_outside_) {
            e.was_outside_ = true;
            e.on_leave_field();
            if (!live(&e)) return;
        }
        // Tested again, since the handler may have moved the entity.
        e.was_outside_ = outside_field(e);
        if (e.was_outside_ && (e.wrap_horizontal || e.wrap_vertical)) {
            const Box b = e.box();
            const double w = b.right - b.left, h = b.bottom - b.top;
            // Moves by the field plus the entity's own width, so it slides in from the far side: a
            // box from -21 to -1 gets its left edge at kFieldWidth - 1.
            if (e.wrap_horizontal && b.right < 0) e.x += kFieldWidth + w;
            if (e.wrap_horizontal && b.left > kFieldWidth) e.x -= kFieldWidth + w;
            if (e.wrap_vertical && b.bottom < 0) e.y += kFieldHeight + h;
            if (e.wrap_vertical && b.top > kFieldHeight) e.y -= kFieldHeight + h;
            e.was_outside_ = outside_field(e);
        }
    });
    const std::size_t n = entities_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entity* a = entities_[i].get();
        if (!live(a) || a->touch_kinds_.empty()) continue;
        // A touch handler may create, remove or re-target entities: the loop
        // walks what stood there when it began, kept in reused buffers.
        touch_kinds_scratch_.assign(a->touch_kinds_.begin(), a->touch_kinds_.end());
        for (int k : touch_kinds_scratch_) {
            const auto& list = by_kind_[static_cast<std::size_t>(k)];
            touch_others_scratch_.assign(list.begin(), list.end());
            for (Entity* b : touch_others_scratch_) {
                if (!live(a) || entities_[i].get() != a) break;
                // An entity whose own kind is on its list would otherwise touch itself.
                if (b == a || !live(b)) continue;
                // Boxes are asked for anew with each pair, as a handler may have moved either.
                // Only a is told; b hears of the contact in its own turn, if at all.
                if (a->box().overlaps(b->box())) a->on_touch(*b);
            }
        }
    }
}

// Destroys the removed entities, so pointers to them are dead afterwards. Call it only outside
// loops over entities_. The others keep their order, which the phases follow.
void World::reclaim() {
    graveyard_.clear();
    entities_.erase(std::remove_if(entities_.begin(), entities_.end(),
                                   [](const std::unique_ptr<Entity>& e) { return e->removed_; }),
                    entities_.end());
}

// Only registers the font; draw_checked() hands it to the canvas. Entries must stay in place,
// since fonts_loaded_ counts into this list. "a.ttf" at 24 is named "a.ttf@24", and asking again
// adds nothing.
std::string World::load_font(std::string_view file, int size) {
    std::string name = std::string(file) + "@" + std::to_string(size);
    for (const FontLoad& f : fonts_) {
        if (f.name == name) return name;
    }
    fonts_.push_back({name, std::string(file), size});
    return name;
}

void World::draw(Canvas& to) const {
    if (looks_ != nullptr) {
        LooksCanvas shown(to, *looks_);
        // The fonts are tracked by the outer canvas: the wrapper is new in each call and says
        // nothing about what is loaded.
        draw_kept(shown, to);
    } else {
        draw_kept(to, to);
    }
}

void World::draw_kept(Canvas& c, const Canvas& fonts_of) const {
    if (strict_names_) {
        // Wraps the looks, so it checks the sprite the game asked for, before looks put another in
        // its place.
        KeptSpritesCheck checked(c, screen_);
        draw_checked(checked, fonts_of);
    } else {
        draw_checked(c, fonts_of);
    }
}

// With calm motion, a layer keeps its picture for at least kCalmFrames frames unless the screen is
// new. If that were 30, a picture shown since frame 100 could change from frame 130 on.
const std::string& World::shown_background(std::size_t layer) const {
    if (!calm_motion_) return backgrounds_[layer];
    const bool new_screen = shown_screen_ != screen_;
    std::string& shown = shown_backgrounds_[layer];
    if (shown != backgrounds_[layer] &&
        (new_screen || frame_ - shown_since_[layer] >= kCalmFrames)) {
        shown = backgrounds_[layer];
        shown_since_[layer] = frame_;
    }
    return shown;
}

void World::draw_checked(Canvas& c, const Canvas& fonts_of) const {
    // Another canvas gets the whole font list again; the same one gets only the fonts added since
    // its last drawing.
    if (fonts_canvas_ != &fonts_of) {
        fonts_canvas_ = &fonts_of;
        fonts_loaded_ = 0;
    }
    for (; fonts_loaded_ < fonts_.size(); ++fonts_loaded_) {
        const FontLoad& f = fonts_[fonts_loaded_];
        c.load_font(f.name, f.file, f.size);
    }
    c.clear(background_color_);
    for (std::size_t i = 0; i < backgrounds_.size(); ++i) {
        const std::string& layer = shown_background(i);
        if (layer.empty()) continue;
        if (const SpriteInfo* s = find_sprite(layer)) {
            c.sprite_stretched(*s, 0, 0, 0, kFieldWidth, kFieldHeight, 1);
        }
    }
    std::vector<Entity*> order;
    order.reserve(entities_.size());
    for (const auto& e : entities_) {
        if (live(e.get())) order.push_back(e.get());
    }
    // Greater depth is drawn first and so lies behind. The stable sort keeps list order among
    // equals.
    std::stable_sort(order.begin(), order.end(),
                     [](const Entity* a, const Entity* b) { return a->depth > b->depth; });
    for (Entity* e : order) e->on_draw(c);
    // A second pass, so these drawings lie over all of the first, whatever the depth.
    for (Entity* e : order) e->on_draw_over(c);
    // Set last, so that each layer above still saw the screen as new.
    shown_screen_ = screen_;
}

// Delivers replies outside step(): no frame is counted, and entities removed by a handler wait for
// a later reclaim().
void World::drain_http(int ms) {
    for (const HttpReply& r : services_->http.drain(ms)) {
        each_live([&r](Entity& e) { e.on_http(r); });
    }
}

void World::finish() {
    if (!trace_) return;
    // step() has already counted on, so this is the number of the frame after the last one run.
    trace_->set_frame(frame_);
    trace_->globals(context_ ? context_->globals_json() : "{}");
    trace_->flush();
}

}  // namespace vimbo
