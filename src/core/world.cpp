#include "core/world.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>

#include "core/fakes.hpp"
#include "core/number.hpp"
#include "core/trace.hpp"

namespace vimbo {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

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
    return "?";
}

std::optional<Key> key_from_name(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        const auto k = static_cast<Key>(i);
        if (name == key_name(k)) return k;
    }
    return std::nullopt;
}

// ================================================================ entity
double Entity::speed() const {
    return std::hypot(hspeed, vspeed);
}

double Entity::direction() const {
    if (hspeed == 0 && vspeed == 0) return 0;
    double d = std::atan2(-vspeed, hspeed) / kDegToRad;
    if (d < 0) d += 360;
    return d;
}

void Entity::set_motion(double degrees, double s) {
    hspeed = std::cos(degrees * kDegToRad) * s;
    vspeed = -std::sin(degrees * kDegToRad) * s;
    // Keep exact zeros for the axis-aligned directions.
    if (std::fabs(hspeed) < 1e-9) hspeed = 0;
    if (std::fabs(vspeed) < 1e-9) vspeed = 0;
}

void Entity::set_speed(double s) {
    set_motion(direction(), s);
}

void Entity::set_direction(double degrees) {
    set_motion(degrees, speed());
}

void Entity::stop() {
    hspeed = vspeed = 0;
}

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
    if (clear_in_x && !clear_in_y) {
        hspeed = -hspeed;
        x = px;
    } else if (clear_in_y && !clear_in_x) {
        vspeed = -vspeed;
        y = py;
    } else {
        hspeed = -hspeed;
        vspeed = -vspeed;
        x = px;
        y = py;
    }
}

const std::string& Entity::sprite_name() const {
    return sprite_ ? sprite_->name : kEmpty;
}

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
Corners corners_of(const Entity& e) {
    const SpriteInfo& s = *e.sprite();
    const double l = -s.origin_x * e.xscale, r = (s.width - s.origin_x) * e.xscale;
    const double t = -s.origin_y * e.yscale, b = (s.height - s.origin_y) * e.yscale;
    const double c = std::cos(e.angle * kDegToRad), sn = std::sin(e.angle * kDegToRad);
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
    if (!has_mask()) return Box{x, y, x, y};
    if (angle == 0) {
        const SpriteInfo& s = *sprite_;
        double l = x - s.origin_x * xscale, r = x + (s.width - s.origin_x) * xscale;
        double t = y - s.origin_y * yscale, b = y + (s.height - s.origin_y) * yscale;
        if (l > r) std::swap(l, r);
        if (t > b) std::swap(t, b);
        return Box{l, t, r, b};
    }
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

bool Entity::mask_contains(double px, double py) const {
    if (!has_mask()) return false;
    const SpriteInfo& s = *sprite_;
    // Into the sprite's own unrotated frame.
    const double dx = px - x, dy = py - y;
    const double c = std::cos(angle * kDegToRad), sn = std::sin(angle * kDegToRad);
    const double lx = dx * c - dy * sn;
    const double ly = dx * sn + dy * c;
    double l = -s.origin_x * xscale, r = (s.width - s.origin_x) * xscale;
    double t = -s.origin_y * yscale, b = (s.height - s.origin_y) * yscale;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const double eps = 1e-9;
    return lx >= l - eps && lx <= r + eps && ly >= t - eps && ly <= b + eps;
}

void Entity::set_timer(int i, int frames) {
    if (i < 0 || i >= kTimerCount) return;
    timers_[i] = frames > 0 ? frames : -1;
    timer_set_frame_[i] = world_ ? world_->frame() : 0;
}

void Entity::add_timer(int i, int frames) {
    if (i < 0 || i >= kTimerCount || timers_[i] <= 0) return;
    timers_[i] += frames;
    if (timers_[i] <= 0) timers_[i] = -1;
}

int Entity::timer(int i) const {
    if (i < 0 || i >= kTimerCount) return -1;
    return timers_[i] > 0 ? timers_[i] : -1;
}

void Entity::start_script(std::string_view name) {
    script_ = world_->find_script(name);
    if (!script_) {
        std::cerr << "vimbo: unknown movement script '" << name << "'\n";
        script_running_ = false;
        return;
    }
    script_running_ = true;
    script_pos_ = 0;
    script_started_frame_ = world_->frame();
    // Moments at time 0 happen at once.
    for (const auto& m : script_->moments) {
        if (m.time == 0 && !removed_) m.apply(*this);
    }
}

const std::string& Entity::kind() const {
    return world_->kinds_[kind_id_].name;
}

Entity* Entity::create(std::string_view kind, double px, double py) const {
    return world_->create(kind, px, py);
}

void Entity::remove() {
    world_->remove(*this);
}

Entity* Entity::change_to(std::string_view kind) {
    return world_->change(*this, kind);
}

void Entity::touches(std::string_view kind) {
    const int k = world_->kind_index(kind);
    if (k < 0) {
        std::cerr << "vimbo: unknown kind '" << kind << "' to touch\n";
        return;
    }
    if (std::find(touch_kinds_.begin(), touch_kinds_.end(), k) == touch_kinds_.end()) {
        touch_kinds_.push_back(k);
    }
}

void Entity::on_draw(Canvas& c) {
    draw_self(c);
}

void Entity::draw_self(Canvas& c) const {
    if (!sprite_ || !visible) return;
    c.sprite(*sprite_, shown_frame(), x, y, xscale, yscale, angle, alpha);
}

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
    if (!sprite_) sprite_ = old.sprite_;
    id_ = old.id_;
    was_outside_ = old.was_outside_;
    timers_ = old.timers_;
    timer_set_frame_ = old.timer_set_frame_;
    script_ = old.script_;
    script_running_ = old.script_running_;
    script_pos_ = old.script_pos_;
    script_started_frame_ = old.script_started_frame_;
}

