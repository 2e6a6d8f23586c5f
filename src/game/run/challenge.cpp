/*
 * Holds the shared endings of the run's challenges and the checks that guard them. Success re-arms
 * timer 0 of the director and removes the piece; failure raises a death counter and creates the
 * game over or the zero popup, leaving the piece in place. The director's existence is the one
 * sign that a run goes on.
 */
#include "game/run/challenge.hpp"

#include "game/game.hpp"

namespace vimbo::game::run {

bool gate_open(const GlobalState& g) {
    return g.click == 1;
}

void rearm_director(World& world, int frames) {
    world.each(kDirector, [frames](Entity& director) { director.set_timer(0, frames); });
}

void succeed_by_tap(Entity& self, std::string_view popup) {
    // A challenge at y 540 shows its hit effect at 480.
    succeed_by_tap(self, self.x, self.y - kHitRise, popup);
}

// The hit effect and popup are created even with no director left, so a piece that may outlast the
// run checks run_goes_on first, as GameCamoYes does.
void succeed_by_tap(Entity& self, double hit_x, double hit_y, std::string_view popup) {
    World& world = self.world();
    world.create(kHit, hit_x, hit_y);
    world.create(popup, kPopupX, kPopupY);
    rearm_director(world);
    self.remove();
}

void succeed_by_waiting(Entity& self) {
    rearm_director(self.world());
    self.remove();
}

void fail_run(Entity& self, double& death_counter, RunEnd how) {
    death_counter += 1;
    if (how == RunEnd::through_zero) {
        self.world().create(kZeroOver, kPopupX, kPopupY);
    } else {
        self.world().create(kGameOver, 0, 0);
    }
}

void freeze_the_pair(World& world, std::string_view own_kind) {
    // A pressed game_cat suspends the nine other kinds; a second game_cat keeps running.
    for (std::string_view kind : kPairKinds) {
        if (kind != own_kind) world.suspend_kind(kind);
    }
}

void draw_with(const Entity& piece, Canvas& c, std::string_view sprite, double frame) {
    if (!piece.visible) return;
    if (const SpriteInfo* s = piece.world().find_sprite(sprite)) {
        // The cast drops any fraction, so 2.9 draws frame 2.
        c.sprite(*s, static_cast<int>(frame), piece.x, piece.y, piece.xscale, piece.yscale,
                 piece.angle, piece.alpha);
    }
}

}  // namespace vimbo::game::run

namespace vimbo::game::run {

bool run_goes_on(const World& world) {
    return world.exists(kDirector);
}

bool press_counts(const Entity& self, const GlobalState& g) {
    return gate_open(g) && run_goes_on(self.world());
}

void reopen_gate(const World& world, GlobalState& g) {
    if (run_goes_on(world)) g.click = 1;
}

void pay(World& world, std::string_view popup, double x, double y) {
    if (run_goes_on(world)) world.create(popup, x, y);
}

void end_by_cat(Entity& self, double pichi, double popup_x) {
    World& world = self.world();
    GlobalState& g = world.context_as<Game>().g;
    world.sound().play("snd_cat_angry", kEffectPriority, false);
    g.counter_cat += 1;
    if (pichi == 1) {
        world.create(kZeroOver, popup_x, kPopupY);
    } else {
        world.create(kGameOver, 0, 0);
    }
    // Unlike fail_run, this path closes the gate itself, so a further gated press cannot count
    // another death.
    g.click = 0;
}

}  // namespace vimbo::game::run
