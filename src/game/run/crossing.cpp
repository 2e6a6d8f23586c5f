#include "game/run/crossing.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kCatOdds = 4;  // one crossing in four is a cat
constexpr double kMiddle = 240;
constexpr double kRight = 0, kLeft = 180;  // directions of motion

constexpr int kCanSlowest = 16, kCanFastest = 30;
constexpr int kCatSlowest = 15, kCatFastest = 28;

// A can that got this far has left the screen on the far side.
constexpr double kCanGoneRight = 680, kCanGoneLeft = -200;
// A cat that got this far has crossed.
constexpr double kCatAcrossRight = 580, kCatAcrossLeft = -100;

// Toward the far side, at a speed drawn from the range.
void shoot_across(Entity& self, int slowest, int fastest) {
    const double speed = self.world().random().range(slowest, fastest);
    self.set_motion(self.x < kMiddle ? kRight : kLeft, speed);
}
}  // namespace

// ---------------------------------------------------------------- game_horizontal
void GameHorizontal::on_create() {
    Random& r = world().random();
    if (r.one_in(kCatOdds)) {
        change_to("game_horizoncat");
        return;
    }
    frame = r.range(0, kLastCanFrame);
    anim_speed = 0;
    depth = kDepthChallenge;
    shoot_across(*this, kCanSlowest, kCanFastest);
}

void GameHorizontal::on_frame() {
    if (x > kCanGoneRight || x < kCanGoneLeft) {
        g().counter_horizontal += 1;
        create(kGameOver, 0, 0);
        remove();
    }
}

void GameHorizontal::on_press() {
    // Any press counts while it crosses, as long as the run goes on.
    if (!press_counts(*this, g())) return;
    succeed_by_tap(*this);
}

// ---------------------------------------------------------------- game_horizoncat
void GameHorizoncat::on_create() {
    anim_speed = kCatIdleSpeed;
    depth = kDepthChallenge;
    pichi = 0;
    if (world().random().one_in(kPichiOdds)) {
        set_sprite("spr_pichi_normal");
        frame = 0;
        anim_speed = kCatIdleSpeed;
        pichi = 1;
    }
    shoot_across(*this, kCatSlowest, kCatFastest);
}

void GameHorizoncat::on_frame() {
    if (x <= kCatAcrossLeft || x >= kCatAcrossRight) succeed_by_waiting(*this);
}

void GameHorizoncat::on_press() {
    if (!press_counts(*this, g())) return;
    stop();
    set_sprite("spr_cats_angry");
    anim_speed = 0;
    frame = pichi == 1 ? kAngryPichiFrame : kAngryCatFrame;
    end_by_cat(*this, pichi);
}

}  // namespace vimbo::game::run