// ================================================================ services
namespace {

class TracingSound final : public Sound {
public:
    TracingSound(Sound& inner, Trace* t) : inner_(inner), t_(t) {}
    void play(const std::string& n, int p, bool loop) override {
        if (t_) t_->sound(loop ? "loop" : "play", n);
        inner_.play(n, p, loop);
    }
    void stop(const std::string& n) override {
        if (t_) t_->sound("stop", n);
        inner_.stop(n);
    }
    void pause(const std::string& n) override {
        if (t_) t_->sound("pause", n);
        inner_.pause(n);
    }
    void resume(const std::string& n) override {
        if (t_) t_->sound("resume", n);
        inner_.resume(n);
    }
    bool is_playing(const std::string& n) const override { return inner_.is_playing(n); }
    void fade(const std::string& n, double v, int ms) override {
        if (t_) {
            t_->event("sound", ",\"op\":\"fade\",\"name\":" + json_string(n) + ",\"volume\":" +
                                   json_number(v) + ",\"ms\":" + std::to_string(ms));
        }
        inner_.fade(n, v, ms);
    }
    void master(double v) override {
        if (t_) {
            t_->event("sound", ",\"op\":\"master\",\"name\":null,\"volume\":" + json_number(v));
        }
        inner_.master(v);
    }
    void tick(std::int64_t f) override { inner_.tick(f); }

private:
    Sound& inner_;
    Trace* t_;
};

class TracingIniFile final : public IniFile {
public:
    TracingIniFile(std::unique_ptr<IniFile> inner, std::string file, Trace* t)
        : inner_(std::move(inner)), file_(std::move(file)), t_(t) {}
    double read_number(const std::string& s, const std::string& k, double f) const override {
        return inner_->read_number(s, k, f);
    }
    std::string read_text(const std::string& s, const std::string& k,
                          const std::string& f) const override {
        return inner_->read_text(s, k, f);
    }
    bool has_key(const std::string& s, const std::string& k) const override {
        return inner_->has_key(s, k);
    }
    void write_number(const std::string& s, const std::string& k, double v) override {
        if (t_) t_->ini(file_, s, k, json_number(v));
        inner_->write_number(s, k, v);
    }
    void write_text(const std::string& s, const std::string& k, const std::string& v) override {
        if (t_) t_->ini(file_, s, k, json_string(v));
        inner_->write_text(s, k, v);
    }
    bool close() override { return inner_->close(); }

private:
    std::unique_ptr<IniFile> inner_;
    std::string file_;
    Trace* t_;
};

class TracingIniStore final : public IniStore {
public:
    TracingIniStore(IniStore& inner, Trace* t) : inner_(inner), t_(t) {}
    bool exists(const std::string& f) const override { return inner_.exists(f); }
    std::unique_ptr<IniFile> open(const std::string& f) override {
        return std::make_unique<TracingIniFile>(inner_.open(f), f, t_);
    }

private:
    IniStore& inner_;
    Trace* t_;
};

class TracingHttp final : public Http {
public:
    TracingHttp(Http& inner, Trace* t) : inner_(inner), t_(t) {}
    int post(const std::string& url) override {
        if (t_) t_->http("POST", url);
        return inner_.post(url);
    }
    std::vector<HttpReply> poll() override { return inner_.poll(); }
    std::vector<HttpReply> drain(int ms) override { return inner_.drain(ms); }

private:
    Http& inner_;
    Trace* t_;
};

class TracingBrowser final : public Browser {
public:
    TracingBrowser(Browser& inner, Trace* t) : inner_(inner), t_(t) {}
    void open(const std::string& url) override {
        if (t_) t_->browser(url);
        inner_.open(url);
    }

private:
    Browser& inner_;
    Trace* t_;
};

}  // namespace

