/*
 * Runs the basket mini-game as a loop of entities that wake each other through timers. The
 * director puts out a can, the player drags it up past the throw line, and there it is replaced by
 * a falling shot. The basket catches the shot or it drops past the miss line, and either outcome
 * sets the director's timer for the next can. Meanwhile the clock counts down and, at zero,
 * changes into the end entity, which clears the play and shows the score. The score itself lives
 * in the global record.
 */
#include "game/minigames/basket.hpp"

#include <cmath>

#include "core/number.hpp"

namespace vimbo::game::mini {

namespace {

constexpr const char* kLoop = "snd_mini_basket";
constexpr const char* kClock = "mini_basket321";
constexpr const char* kOver = "mini_basketover";
constexpr const char* kPlainCan = "mini_basketcan_1";
constexpr const char* kDoubleCan = "mini_basketcan_2";
constexpr const char* kPlainShot = "mini_basketshoot_1";
constexpr const char* kDoubleShot = "mini_basketshoot_2";
constexpr const char* kBasket = "mini_basketbasket";
constexpr const char* kArrow = "mini_basketarrow";

// Director.
constexpr int kTimerNextCan = 0;
constexpr int kFirstCanDelay = 10;
constexpr int kNextCanDelay = 5;
constexpr double kCansBeforeDouble = 4;
constexpr double kCanX = 240, kCanY = 540;
constexpr double kBasketX = 240, kBasketY = 590;
constexpr double kBasketStartSpeed = 5;
constexpr double kArrowX = 240, kArrowY = 350;

// Clock.
constexpr int kTimerSecond = 0;
// The clock takes 60 steps from 60 to 0, so a game lasts 60 * 35 = 2100 frames.
constexpr int kFramesPerClockSecond = 35;
constexpr double kStartTens = 6, kStartUnits = 0;
constexpr double kClockLeft = 160, kClockRight = 320, kClockTop = 75, kClockBottom = 175;
constexpr double kClockTextTop = 84;
constexpr Color kTimeUpRed = Color::rgb(0xB00000);

// Cans and shots.
constexpr double kLeftLimit = 35, kLeftPut = 40;
// A can at or past a limit is put 5 pixels inside it.
constexpr double kRightLimit = 435, kRightPut = 440;
constexpr double kThrowLine = 120, kShotRise = 50;
constexpr double kFloorLimit = 585, kFloorPut = 580;
// Both the shot's fall and falls_in() use this step; they must agree, or a crossing could be
// missed or counted twice.
constexpr double kShotFall = 12;
// The ring's opening reaches this far either side of the basket's middle
// (the rim is 104 wide with a stroke of 6): a can's middle passes inside it.
constexpr double kOpeningHalf = 40;
// Well below the basket's 590, so a shot has passed the catch test before it can count as a miss.
constexpr double kMissLine = 750;

// Basket.
constexpr double kTurnLeftEdge = 30, kTurnRightEdge = 450, kTurnStep = 5;
constexpr int kTimerAfterCatch = 0;
constexpr int kCatchFrames = 15;
constexpr double kPlainLookSpeed = 0.5, kDoubleLookSpeed = 0.4;
constexpr int kSlowest = 1, kFastest = 10;

// Hint arrow: one stretch every 20 frames.
constexpr int kTimerArrowStretch = 0;
constexpr int kArrowFrames = 20;
constexpr double kArrowStretch = 0.1;

// Either way the motion is purely sideways, so the basket keeps its height.
double random_side(Random& r) {
    return r.range(0, 1) == 0 ? 0 : 180;
}

// Reaches the director by its kind, so once the director has been removed this does nothing.
void next_can_in(World& w, int frames) {
    w.each(kBasketMaster, [frames](Entity& d) { d.set_timer(kTimerNextCan, frames); });
}

// The tens end at the box's middle, x 240, and the units begin there, so each digit keeps its
// place as the other changes.
void draw_clock(Canvas& c, const std::string& font, double tens, double units, bool time_up) {
    framed_box(c, kClockLeft, kClockTop, kClockRight, kClockBottom, time_up ? kTimeUpRed : kBlack,
               kBlack, kFrameGrey);
    const double mid = (kClockLeft + kClockRight) / 2;
    outlined_text(c, font, number_text(tens), mid, kClockTextTop, Align::right, kRed, kDarkRed,
                  kDigitsOutline);
    outlined_text(c, font, number_text(units), mid, kClockTextTop, Align::left, kRed, kDarkRed,
                  kDigitsOutline);
}

}  // namespace

// ---------------------------------------------------------------- director
void MiniBasketMaster::start() {
    set_timer(kTimerNextCan, kFirstCanDelay);
    basket_tricolor = kCansBeforeDouble;
    if (Entity* basket = create(kBasket, kBasketX, kBasketY)) {
        basket->set_motion(random_side(world().random()), kBasketStartSpeed);
    }
    create(kClock, 0, 0);
    create(kArrow, kArrowX, kArrowY);
}

// Counts 4, 3, 2, 1 with plain cans; at 0 the fifth can is a double one and the count starts
// again. The timer is not set again here: the next can waits until a shot is caught or missed.
void MiniBasketMaster::on_timer(int i) {
    if (i != kTimerNextCan) return;
    if (basket_tricolor == 0) {
        create(kDoubleCan, kCanX, kCanY);
        basket_tricolor = kCansBeforeDouble;
    } else {
        create(kPlainCan, kCanX, kCanY);
        basket_tricolor -= 1;
    }
}

// ---------------------------------------------------------------- clock
void MiniBasket321::on_create() {
    font_ = load_digit_font(world());
    timer_left = kStartTens;
    timer_right = kStartUnits;
    set_timer(kTimerSecond, kFramesPerClockSecond);
}

void MiniBasket321::on_timer(int i) {
    if (i != kTimerSecond) return;
    set_timer(kTimerSecond, kFramesPerClockSecond);
    // Borrows from the tens: 6 and 0 become 5 and 9.
    if (timer_right == 0) {
        timer_left -= 1;
        timer_right = 9;
    } else {
        timer_right -= 1;
    }
}

// Checked every frame, while the digits change only every 35, so the game ends before another step
// could take the tens below zero.
void MiniBasket321::on_frame() {
    if (timer_left != 0 || timer_right != 0) return;
    world().each(kBasketMaster, [](Entity& d) { d.set_timer(kTimerNextCan, -1); });
    change_to(kOver);
}

void MiniBasket321::on_draw(Canvas& c) {
    draw_clock(c, font_, timer_left, timer_right, false);
}

// ---------------------------------------------------------------- the end
void MiniBasketover::on_create() {
    world().sound().play("snd_basket_horn", kEffectPriority, false);
    for (const char* kind : {kPlainCan, kDoubleCan, kBasket}) {
        world().each(kind, [](Entity& e) { e.remove(); });
    }
    world().each(kBasketMaster, [](Entity& e) { e.remove(); });
    finish_play(Minigame::basket, kLoop);
}

void MiniBasketover::on_draw(Canvas& c) {
    // The stopped clock stays on view whatever basket_draw says; only the texts below wait for it.
    draw_clock(c, font(), 0, 0, true);
    if (basket_draw != 1) return;
    draw_game_over(c);
    draw_final_score(c, font(), g().basketscore, kGreen, kDarkGreen);
}

// ---------------------------------------------------------------- cans
void MiniBasketcan::on_create() {
    frame = look_;
    anim_speed = 0;
    mouse_on = 0;
}

// Latches the hold, so the can follows the finger in on_frame() even when a quick move leaves the
// can behind.
void MiniBasketcan::on_press() {
    mouse_on = 1;
}

void MiniBasketcan::on_release() {
    mouse_on = 0;
}

void MiniBasketcan::on_frame() {
    // A lifted finger lets go of the can wherever the finger was.
    if (!world().touch_down()) mouse_on = 0;
    if (mouse_on == 1) {
        x = world().touch_x();
        y = world().touch_y();
    }
    // The sides are limited before the throw test, so a shot starts within them too: a finger at x
    // 10 throws from x 40.
    if (x <= kLeftLimit) x = kLeftPut;
    if (x >= kRightLimit) x = kRightPut;
    // Reaching the line throws the can at once, without waiting for the finger to lift. A can at y
    // 120 becomes a shot at y 70. The first throw also takes the hint arrow away.
    if (y <= kThrowLine) {
        world().each(kArrow, [](Entity& arrow) { arrow.remove(); });
        create(shot_, x, y - kShotRise);
        remove();
        return;
    }
    if (y >= kFloorLimit) y = kFloorPut;
}

void MiniBasketshoot::on_create() {
    anim_speed = 0;
}

void MiniBasketshoot::on_frame() {
    y += kShotFall;
    if (y < kMissLine) return;
    world().sound().play("snd_basket_boo", kEffectPriority, false);
    next_can_in(world(), kNextCanDelay);
    remove();
}

// ---------------------------------------------------------------- basket
void MiniBasketbasket::on_create() {
    anim_speed = 0;
}

// Steps back and reverses, so that the next move ends inside the edge and does not turn the basket
// again. At speed 10, a basket that went from 31 to 21 is put at 26 and next reaches 36.
void MiniBasketbasket::on_frame() {
    if (x < kTurnLeftEdge) {
        x += kTurnStep;
        set_direction(direction() + 180);
    } else if (x > kTurnRightEdge) {
        x -= kTurnStep;
        set_direction(direction() + 180);
    }
}

// Adds the points to this game's score and to the lifetime total, then shows the catch for 15
// frames. The basket keeps sliding meanwhile; on_timer() ends the look and asks for the next can.
void MiniBasketbasket::catch_shot(Entity& shot, double points, const char* look,
                                  double look_speed) {
    world().sound().play("snd_basket_swish", kEffectPriority, false);
    shot.remove();
    g().basketscore += points;
    g().counter_basket += points;
    set_sprite(look);
    frame = 0;
    anim_speed = look_speed;
    set_timer(kTimerAfterCatch, kCatchFrames);
}

// True only in the frame in which the shot passes the basket's height. With the basket at 590, a
// shot going from 586 to 598 crosses; at 610 its previous place, 598, is already below. It must
// also be within 40 pixels sideways: with the basket at 240, a shot at 275 falls in and one at 285
// does not.
bool MiniBasketbasket::falls_in(const Entity& shot) const {
    const bool crossed = shot.y >= y && shot.y - kShotFall < y;
    return crossed && std::fabs(shot.x - x) <= kOpeningHalf;
}

// After every move of the frame: the shots have fallen, the basket has slid.
void MiniBasketbasket::on_frame_end() {
    world().each(kPlainShot, [this](Entity& shot) {
        if (falls_in(shot)) catch_shot(shot, 1, "spr_basketok_1", kPlainLookSpeed);
    });
    world().each(kDoubleShot, [this](Entity& shot) {
        if (falls_in(shot)) catch_shot(shot, 2, "spr_basketok_2", kDoubleLookSpeed);
    });
}

void MiniBasketbasket::on_timer(int i) {
    if (i != kTimerAfterCatch) return;
    set_sprite("spr_basketrim");
    frame = 0;
    anim_speed = 0;
    // Each catch draws a new speed and side, so the pace changes only after a success. The next
    // can comes 15 + 5 = 20 frames after the catch, against 5 after a miss.
    rim_speed = world().random().range(kSlowest, kFastest);
    set_motion(random_side(world().random()), rim_speed);
    next_can_in(world(), kNextCanDelay);
}

// ---------------------------------------------------------------- hint arrow
void MiniBasketarrow::on_create() {
    anim_speed = 0;
    set_timer(kTimerArrowStretch, kArrowFrames);
}

// Grows from 1 to about 3 over the 20 frames, until on_timer() sets it back.
void MiniBasketarrow::on_frame() {
    yscale += kArrowStretch;
}

void MiniBasketarrow::on_timer(int i) {
    if (i != kTimerArrowStretch) return;
    yscale = 1;
    set_timer(kTimerArrowStretch, kArrowFrames);
}

}  // namespace vimbo::game::mini
