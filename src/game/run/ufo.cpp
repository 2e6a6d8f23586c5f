#include "game/run/ufo.hpp"

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr double kHealth = 8;
constexpr double kOwnPopupX = 280;
constexpr double kHitDrop = 20;  // its splash shows just above it
constexpr int kMusicFadeMs = 500;

constexpr std::string_view kBar = "game_ovni_wall";
constexpr std::string_view kSideWall = "solid_wall";
constexpr std::string_view kHealthBar = "game_ovni_health";
constexpr std::string_view kGlow = "spr_can_ovniglow";

// The fence: two bars across the field and, so that it cannot slip out
// through a side, a wall just inside each side edge (a wall is 1000 px
// square, from its top-left corner).
constexpr double kTopBarY = 150, kBottomBarY = 750;
constexpr double kLeftWallX = -980, kRightWallX = 460, kWallsY = -100;

// The flight. It comes in from the top at 6 px a frame and hovers 300 px
// lower, then dashes about twice for 60 frames, each dash changing its
// heading halfway, and at last rises away off the top.
constexpr double kDescent = 6, kRise = -10;
constexpr double kFirstDash = 20, kSecondDash = 25;
constexpr int kMomentDescend = 0, kMomentHover = 50;
constexpr int kMomentFirstDash = 70, kMomentFirstTurn = 100, kMomentFirstStop = 130;
constexpr int kMomentSecondDash = 160, kMomentSecondTurn = 190, kMomentSecondStop = 220;
constexpr int kMomentLeave = 240;
constexpr int kLastDirection = 360;

// Its health bar, over the field's upper part.
constexpr double kBarLeft = 160, kBarTop = 180, kBarRight = 320, kBarBottom = 200;
constexpr Color kEmpty = Color::rgb(0xFF0000), kFull = Color::rgb(0x00FF00);

GameOvni& ovni(Entity& e) {
    return static_cast<GameOvni&>(e);
}

void random_heading(Entity& e, double speed) {
    e.set_motion(e.world().random().range(0, kLastDirection), speed);
}

void remove_fence(World& world) {
    world.each(kBar, [](Entity& bar) { bar.remove(); });
    world.each(kSideWall, [](Entity& wall) { wall.remove(); });
}

void fade_music(World& world, const GlobalState& g, double volume) {
    if (!g.current_song.empty()) world.sound().fade(g.current_song, volume, kMusicFadeMs);
}
}  // namespace

Script ovni_script() {
    Script s;
    s.moments.push_back({kMomentDescend, [](Entity& e) { e.vspeed = kDescent; }});
    s.moments.push_back({kMomentHover, [](Entity& e) {
                             e.vspeed = 0;
                             e.create(kBar, 0, kTopBarY);
                             e.create(kBar, 0, kBottomBarY);
                             e.create(kSideWall, kLeftWallX, kWallsY);
                             e.create(kSideWall, kRightWallX, kWallsY);
                         }});
    s.moments.push_back({kMomentFirstDash, [](Entity& e) {
                             ovni(e).shield = 0;
                             random_heading(e, kFirstDash);
                         }});
    s.moments.push_back({kMomentFirstTurn, [](Entity& e) { random_heading(e, kFirstDash); }});
    s.moments.push_back({kMomentFirstStop, [](Entity& e) {
                             e.stop();
                             ovni(e).shield = 1;
                         }});
    s.moments.push_back({kMomentSecondDash, [](Entity& e) {
                             ovni(e).shield = 0;
                             random_heading(e, kSecondDash);
                         }});
    s.moments.push_back({kMomentSecondTurn, [](Entity& e) { random_heading(e, kSecondDash); }});
    s.moments.push_back({kMomentSecondStop, [](Entity& e) {
                             e.stop();
                             ovni(e).shield = 1;
                             remove_fence(e.world());
                         }});
    s.moments.push_back({kMomentLeave, [](Entity& e) { e.vspeed = kRise; }});
    return s;
}

// ---------------------------------------------------------------- game_ovni
void GameOvni::on_create() {
    fade_music(world(), g(), 0);
    depth = kDepthChallenge;
    shield = 1;
    current_ovnihealth = kHealth;
    max_ovnihealth = kHealth;
    create(kHealthBar, 0, 0);
    touches(kBar);
    touches(kSideWall);
    start_script("tml_ovni");
}

void GameOvni::on_press() {
    // It takes hits whatever the press gate says, but only while the run
    // goes on and its shield is down.
    if (!run_goes_on(world()) || shield != 0 || current_ovnihealth <= 0) return;
    current_ovnihealth -= 1;
    world().sound().play("snd_hit", kEffectPriority, false);
}

void GameOvni::on_frame() {
    if (current_ovnihealth > 0) return;
    create(kHit, x, y - kHitDrop);
    pay(world(), kPlus1, kOwnPopupX);
    rearm_director(world());
    fade_music(world(), g(), 1);
    remove_fence(world());
    world().each(kHealthBar, [](Entity& bar) { bar.remove(); });
    remove();
}

void GameOvni::on_touch(Entity&) {
    // Turn back once: to where it stood before this frame's step, so that it
    // is off the bar and the same bounce cannot come again next frame.
    if (last_bounce_ == world().frame()) return;
    last_bounce_ = world().frame();
    x = xprevious;
    y = yprevious;
    set_direction(direction() + 180);
}

void GameOvni::on_leave_field() {
    fade_music(world(), g(), 1);
    remove_fence(world());
    create(kZeroOver, kOwnPopupX, kPopupY);
    world().each(kHealthBar, [](Entity& bar) { bar.remove(); });
    remove();
}

void GameOvni::on_draw(Canvas& c) {
    draw_self(c);
    if (shield == 1) draw_with(*this, c, kGlow, frame);
}

// ---------------------------------------------------------------- the bars
void GameOvniHealth::on_create() {
    depth = kDepthChallenge - 1;
}

void GameOvniHealth::on_draw(Canvas& c) {
    const GameOvni* ufo = world().first<GameOvni>();
    if (ufo == nullptr) return;
    const double percent = ufo->current_ovnihealth / ufo->max_ovnihealth * 100;
    draw_health_bar(c, kBarLeft, kBarTop, kBarRight, kBarBottom, percent, kEmpty, kFull, true,
                    false);
}

void GameOvniWall::on_create() {
    xscale = kFieldWidth;  // its one-pixel picture stretched across the field
    yscale = 1;
    depth = kDepthChallenge + 1;
}

}  // namespace vimbo::game::run