struct World::Services {
    // Silent stand-ins for the ports a host leaves out.
    FakeSound quiet_sound;
    FakeIniStore memory_ini;
    FakeHttp no_http;
    FakeResolver no_resolver;
    FakeBrowser no_browser;
    FakeDialogs no_dialogs;
    FakeClock fixed_clock;

    Sound* sound_port;
    Http* http_port;
    Resolver* resolver;
    Dialogs* dialogs;
    Clock* clock;
    TracingSound sound;
    TracingIniStore ini;
    TracingHttp http;
    TracingBrowser browser;

    Services(const Ports& p, Trace* t)
        : sound_port(p.sound ? p.sound : &quiet_sound),
          http_port(p.http ? p.http : &no_http),
          resolver(p.resolver ? p.resolver : &no_resolver),
          dialogs(p.dialogs ? p.dialogs : &no_dialogs),
          clock(p.clock ? p.clock : &fixed_clock),
          sound(*sound_port, t),
          ini(p.ini ? *p.ini : memory_ini, t),
          http(*http_port, t),
          browser(p.browser ? *p.browser : no_browser, t) {
        no_resolver.answer = "";
    }
};

// ================================================================ world
World::World(Ports ports, Context* context, Trace* trace)
    : context_(context), trace_(trace), services_(std::make_unique<Services>(ports, trace)) {}

World::~World() = default;

Sound& World::sound() {
    return services_->sound;
}
IniStore& World::ini() {
    return services_->ini;
}
Http& World::http() {
    return services_->http;
}
Resolver& World::resolver() {
    return *services_->resolver;
}
Browser& World::browser() {
    return services_->browser;
}
Dialogs& World::dialogs() {
    return *services_->dialogs;
}
Clock& World::clock() {
    return *services_->clock;
}

