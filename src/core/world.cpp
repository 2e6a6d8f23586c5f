/*
 * Registers a game's kinds, sprites, screens and scripts by name, and keeps the entities made from
 * them. A kind name becomes an index, which addresses both kinds_ (how to make one) and by_kind_
 * (which ones exist). entities_ owns the entities and by_kind_ only points at them; create and
 * remove bring both up to date before running the entity's handler, since a handler can call back
 * into the world. Screen changes and quitting only set flags here, and host lookups wait in a
 * queue until deliver_lookups hands out the answers.
 */
#include "core/world.hpp"

#include <algorithm>
#include <iostream>

#include "core/number.hpp"
#include "core/trace.hpp"
#include "core/tracing_ports.hpp"

namespace vimbo {

namespace {

// background() returns a reference, so its out-of-range case needs a string that outlives the
// call.
const std::string kEmpty;

}  // namespace

World::World(Ports ports, Context* context, Trace* trace)
    : context_(context), trace_(trace), services_(std::make_unique<Services>(ports, trace)) {}

// Defined here because Services is only declared in the header, and unique_ptr needs the complete
// type to delete it.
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
void World::hide_in_trace(std::vector<std::string> query_keys) {
    services_->http.hide(std::move(query_keys));
}
Resolver& World::resolver() {
    return *services_->resolver;
}

void World::look_up(const Entity& asker, const std::string& host, int timeout_ms,
                    std::function<void(const std::string&)> then) {
    const int id = services_->resolver->start(host, timeout_ms);
    // An id of 0 means that no lookup was started: resolve() supplies the answer and `then` runs
    // before look_up returns, so a caller must be ready for its callback at that point.
    if (id == 0) {
        then(services_->resolver->resolve(host, timeout_ms));
        return;
    }
    // The asker is kept by id, not by pointer, so an entity freed before the answer comes is
    // simply not found by still_there.
    lookups_.push_back({id, asker.id(), std::move(then)});
}

void World::after_lookups(const Entity& asker, std::function<void()> then) {
    if (lookups_.empty()) {
        then();
        return;
    }
    after_lookups_.emplace_back(asker.id(), std::move(then));
}

bool World::still_there(int entity_id) const {
    return std::any_of(entities_.begin(), entities_.end(),
                       [&](const auto& e) { return e->id() == entity_id && !e->removed_; });
}

void World::deliver_lookups() {
    if (lookups_.empty()) return;
    for (const Resolver::Answer& a : services_->resolver->answers()) {
        const auto it = std::find_if(lookups_.begin(), lookups_.end(),
                                     [&](const PendingLookup& p) { return p.id == a.id; });
        if (it == lookups_.end()) continue;
        // Taken out of the list before the call: `then` may call look_up, whose push_back could
        // invalidate the iterator, and a finished lookup must not hold back the waiters.
        PendingLookup done = std::move(*it);
        lookups_.erase(it);
        if (still_there(done.asker)) done.then(a.address);
    }
    // An answer may start another lookup; the waiters wait for that too.
    while (lookups_.empty() && !after_lookups_.empty()) {
        // A waiter is also taken off the queue before it runs. If it starts a lookup, the loop
        // stops and the remaining waiters stay queued, in order, until that one is answered.
        auto [asker, then] = std::move(after_lookups_.front());
        after_lookups_.erase(after_lookups_.begin());
        if (still_there(asker)) then();
    }
}
Browser& World::browser() {
    return services_->browser;
}
Haptics& World::haptics() {
    return *services_->haptics;
}
Dialogs& World::dialogs() {
    return *services_->dialogs;
}
Clock& World::clock() {
    return *services_->clock;
}
const Digest& World::digest() {
    return *services_->digest;
}

Replays& World::replays() {
    return *services_->replays;
}

void World::add_kind_factory(std::string_view name, std::string_view sprite,
                             std::function<std::unique_ptr<Entity>()> make) {
    // The first registration of a name wins; a second is reported and dropped, so indices already
    // handed out keep their meaning.
    if (kind_by_name_.find(name) != kind_by_name_.end()) {
        std::cerr << "vimbo: kind '" << name << "' registered twice\n";
        return;
    }
    KindInfo info;
    info.name = std::string(name);
    info.sprite_name = std::string(sprite);
    info.make = std::move(make);
    // The index is the size before the push. kinds_ and by_kind_ must grow together: with 3 kinds
    // registered, the next gets index 3 in both.
    kind_by_name_[info.name] = static_cast<int>(kinds_.size());
    kinds_.push_back(std::move(info));
    by_kind_.emplace_back();
}

void World::add_sprite(SpriteInfo info) {
    if (info.frames < 1) info.frames = 1;
    // The name is copied first because info is moved from in the next statement. Adding a name
    // again replaces the earlier sprite.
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

bool World::has_kind(std::string_view name, CallSite at) const {
    return checked_kind(name, "has_kind", at) >= 0;
}

bool World::has_screen(std::string_view name) const {
    return screens_.find(name) != screens_.end();
}

const SpriteInfo* World::find_sprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

std::vector<const SpriteInfo*> World::sprites() const {
    std::vector<const SpriteInfo*> out;
    out.reserve(sprites_.size());
    for (const auto& [name, info] : sprites_) out.push_back(info.get());
    return out;
}

std::vector<const SpriteInfo*> World::sprites_drawn_on(std::string_view screen) const {
    std::vector<const SpriteInfo*> out;
    for (const auto& [name, info] : sprites_) {
        if (info->drawn_on(screen)) out.push_back(info.get());
    }
    return out;
}

void World::add_screen_way(std::string_view from, std::string_view to) {
    screen_ways_.emplace(std::string(from), std::string(to));
}

// Targets come in the order they were added, and a way added twice is listed twice.
std::vector<std::string> World::screens_after(std::string_view screen) const {
    std::vector<std::string> out;
    const auto [first, last] = screen_ways_.equal_range(screen);
    for (auto it = first; it != last; ++it) out.push_back(it->second);
    return out;
}

const Script* World::find_script(std::string_view name) const {
    auto it = scripts_.find(name);
    return it == scripts_.end() ? nullptr : &it->second;
}

std::vector<std::string> World::kind_names() const {
    std::vector<std::string> out;
    out.reserve(kinds_.size());
    for (const auto& k : kinds_) out.push_back(k.name);
    return out;
}

std::vector<std::string> World::planned_kind_names() const {
    return {planned_kinds_.begin(), planned_kinds_.end()};
}

std::vector<std::string> World::screen_names() const {
    std::vector<std::string> out;
    out.reserve(screens_.size());
    for (const auto& [name, screen] : screens_) out.push_back(name);
    return out;
}

const Screen* World::find_screen(std::string_view name) const {
    auto it = screens_.find(name);
    return it == screens_.end() ? nullptr : &it->second;
}

// Uses kind_index rather than checked_kind, so an unknown name is neither reported nor thrown,
// even with strict names.
std::string World::kind_sprite(std::string_view kind) const {
    const int k = kind_index(kind);
    return k < 0 ? std::string() : kinds_[static_cast<std::size_t>(k)].sprite_name;
}

void World::add_planned_kind(std::string_view name) {
    planned_kinds_.emplace(name);
}

bool World::knows_kind(std::string_view name) const {
    return kind_index(name) >= 0 || planned_kinds_.count(name) > 0;
}

int World::kind_index(std::string_view name) const {
    auto it = kind_by_name_.find(name);
    return it == kind_by_name_.end() ? -1 : it->second;
}

// With strict names this does not return, so the fallback values that callers return after it
// matter only in the lenient mode.
void World::report_unknown(const std::string& what, const CallSite& at) const {
    const std::string message = what + ", called from " + at.file_name() + ":" +
                                std::to_string(at.line()) + " (" + at.function_name() + ")";
    if (strict_names_) throw UnknownKind(message);
    std::cerr << "vimbo: " << message << "\n";
}

// A result of -1 covers both planned and unknown names; create and change look in planned_kinds_
// again to tell them apart for their own message.
int World::checked_kind(std::string_view name, const char* call, const CallSite& at) const {
    const int k = kind_index(name);
    if (k >= 0 || planned_kinds_.count(name) > 0) return k;
    report_unknown("unknown kind '" + std::string(name) + "' in " + call + "()", at);
    return -1;
}

void World::note_kind_class(std::string_view name, std::type_index cls) {
    const int k = kind_index(name);
    if (k < 0) return;
    auto [it, fresh] = kind_by_class_.emplace(cls, k);
    // A class registered under a second kind becomes ambiguous for good: kinds 3 and then 5 turn
    // the entry from 3 into -2, and a later kind 7 leaves it at -2.
    if (!fresh && it->second != k) it->second = -2;
}

int World::kind_of_class(std::type_index cls, const CallSite& at) const {
    auto it = kind_by_class_.find(cls);
    if (it != kind_by_class_.end() && it->second >= 0) return it->second;
    // An entry that exists but failed the test above holds -2, so its mere presence tells "several
    // kinds" from "no kind".
    const bool several = it != kind_by_class_.end();
    report_unknown(std::string("class ") + cls.name() +
                       (several ? " is registered as several kinds" : " is registered as no kind") +
                       " in a typed look-up",
                   at);
    return -1;
}

Entity* World::first_of_class(std::type_index cls, const CallSite& at) const {
    const int k = kind_of_class(cls, at);
    if (k < 0) return nullptr;
    // The list is sorted by id, so this finds the live entity with the lowest id.
    for (Entity* e : by_kind_[static_cast<std::size_t>(k)]) {
        if (live(e)) return e;
    }
    return nullptr;
}

std::vector<Entity*> World::all_of_class(std::type_index cls, const CallSite& at) const {
    const int k = kind_of_class(cls, at);
    if (k < 0) return {};
    return all(kinds_[static_cast<std::size_t>(k)].name, at);
}

// Only notes the request, so the current screen stays in place for now and the last valid call
// before the change wins. An unknown screen is reported but never thrown, whatever strict_names_
// says.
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
        // Set before the search, so a missing sprite is reported once per kind and not for every
        // entity made. Resolving at the first creation also lets sprites be registered after the
        // kinds that name them.
        k.sprite_resolved = true;
        if (!k.sprite_name.empty()) {
            k.sprite = find_sprite(k.sprite_name);
            if (!k.sprite) {
                std::cerr << "vimbo: kind '" << k.name << "' names unknown sprite '"
                          << k.sprite_name << "'\n";
            }
        }
    }
    // The constructor runs before the world, kind and sprite are filled in, so set-up that needs
    // them belongs in on_create.
    std::unique_ptr<Entity> e = k.make();
    e->world_ = this;
    e->kind_id_ = kind;
    e->sprite_ = k.sprite;
    return e;
}

