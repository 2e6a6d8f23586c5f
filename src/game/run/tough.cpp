#include "game/run/tough.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kTimeLimit = 60;  // frames for the twelve taps
constexpr double kHealth = 12;
constexpr double kAnimSpeed = 0.4;
constexpr std::string_view kBar = "game_chuck_health";
constexpr std::string_view kCracks = "spr_chuckbreak";

// Its popups stand a little further left than the plain can's.
constexpr double kOwnPopupX = 280;

// The bar above the can, filled to the taps still needed.
constexpr double kBarLeft = 160, kBarTop = 160, kBarRight = 320, kBarBottom = 200;
constexpr Color kEmpty = Color::rgb(0xFF0000), kFull = Color::rgb(0x00FF00);
constexpr double kDepthBar = kDepthChallenge - 1;  // over the can

// Cracks: none from 10 taps left, then one frame more at 9, 6 and 3.
constexpr double kFirstCracks = 9, kSecondCracks = 6, kThirdCracks = 3;
}  // namespace

int crack_frame(double health) {
    if (health <= kThirdCracks) return 2;
    if (health <= kSecondCracks) return 1;
    if (health <= kFirstCracks) return 0;
    return -1;
}

// ---------------------------------------------------------------- game_chuck
void GameChuck::on_create() {
    anim_speed = kAnimSpeed;
    depth = kDepthChallenge;
    set_timer(kTimerOut, kTimeLimit);
    create(kBar, x, y);
    current_canhealth = kHealth;
    max_canhealth = kHealth;
}

void GameChuck::on_press() {
    if (!press_counts(*this, g())) return;
    current_canhealth -= 1;
    world().sound().play("snd_hit", kEffectPriority, false);
}

void GameChuck::on_frame() {
    // Broken: the last of the twelve taps has landed.
    if (current_canhealth > 0) return;
    set_timer(kTimerOut, -1);
    create(kHit, x, y - kHitRise);
    pay(world(), kPlus1, kOwnPopupX);
    rearm_director(world());
    world().each(kBar, [](Entity& bar) { bar.remove(); });
    remove();
}

void GameChuck::on_timer(int i) {
    if (i != kTimerOut) return;
    // Still standing when the time is up: the score goes to zero and the run
    // ends; the can and its bar stay until then.
    alpha = kFailedAlpha;
    create(kZeroOver, kOwnPopupX, kPopupY);
}

// ---------------------------------------------------------------- its bar
void GameChuckHealth::on_create() {
    depth = kDepthBar;
}

void GameChuckHealth::on_draw(Canvas& c) {
    const GameChuck* can = world().first<GameChuck>();
    if (can == nullptr) return;
    const double percent = can->current_canhealth / can->max_canhealth * 100;
    draw_health_bar(c, kBarLeft, kBarTop, kBarRight, kBarBottom, percent, kEmpty, kFull, true,
                    false);
    const int crack = crack_frame(can->current_canhealth);
    if (crack < 0) return;
    if (const SpriteInfo* s = world().find_sprite(kCracks)) {
        c.sprite(*s, crack, can->x, can->y, can->xscale, can->yscale, can->angle, can->alpha);
    }
}

}  // namespace vimbo::game::run