void World::add_kind_factory(std::string_view name, std::string_view sprite,
                             std::function<std::unique_ptr<Entity>()> make) {
    if (kind_by_name_.count(std::string(name))) {
        std::cerr << "vimbo: kind '" << name << "' registered twice\n";
        return;
    }
    KindInfo info;
    info.name = std::string(name);
    info.sprite_name = std::string(sprite);
    info.make = std::move(make);
    kind_by_name_[info.name] = static_cast<int>(kinds_.size());
    kinds_.push_back(std::move(info));
    by_kind_.emplace_back();
}

void World::add_sprite(SpriteInfo info) {
    if (info.frames < 1) info.frames = 1;
    auto name = info.name;
    sprites_[name] = std::make_unique<SpriteInfo>(std::move(info));
}

void World::add_screen(Screen screen) {
    auto name = screen.name;
    screens_[name] = std::move(screen);
}

void World::add_script(std::string_view name, Script script) {
    scripts_[std::string(name)] = std::move(script);
}

bool World::has_kind(std::string_view name) const {
    return kind_index(name) >= 0;
}

bool World::has_screen(std::string_view name) const {
    return screens_.find(name) != screens_.end();
}

const SpriteInfo* World::find_sprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

const Script* World::find_script(std::string_view name) const {
    auto it = scripts_.find(name);
    return it == scripts_.end() ? nullptr : &it->second;
}

std::vector<std::string> World::kind_names() const {
    std::vector<std::string> out;
    for (const auto& k : kinds_) out.push_back(k.name);
    return out;
}

int World::kind_index(std::string_view name) const {
    auto it = kind_by_name_.find(std::string(name));
    return it == kind_by_name_.end() ? -1 : it->second;
}

void World::start(std::string_view first_screen, std::string_view boot_kind) {
    pending_screen_ = std::string(first_screen);
    screen_pending_ = true;
    first_screen_ = true;
    boot_kind_ = std::string(boot_kind);
    started_ = true;
}

void World::goto_screen(std::string_view name) {
    if (!has_screen(name)) {
        std::cerr << "vimbo: unknown screen '" << name << "'\n";
        return;
    }
    pending_screen_ = std::string(name);
    screen_pending_ = true;
}

void World::restart_screen() {
    goto_screen(screen_);
}

void World::set_background(int layer, std::string_view sprite) {
    if (layer < 0 || layer >= static_cast<int>(backgrounds_.size())) return;
    backgrounds_[static_cast<std::size_t>(layer)] = std::string(sprite);
}

const std::string& World::background(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(backgrounds_.size())) return kEmpty;
    return backgrounds_[static_cast<std::size_t>(layer)];
}

void World::quit() {
    if (quit_) return;
    quit_ = true;
    if (trace_) trace_->quit();
}

std::unique_ptr<Entity> World::make_entity(int kind) {
    KindInfo& k = kinds_[static_cast<std::size_t>(kind)];
    if (!k.sprite_resolved) {
        k.sprite_resolved = true;
        if (!k.sprite_name.empty()) {
            k.sprite = find_sprite(k.sprite_name);
            if (!k.sprite) {
                std::cerr << "vimbo: kind '" << k.name << "' names unknown sprite '"
                          << k.sprite_name << "'\n";
            }
        }
    }
    std::unique_ptr<Entity> e = k.make();
    e->world_ = this;
    e->kind_id_ = kind;
    e->sprite_ = k.sprite;
    return e;
}

void World::index_add(Entity* e) {
    auto& list = by_kind_[static_cast<std::size_t>(e->kind_id_)];
    auto pos = std::upper_bound(list.begin(), list.end(), e,
                                [](const Entity* a, const Entity* b) { return a->id_ < b->id_; });
    list.insert(pos, e);
}

void World::index_remove(Entity* e) {
    auto& list = by_kind_[static_cast<std::size_t>(e->kind_id_)];
    list.erase(std::remove(list.begin(), list.end(), e), list.end());
}

