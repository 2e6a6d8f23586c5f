#include "game/run/challenge.hpp"

namespace vimbo::game::run {

bool gate_open(const GlobalState& g) {
    return g.click == 1;
}

void rearm_director(World& world, int frames) {
    world.each(kDirector, [frames](Entity& director) { director.set_timer(0, frames); });
}

void succeed_by_tap(Entity& self, std::string_view popup) {
    World& world = self.world();
    world.create(kHit, self.x, self.y - kHitRise);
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
    for (std::string_view kind : kPairKinds) {
        if (kind != own_kind) world.suspend_kind(kind);
    }
}

void draw_with(const Entity& piece, Canvas& c, std::string_view sprite, double frame) {
    if (!piece.visible) return;
    if (const SpriteInfo* s = piece.world().find_sprite(sprite)) {
        c.sprite(*s, static_cast<int>(frame), piece.x, piece.y, piece.xscale, piece.yscale,
                 piece.angle, piece.alpha);
    }
}

}  // namespace vimbo::game::run