void World::index_add(Entity* e) {
    auto& list = by_kind_[static_cast<std::size_t>(e->kind_id_)];
    // Keeps the list in id order even when the id is not the newest: adding 6 to 4, 9 gives 4, 6,
    // 9. first, all and find_at rely on this order.
    auto pos = std::upper_bound(list.begin(), list.end(), e,
                                [](const Entity* a, const Entity* b) { return a->id_ < b->id_; });
    list.insert(pos, e);
}

void World::index_remove(Entity* e) {
    auto& list = by_kind_[static_cast<std::size_t>(e->kind_id_)];
    list.erase(std::remove(list.begin(), list.end(), e), list.end());
}

Entity* World::create(std::string_view kind, double px, double py, CallSite at) {
    const int k = checked_kind(kind, "create", at);
    if (k < 0) {
        if (planned_kinds_.count(kind)) {
            std::cerr << "vimbo: cannot create '" << kind << "': it is not built yet\n";
        }
        return nullptr;
    }
    std::unique_ptr<Entity> owned = make_entity(k);
    Entity* e = owned.get();
    e->id_ = next_id_++;
    e->x = e->xprevious = px;
    e->y = e->yprevious = py;
    e->timers_.fill(-1);
    // Stored and indexed before on_create runs, so the handler can already find its own entity
    // through the queries. The raw pointer stays valid if entities_ grows, since only the owning
    // pointers move.
    entities_.push_back(std::move(owned));
    index_add(e);
    if (trace_) trace_->create(*e);
    e->on_create();
    // Measured after on_create, which may have moved the entity. The handler may also have removed
    // it, in which case the caller still gets the pointer, not null.
    if (!e->removed_) e->was_outside_ = outside_field(*e);
    return e;
}