Entity* World::create(std::string_view kind, double px, double py) {
    const int k = kind_index(kind);
    if (k < 0) {
        std::cerr << "vimbo: cannot create unknown kind '" << kind << "'\n";
        return nullptr;
    }
    std::unique_ptr<Entity> owned = make_entity(k);
    Entity* e = owned.get();
    e->id_ = next_id_++;
    e->x = e->xprevious = px;
    e->y = e->yprevious = py;
    e->timers_.fill(-1);
    entities_.push_back(std::move(owned));
    index_add(e);
    if (trace_) trace_->create(*e);
    e->on_create();
    if (!e->removed_) e->was_outside_ = outside_field(*e);
    return e;
}

void World::remove(Entity& e) {
    if (e.removed_) return;
    e.removed_ = true;
    index_remove(&e);
    if (trace_) trace_->destroy(e);
    e.on_destroy();
}

Entity* World::change(Entity& e, std::string_view kind) {
    if (e.removed_) return nullptr;
    const int k = kind_index(kind);
    if (k < 0) {
        std::cerr << "vimbo: cannot change into unknown kind '" << kind << "'\n";
        return &e;
    }
    auto slot = std::find_if(entities_.begin(), entities_.end(),
                             [&e](const std::unique_ptr<Entity>& p) { return p.get() == &e; });
    if (slot == entities_.end()) return nullptr;
    const std::string from = e.kind();
    // The old kind's removal rules, then the new kind takes the same place.
    e.on_destroy();
    if (e.removed_) return nullptr;
    std::unique_ptr<Entity> fresh = make_entity(k);
    Entity* ne = fresh.get();
    ne->carry_from(e);
    ne->adopt(e);
    index_remove(&e);
    e.removed_ = true;
    graveyard_.push_back(std::move(*slot));
    *slot = std::move(fresh);
    index_add(ne);
    if (trace_) trace_->change(ne->id_, from, ne->kind());
    ne->on_create();
    return ne;
}

bool World::exists(std::string_view kind) const {
    return first(kind) != nullptr;
}

int World::count(std::string_view kind) const {
    const int k = kind_index(kind);
    if (k < 0) return 0;
    int n = 0;
    for (const Entity* e : by_kind_[static_cast<std::size_t>(k)]) n += live(e) ? 1 : 0;
    return n;
}

Entity* World::first(std::string_view kind) const {
    const int k = kind_index(kind);
    if (k < 0) return nullptr;
    for (Entity* e : by_kind_[static_cast<std::size_t>(k)]) {
        if (live(e)) return e;
    }
    return nullptr;
}

std::vector<Entity*> World::all(std::string_view kind) const {
    std::vector<Entity*> out;
    const int k = kind_index(kind);
    if (k < 0) return out;
    for (Entity* e : by_kind_[static_cast<std::size_t>(k)]) {
        if (live(e)) out.push_back(e);
    }
    return out;
}

Entity* World::find_at(std::string_view kind, double px, double py) const {
    const int k = kind_index(kind);
    if (k < 0) return nullptr;
    for (Entity* e : by_kind_[static_cast<std::size_t>(k)]) {
        if (!live(e)) continue;
        if (e->has_mask() ? e->mask_contains(px, py) : (near(e->x, px) && near(e->y, py))) {
            return e;
        }
    }
    return nullptr;
}

int World::live_count() const {
    int n = 0;
    for (const auto& e : entities_) n += live(e.get()) ? 1 : 0;
    return n;
}

void World::suspend_all_except(const Entity* keep) {
    const int keeper = keep ? keep->id_ : 0;
    if (overlay_layers_.empty() || overlay_layers_.back().keeper != keeper) {
        overlay_layers_.push_back({next_layer_token_++, keeper});
    }
    const int token = overlay_layers_.back().token;
    for (auto& e : entities_) {
        if (e.get() != keep && live(e.get())) e->overlay_layer_ = token;
    }
}

int World::layer_members(int token) const {
    int n = 0;
    for (const auto& e : entities_) n += !e->removed_ && e->overlay_layer_ == token ? 1 : 0;
    return n;
}

