/*
 * Runs the main menu and the lock messages that other screens share. MenuCanStart creates the exit
 * question, the name and the credits button at once, grows from nothing, and at full size creates
 * the other buttons, plus a hint for newcomers. The buttons act on release by changing the screen,
 * and most first check that no locked_messages entity exists. That entity is the shared state:
 * show_message creates it, and it removes itself after a time or a tap. The player's records in
 * g() decide which pictures, buttons and locks appear.
 */
#include "game/shell/menu.hpp"

#include <numbers>

#include "core/maths.hpp"
#include "core/number.hpp"

namespace vimbo::game {

namespace {

constexpr double kGoldenCanRecord = 10;
constexpr double kMiniGamesRecord = 5;
constexpr double kCreditsRecord = 50;
constexpr int kSwitchAfterFrames = 15;
constexpr int kCreditsOpenFrames = 1800;
constexpr double kGrowStep = 0.05;
constexpr double kButtonSpeed = 0.25;
constexpr double kCreditsOpenSpeed = 0.4;
// Lock frames of the credits: the points missing, or only the minute.
constexpr int kCreditsPointsLock = 0;
constexpr int kCreditsMinuteLock = 8;

constexpr double kExitX = 240, kExitY = 400;
constexpr double kSwitchX = 48, kSwitchY = 752;
constexpr double kCreditsX = 240, kCreditsY = 750;

constexpr int kLockShowFrames = 90;
constexpr int kLockFadeFrames = 5;
constexpr double kLockDim = 0.75;
constexpr double kLockDepth = -500;  // over every screen, under the exit question

constexpr double kNameX = 240, kNameY = 25;

// The newcomer's hint: the glow around the tutorial button, and the line in
// a box of its own under the name, clear of the way to the sheet.
constexpr double kCourse1Passed = 1;
constexpr double kNewcomerRuns = 3;
constexpr int kPulseFrames = 60;  // one slow breath a second
constexpr double kGlowLow = 0.25, kGlowHigh = 0.9;
constexpr double kGlowGap = 3;  // from the button's edge to the first ring, and between rings
constexpr int kGlowRings = 3;
constexpr Color kGlow = Color::rgb(0xFFD23F);
constexpr double kHintLeft = 24, kHintRight = 384, kHintTop = 84, kHintBottom = 118;
constexpr double kHintScale = 0.72;
constexpr double kHintAlpha = 0.7;
constexpr double kHintTextDown = 6;

}  // namespace

// Counts a message as present until it is removed, including its last frames when its picture is
// already hidden.
bool no_lock_message(const World& w) {
    return !w.exists("locked_messages");
}

// Narrower than no_lock_message: true only when the touch point lies on the message, not whenever
// one is up.
bool touch_on_lock_message(const World& w) {
    return w.find_at("locked_messages", w.touch_x(), w.touch_y()) != nullptr;
}

void show_lock(Entity& from, int lock_frame) {
    show_message(from, "spr_locked_messages", lock_frame);
}

// One message at a time: a call made while another is up does nothing. The sprite and frame are
// set after create, replacing the kind's default picture, and are skipped if create gives null.
void show_message(Entity& from, std::string_view sprite, int frame) {
    if (!no_lock_message(from.world())) return;
    if (Entity* message = from.create("locked_messages", kLockX, kLockY)) {
        message->set_sprite(sprite);
        message->frame = frame;
    }
}

// ---------------------------------------------------------------- central can
void MenuCanStart::on_create() {
    anim_speed = 0;
    frame = reached(g().hiscore, kGoldenCanRecord) ? 1 : 0;
    xscale = yscale = 0;
    appear_buttons = 0;
    set_timer(0, kSwitchAfterFrames);
    // The check prevents a second exit question at the same point; the timer below does the same
    // for the music switch.
    if (!world().find_at("exit_game", kExitX, kExitY)) create("exit_game", kExitX, kExitY);
    create("draw_name", 0, 0);
    create("menu_button_credits", kCreditsX, kCreditsY);
}

void MenuCanStart::on_timer(int i) {
    if (i != 0) return;
    if (!world().find_at("music_onoff", kSwitchX, kSwitchY)) {
        create("music_onoff", kSwitchX, kSwitchY);
    }
}

void MenuCanStart::on_frame() {
    // At 0.05 a frame the can takes about 20 frames to reach full size, and then this block stops
    // running.
    if (!reached(xscale, 1) && !reached(yscale, 1)) {
        xscale += kGrowStep;
        yscale += kGrowStep;
    }
    // The size test stays true for as long as the menu lasts, so appear_buttons is what keeps a
    // new set of buttons from being created every frame.
    if (appear_buttons == 0 && reached(xscale, 1) && reached(yscale, 1)) {
        create("menu_button_start", x, y);
        create("menu_button_tuto", x, y);
        create("menu_button_music", x, y);
        create("menu_button_score", x, y);
        create("menu_button_stats", x, y);
        if (reached(g().hiscore, kMiniGamesRecord)) create("menu_button_mini", x, y);
        if (newcomer(g())) create("menu_tuto_hint", 0, 0);
        appear_buttons = 1;
    }
}

// ---------------------------------------------------------------- newcomer
bool newcomer(const GlobalState& g) {
    // Both conditions must hold: with the course not passed, two games played still give true and
    // three give false. Passing the course ends it at once.
    return !reached(g.tuto_a, kCourse1Passed) && g.totalgames < kNewcomerRuns;
}

void MenuTutoHint::on_create() {
    anim_speed = 0;
    age_ = 0;
}

void MenuTutoHint::on_frame() {
    age_ = (age_ + 1) % kPulseFrames;
}

void MenuTutoHint::on_draw(Canvas& c) {
    if (const Entity* button = world().first("menu_button_tuto")) {
        const double phase = 2 * std::numbers::pi * age_ / kPulseFrames;
        // Turns the cosine into a swing between the two glow limits: age 0 gives 0.25, age 15
        // gives 0.575 and age 30 gives 0.9, then it falls back. Since age_ wraps at 60, a full
        // turn, the glow doesn't jump.
        const double glow = kGlowLow + (kGlowHigh - kGlowLow) * (1 - maths::cos(phase)) / 2;
        const Box b = button->box();
        // The rings lie 3, 6 and 9 pixels outside the button's box and fade outward: at the peak
        // their alphas are 0.9, 0.45 and 0.3.
        for (int ring = 1; ring <= kGlowRings; ++ring) {
            const double d = kGlowGap * ring;
            c.rect(b.left - d, b.top - d, b.right + d, b.bottom + d, kGlow, glow / ring, true);
        }
    }
    c.rect(kHintLeft, kHintTop, kHintRight, kHintBottom, kBlack, kHintAlpha, false);
    c.rect(kHintLeft, kHintTop, kHintRight, kHintBottom, kGlow, 1, true);
    c.text("fnt_ui", kLine, (kHintLeft + kHintRight) / 2, kHintTop + kHintTextDown, Align::center,
           kGlow, 1, kHintScale);
}

// ---------------------------------------------------------------- buttons
void MenuNavButton::on_create() {
    anim_speed = kButtonSpeed;
}

void MenuNavButton::on_release() {
    if (no_lock_message(world())) world().goto_screen(target_);
}

void MenuButtonCredits::on_create() {
    anim_speed = 0;
    // The wait starts anew with each button created, so a high enough score alone doesn't open the
    // credits; below that score no timer runs and the button stays locked.
    if (reached(g().hiscore, kCreditsRecord)) set_timer(0, kCreditsOpenFrames);
}

void MenuButtonCredits::on_timer(int i) {
    if (i != 0) return;
    // This swap is the unlocking itself, because on_release compares the sprite's name. Renaming
    // the sprite means changing both places.
    set_sprite("spr_credits_button");
    frame = 0;
    anim_speed = kCreditsOpenSpeed;
}

void MenuButtonCredits::on_release() {
    if (touch_on_lock_message(world())) return;
    if (sprite_name() == "spr_credits_button") {
        world().goto_screen("rm_credits");
    } else {
        // Reached only while locked, so a sufficient score here means that just the wait is left,
        // and the message says so instead of asking for points.
        const bool points_won = reached(g().hiscore, kCreditsRecord);
        show_lock(*this, points_won ? kCreditsMinuteLock : kCreditsPointsLock);
    }
}

void MenuClues::on_create() {
    anim_speed = 0;
}

void MenuClues::on_key_held(Key k) {
    if (k == Key::m) world().goto_screen("rm_clues");
}

void MenuClues::on_release() {
    if (no_lock_message(world())) world().goto_screen("rm_clues");
}

void MenuBackgroundButton::on_draw(Canvas& c) {
    c.text("fnt_ui", number_text(g().background_change), x, y, Align::center, kWhite, 1, 1);
}

// ---------------------------------------------------------------- shared pieces
void BackRoom::on_release() {
    if (no_lock_message(world())) world().goto_screen("rm_menu");
}

void DrawName::on_draw(Canvas& c) {
    c.text("fnt_drawname", g().playername, kNameX, kNameY, Align::center, kWhite, 1, 1);
}

void LockedMessages::on_create() {
    depth = kLockDepth;
    anim_speed = 0;
    hide = 0;
    set_timer(0, kLockShowFrames);
}

// Reached from timer 0 after 90 frames or earlier by a tap. The message then stays 5 more frames
// unseen, during which no_lock_message is still false, so buttons that ask it remain shut just
// after the closing tap.
void LockedMessages::start_hiding() {
    hide = 1;
    set_timer(1, kLockFadeFrames);
}

void LockedMessages::on_timer(int i) {
    if (i == 0) start_hiding();
    if (i == 1) remove();
}

void LockedMessages::on_release() {
    start_hiding();
}

void LockedMessages::on_frame() {
    if (hide == 1) alpha = 0;
}

void LockedMessages::on_draw(Canvas& c) {
    // The dimming has its own alpha, so it stays until the entity is removed, even after hide has
    // set the message's alpha to 0.
    c.rect(0, 0, kFieldWidth, kFieldHeight, kBlack, kLockDim, false);
    draw_self(c);
}

}  // namespace vimbo::game