void World::remove(Entity& e) {
    if (e.removed_) return;
    // Marked first, so that a remove() of the same entity from within on_destroy returns at once.
    // The object itself stays in entities_, and pointers to it remain usable until it is
    // reclaimed.
    e.removed_ = true;
    index_remove(&e);
    if (trace_) trace_->destroy(e);
    e.on_destroy();
}

Entity* World::change(Entity& e, std::string_view kind, CallSite at) {
    if (e.removed_) return nullptr;
    const int k = checked_kind(kind, "change", at);
    if (k < 0) {
        if (planned_kinds_.count(kind)) {
            std::cerr << "vimbo: cannot change into '" << kind << "': it is not built yet\n";
        }
        // A kind that cannot be made leaves the entity as it was and returns it; null means that
        // it was removed.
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
    // Set directly, because remove() would run on_destroy a second time and trace a destroy beside
    // the change.
    e.removed_ = true;
    graveyard_.push_back(std::move(*slot));
    *slot = std::move(fresh);
    index_add(ne);
    if (trace_) trace_->change(ne->id_, from, ne->kind());
    ne->on_create();
    return ne;
}

bool World::exists(std::string_view kind, CallSite at) const {
    return checked_kind(kind, "exists", at) >= 0 && first(kind, at) != nullptr;
}

int World::count(std::string_view kind, CallSite at) const {
    const int k = checked_kind(kind, "count", at);
    if (k < 0) return 0;
    int n = 0;
    // Suspended entities stay in by_kind_, so the size of the list alone would count too many.
    for (const Entity* e : by_kind_[static_cast<std::size_t>(k)]) n += live(e) ? 1 : 0;
    return n;
}

Entity* World::first(std::string_view kind, CallSite at) const {
    const int k = checked_kind(kind, "first", at);
    if (k < 0) return nullptr;
    for (Entity* e : by_kind_[static_cast<std::size_t>(k)]) {
        if (live(e)) return e;
    }
    return nullptr;
}

std::vector<Entity*> World::all(std::string_view kind, CallSite at) const {
    std::vector<Entity*> out;
    const int k = checked_kind(kind, "all", at);
    if (k < 0) return out;
    // Builds a separate list, so callers can create or remove entities while looping over it;
    // each() checks every entity again for that reason.
    for (Entity* e : by_kind_[static_cast<std::size_t>(k)]) {
        if (live(e)) out.push_back(e);
    }
    return out;
}

Entity* World::find_at(std::string_view kind, double px, double py, CallSite at) const {
    const int k = checked_kind(kind, "find_at", at);
    if (k < 0) return nullptr;
    // Where several entities hold the point, the lowest id wins; drawing depth plays no part.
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
    // entities_ still holds removed entities that have not been reclaimed, hence the test on each.
    for (const auto& e : entities_) n += live(e.get()) ? 1 : 0;
    return n;
}

bool World::outside_field(const Entity& e) const {
    const Box b = e.box();
    // Outside means wholly beyond an edge: a box whose right side is at 0 still counts as inside,
    // one at -1 does not.
    return b.right < 0 || b.left > kFieldWidth || b.bottom < 0 || b.top > kFieldHeight;
}

}  // namespace vimbo