void World::drop_empty_layers() {
    std::erase_if(overlay_layers_,
                  [this](const OverlayLayer& l) { return layer_members(l.token) == 0; });
}

void World::resume_all() {
    if (overlay_layers_.empty()) return;
    const int token = overlay_layers_.back().token;
    overlay_layers_.pop_back();
    for (auto& e : entities_) {
        if (e->overlay_layer_ == token) e->overlay_layer_ = 0;
    }
}

void World::suspend_kind(std::string_view kind) {
    const int k = kind_index(kind);
    if (k < 0) return;
    for (Entity* e : by_kind_[static_cast<std::size_t>(k)]) e->suspend();
}

void World::resume_kind(std::string_view kind) {
    const int k = kind_index(kind);
    if (k < 0) return;
    for (Entity* e : by_kind_[static_cast<std::size_t>(k)]) e->resume();
}

bool World::outside_field(const Entity& e) const {
    const Box b = e.box();
    return b.right < 0 || b.left > kFieldWidth || b.bottom < 0 || b.top > kFieldHeight;
}

// ---------------------------------------------------------------- the frame
void World::begin_screen() {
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
    if (first_screen_ && !boot_kind_.empty()) create(boot_kind_, 0, 0);
    for (const Placement& p : s.layout) create(p.kind, p.x, p.y);
    if (first_screen_) {
        first_screen_ = false;
        const std::size_t n = entities_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entity* e = entities_[i].get();
            if (live(e)) e->on_game_start();
        }
    }
}

template <class F>
void World::each_live(F&& f) {
    const std::size_t n = entities_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entity* e = entities_[i].get();
        if (live(e)) f(*e);
    }
}

void World::step(const std::vector<InputEvent>& events) {
    if (!started_) {
        std::cerr << "vimbo: the world was stepped before start()\n";
        return;
    }
    if (trace_) trace_->set_frame(frame_);
    os_paused_ = false;
    for (const auto& ev : events) {
        if (ev.type == InputEvent::Type::background) os_paused_ = true;
    }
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
                if (!live(e) || entities_[i].get() != e) break;
                if (e->timers_[t] <= 0 || e->timer_set_frame_[t] >= frame_) continue;
                if (--e->timers_[t] == 0) {
                    e->timers_[t] = -1;
                    e->on_timer(t);
                }
            }
        }
    }

    // 3 movement-script moments
    each_live([this](Entity& e) {
        if (!e.script_running_ || !e.script_ || e.script_started_frame_ >= frame_) return;
        ++e.script_pos_;
        const Script* s = e.script_;
        for (const auto& m : s->moments) {
            if (m.time != e.script_pos_) continue;
            if (!live(&e) || !e.script_running_ || e.script_ != s) break;
            m.apply(e);
        }
    });

    // 4 keys, presses, releases, holds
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
            e.frame = std::fmod(e.frame, n);
            ended = true;
        } else if (e.frame < 0) {
            e.frame = std::fmod(e.frame, n) + n;
            ended = true;
        }
        if (ended) e.on_animation_end();
    });

    // 7 motion, leaving the field, wrap-around, touching
    motion_phase();

    // 8 end of frame
    each_live([](Entity& e) { e.on_frame_end(); });

    // 9 HTTP replies
    for (const HttpReply& r : services_->http.poll()) {
        each_live([&r](Entity& e) { e.on_http(r); });
    }

    // 10 reclaim and change screen
    reclaim();
    if (screen_pending_) {
        for (auto& e : entities_) {
            if (!e->removed_ && !e->persistent) {
                index_remove(e.get());
                e->removed_ = true;
            }
        }
        reclaim();
    }
    ++frame_;
}

