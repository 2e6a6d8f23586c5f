#include "game/run/can_away.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
// The cat's timers: a single shake, then the end of the drag and of the run.
constexpr int kTimerShakeLeft = 0, kTimerShakeRight = 1, kTimerShakeBack = 2;
constexpr int kTimerTimeUp = 3, kTimerGameOver = 4;
// The can's timers.
constexpr int kTimerFaded = 0, kTimerEyes = 1;

constexpr double kCatAnimSpeed = 0.2;
constexpr double kCatScale = 1.02;
constexpr int kShakeStep = 2;  // frames between the moves of the shake
constexpr double kShake = 4;   // pixels
constexpr int kDragTime = 30;
constexpr int kLastChance = 10;  // frames from the time-up to the end of the run
constexpr double kTimeUpAlpha = 0.5;

// The gate opens only while the cat stands outside the centre band.
constexpr double kBandLeft = 210, kBandRight = 270;
constexpr double kDragLeft = 100, kDragRight = 380;

constexpr int kLastCanLook = 5;
constexpr int kEyesDelay = 3;
constexpr int kEyesOdds = 5;
constexpr int kEyesExtraTime = 5;  // the eyes' timer 1 grows by this
constexpr int kEyesTimerLeave = 1;

// The cat lies in front of the can.
constexpr double kDepthCat = kDepthChallenge - 1;

void remove_all(World& world, std::string_view kind) {
    world.each(kind, [](Entity& e) { e.remove(); });
}
bool eyes_here(const World& world) {
    return world.exists("game_cat_eyes_piju") || world.exists("game_cat_eyes_pichi");
}
}  // namespace

// ---------------------------------------------------------------- the cat
void GameCanAwayCat::on_create() {
    anim_speed = kCatAnimSpeed;
    xscale = yscale = kCatScale;
    depth = kDepthCat;
    mouse_on = 0;
    g().click = 0;
    g().click_away = 1;
    create("game_can_away", kSpawnX, kSpawnY);
    set_timer(kTimerShakeLeft, kShakeStep);
    set_timer(kTimerTimeUp, kDragTime);
}

void GameCanAwayCat::on_timer(int i) {
    switch (i) {
        case kTimerShakeLeft:
            shake_by(-kShake);
            set_timer(kTimerShakeRight, kShakeStep);
            break;
        case kTimerShakeRight:
            shake_by(2 * kShake);
            set_timer(kTimerShakeBack, kShakeStep);
            break;
        case kTimerShakeBack:
            shake_by(-kShake);
            break;
        case kTimerTimeUp:
            // It can no longer be dragged, and a drag under way ends here.
            g().click_away = 0;
            mouse_on = 0;
            alpha = kTimeUpAlpha;
            set_timer(kTimerGameOver, kLastChance);
            break;
        case kTimerGameOver:
            // The can was not tapped in time: no death counter names this.
            remove_all(world(), "game_can_away");
            remove_all(world(), "game_cat_eyes_piju");
            remove_all(world(), "game_cat_eyes_pichi");
            create(kGameOver, 0, 0);
            remove();
            break;
        default:
            break;
    }
}

void GameCanAwayCat::on_frame() {
    if (mouse_on == 1) x = world().touch_x();
    // Off the centre band while it may be dragged, the cat opens the gate;
    // once open, the gate stays open to the can's limit, wherever the cat lies.
    if ((x < kBandLeft || x > kBandRight) && g().click_away == 1) g().click = 1;
    if (x <= kDragLeft) {
        x = kDragLeft;
        mouse_on = 0;
    }
    if (x >= kDragRight) {
        x = kDragRight;
        mouse_on = 0;
    }
}

void GameCanAwayCat::on_press() {
    if (g().click_away == 1) mouse_on = 1;
}

void GameCanAwayCat::on_release() {
    if (g().click_away == 1) mouse_on = 0;
}

// ---------------------------------------------------------------- the can
void GameCanAway::on_create() {
    frame = world().random().range(0, kLastCanLook);
    anim_speed = 0;
    depth = kDepthChallenge;
    set_timer(kTimerFaded, kDragTime);
    set_timer(kTimerEyes, kEyesDelay);
}

void GameCanAway::on_timer(int i) {
    if (i == kTimerEyes && world().random().one_in(kEyesOdds)) {
        change_to("game_cat_eyes_away");
    } else if (i == kTimerFaded) {
        alpha = kTimeUpAlpha;
    }
}

void GameCanAway::on_press() {
    if (!gate_open(g())) return;
    remove_all(world(), "game_can_away_cat");
    succeed_by_tap(*this);
}

// ---------------------------------------------------------------- the eyes
void GameCatEyesAway::on_create() {
    visible = false;  // the eyes draw their own can
    g().click = 0;
    const bool pichi = world().random().one_in(kPichiOdds);
    Entity* eyes = create(pichi ? "game_cat_eyes_pichi" : "game_cat_eyes_piju", kSpawnX, kSpawnY);
    if (eyes) eyes->add_timer(kEyesTimerLeave, kEyesExtraTime);
}

void GameCatEyesAway::on_frame() {
    if (eyes_here(world())) return;
    // The eyes left untouched, or were pressed and glare: either way the cat
    // goes and the gate opens.
    remove_all(world(), "game_can_away_cat");
    reopen_gate(world(), g());
    remove();
}

}  // namespace vimbo::game::run