void World::dispatch_input(const std::vector<InputEvent>& events) {
    using T = InputEvent::Type;
    for (const auto& ev : events) {
        if (ev.type == T::key_down) {
            const int k = static_cast<int>(ev.key);
            if (!keys_[static_cast<std::size_t>(k)]) {
                keys_[static_cast<std::size_t>(k)] = true;
                each_live([&ev](Entity& e) { e.on_key_pressed(ev.key); });
            }
        } else if (ev.type == T::key_up) {
            keys_[static_cast<std::size_t>(ev.key)] = false;
        }
    }
    for (int k = 0; k < kKeyCount; ++k) {
        if (keys_[static_cast<std::size_t>(k)]) {
            each_live([k](Entity& e) { e.on_key_held(static_cast<Key>(k)); });
        }
    }
    auto under_point = [this](void (Entity::*hook)()) {
        const std::size_t n = entities_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entity* e = entities_[i].get();
            if (live(e) && e->mask_contains(touch_x_, touch_y_)) (e->*hook)();
        }
    };
    for (const auto& ev : events) {
        switch (ev.type) {
            case T::down:
                touch_x_ = ev.x;
                touch_y_ = ev.y;
                touch_down_ = true;
                under_point(&Entity::on_press);
                break;
            case T::move:
                touch_x_ = ev.x;
                touch_y_ = ev.y;
                break;
            case T::up:
                if (touch_down_) {
                    touch_down_ = false;
                    under_point(&Entity::on_release);
                }
                break;
            default:
                break;
        }
    }
    if (touch_down_) under_point(&Entity::on_hold);
}

void World::motion_phase() {
    each_live([](Entity& e) {
        e.xprevious = e.x;
        e.yprevious = e.y;
        if (e.friction != 0) {
            const double s = e.speed();
            if (s > 0) e.set_speed(std::max(0.0, s - e.friction));
        }
        if (e.gravity != 0) {
            e.hspeed += std::cos(e.gravity_direction * kDegToRad) * e.gravity;
            e.vspeed -= std::sin(e.gravity_direction * kDegToRad) * e.gravity;
            if (std::fabs(e.hspeed) < 1e-9) e.hspeed = 0;
        }
        e.x += e.hspeed;
        e.y += e.vspeed;
    });
    each_live([this](Entity& e) {
        const bool outside = outside_field(e);
        if (outside && !e.was_outside_) {
            e.was_outside_ = true;
            e.on_leave_field();
            if (!live(&e)) return;
        }
        e.was_outside_ = outside_field(e);
        if (e.was_outside_ && (e.wrap_horizontal || e.wrap_vertical)) {
            const Box b = e.box();
            const double w = b.right - b.left, h = b.bottom - b.top;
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
        const std::vector<int> kinds = a->touch_kinds_;
        for (int k : kinds) {
            const std::vector<Entity*> others = by_kind_[static_cast<std::size_t>(k)];
            for (Entity* b : others) {
                if (!live(a) || entities_[i].get() != a) break;
                if (b == a || !live(b)) continue;
                if (a->box().overlaps(b->box())) a->on_touch(*b);
            }
        }
    }
}

void World::reclaim() {
    graveyard_.clear();
    entities_.erase(std::remove_if(entities_.begin(), entities_.end(),
                                   [](const std::unique_ptr<Entity>& e) { return e->removed_; }),
                    entities_.end());
}

void World::draw(Canvas& c) const {
    c.clear(background_color_);
    for (const std::string& layer : backgrounds_) {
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
    std::stable_sort(order.begin(), order.end(),
                     [](const Entity* a, const Entity* b) { return a->depth > b->depth; });
    for (Entity* e : order) e->on_draw(c);
    for (Entity* e : order) e->on_draw_over(c);
}

void World::drain_http(int ms) {
    for (const HttpReply& r : services_->http.drain(ms)) {
        each_live([&r](Entity& e) { e.on_http(r); });
    }
}

void World::finish() {
    if (!trace_) return;
    trace_->set_frame(frame_);
    trace_->globals(context_ ? context_->globals_json() : "{}");
    trace_->flush();
}

}  // namespace vimbo
