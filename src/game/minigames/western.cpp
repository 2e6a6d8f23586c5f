/*
 * Runs the can round from its first can to its result, and draws the stopwatches. The director's
 * timer creates the can; a tap kicks it upward and scores a point, barriers turn it back, and
 * landing changes it to the lying can, whose own timer creates the end. The end removes the
 * director and draws the score. The two can kinds share their look through the game state. The
 * stopwatch counts seconds on a timer and tenths by frame, and neither carries into the other.
 */
#include "game/minigames/western.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/maths.hpp"
#include "core/number.hpp"

namespace vimbo::game::mini {

namespace {

constexpr const char* kLoop = "snd_mini_western";
constexpr const char* kCan = "mini_can_western";
constexpr const char* kFallenCan = "mini_can_over";
constexpr const char* kOver = "mini_westernover";
constexpr const char* kWall = "solid_wall";
constexpr const char* kFloor = "mini_western_floor";

constexpr int kTimerCan = 0;
constexpr int kCanDelay = 30;
constexpr double kCanX = 240, kCanY = 540;

constexpr int kLooks = 6;
constexpr double kGravity = 1.8;
constexpr double kTurnPerFrame = 36;
// The aim point lies above the top edge, somewhere across the 480-wide field, so a kick from
// inside the field heads upward.
constexpr int kTargetLeft = 20, kTargetRight = 450;
constexpr double kTargetY = -100;
constexpr int kSlowestKick = 25, kFastestKick = 35;
// Where a can lies once down; one below it has landed, whatever it touched.
constexpr double kGroundY = 730;

constexpr int kTimerEnd = 0;
constexpr int kLieFrames = 20;

// Stopwatch.
constexpr int kTimerSecond = 0;
constexpr int kFramesPerSecond = 30;
constexpr int kTenthsCycle = 30;        // frames from 0 until the counter shows 9.9
// Held in hundredths so that the digit comes from whole-number arithmetic, without a rounding
// error that builds up.
constexpr int kTenthsPerFrame100 = 33;  // the counter grows 0.33 a frame
constexpr double kBoxLeft = 10, kBoxTop = 80, kBoxRight = 470, kBoxBottom = 170;
constexpr double kReadingTop = 95;
constexpr double kReadingScale = 0.7;
constexpr double kMinutesX = 130, kColon1X = 165, kTensX = 245, kUnitsX = 315, kColon2X = 350,
                 kTenthsX = 430;

constexpr double kDegToRad = std::numbers::pi / 180.0;

}  // namespace

// ---------------------------------------------------------------- director
void MiniWesternMaster::start() {
    set_timer(kTimerCan, kCanDelay);
}

void MiniWesternMaster::on_timer(int i) {
    if (i == kTimerCan) create(kCan, kCanX, kCanY);
}

// ---------------------------------------------------------------- the can
void MiniCanWestern::on_create() {
    // The look is kept in the game state because the fallen can is another kind and must show the
    // same one.
    g().image_index_western = world().random().range(0, kLooks - 1);
    frame = g().image_index_western;
    // The frames are six different looks, not an animation, so the can must stay on the chosen
    // one.
    anim_speed = 0;
    gravity_on = 0;
    touches(kWall);
    touches(kFloor);
}

void MiniCanWestern::on_press() {
    world().sound().play("snd_hit", kEffectPriority, false);
    gravity_on = 1;
    const double target_x = world().random().range(kTargetLeft, kTargetRight);
    const double kick = world().random().range(kSlowestKick, kFastestKick);
    // y grows downward while angles grow counterclockwise, so the vertical difference is taken as
    // can minus target. From (240, 540) towards x = 450 this is atan2(640, 210), about 72 degrees,
    // up and to the right; towards x = 20 it is about 109, up and to the left.
    const double toward = maths::atan2(y - kTargetY, target_x - x) / kDegToRad;
    set_motion(toward, kick);
    g().westernscore += 1;
    g().counter_western += 1;
}

void MiniCanWestern::on_frame() {
    // Until the first tap the can hangs where it was created, without weight or spin.
    if (gravity_on != 1) return;
    gravity = kGravity;
    // 270 degrees is straight down. At 1.8 a frame, a straight upward kick of 25 is spent after
    // about 14 frames, one of 35 after about 19.
    gravity_direction = 270;
    angle += kTurnPerFrame;
}

// Bounces off a barrier: the side it came through is found by the least
// overlap, the can is put back outside it and the speed across it turns
// away from it. Works however deep a fast or turning can got in.
void MiniCanWestern::reflect_off(const Entity& wall) {
    const Box w = wall.box();
    const Box me = box();
    // Each value is how far the can would have to move to leave by that side. With the can's right
    // edge at 460 and the wall's left edge at 450, out_left is 10.
    const double out_left = me.right - w.left;
    const double out_right = w.right - me.left;
    const double out_up = me.bottom - w.top;
    const double out_down = w.bottom - me.top;
    // A tie between the axes counts as a sideways hit.
    if (std::min(out_left, out_right) <= std::min(out_up, out_down)) {
        if (out_left < out_right) {
            x -= out_left;
            // The sign is forced rather than flipped: if the can touches the wall again while
            // already moving away, it keeps its direction instead of being sent back in.
            hspeed = -std::fabs(hspeed);
        } else {
            x += out_right;
            hspeed = std::fabs(hspeed);
        }
    } else if (out_up < out_down) {
        y -= out_up;
        vspeed = -std::fabs(vspeed);
    } else {
        y += out_down;
        vspeed = std::fabs(vspeed);
    }
}

void MiniCanWestern::land() {
    // Cleared first, so that the check in on_frame_end cannot land the same can a second time.
    gravity_on = 0;
    gravity = 0;
    stop();
    // A fast can may be well past the line when it is caught; all cans are put at the same height
    // before the change of kind.
    y = kGroundY;
    change_to(kFallenCan);
}

void MiniCanWestern::on_touch(Entity& other) {
    if (other.is(kWall)) {
        reflect_off(other);
    } else if (other.is(kFloor)) {
        land();
    }
}

void MiniCanWestern::on_frame_end() {
    // Catches a can that passed the ground line without touching the floor shape. At exactly 730
    // it has not yet landed by this check.
    if (gravity_on == 1 && y > kGroundY) land();
}

void MiniCanOver::on_create() {
    frame = g().image_index_western;
    anim_speed = 0;
    // Lies on one side or the other with equal chance.
    angle = world().random().range(0, 1) == 0 ? 90 : 270;
    set_timer(kTimerEnd, kLieFrames);
}

void MiniCanOver::on_timer(int i) {
    if (i == kTimerEnd) create(kOver, 0, 0);
}

// ---------------------------------------------------------------- the end
void MiniWesternover::on_create() {
    // A game counts as being played while its director is awake, so the director goes before the
    // shared ending starts.
    world().each(kWesternMaster, [](Entity& e) { e.remove(); });
    finish_play(Minigame::western, kLoop);
}

void MiniWesternover::on_draw(Canvas& c) {
    // At 0, before the result is due, neither branch draws. A new record gets the green score
    // alone, without the "GAME OVER" band.
    if (western_draw == 1) {
        draw_game_over(c);
        draw_final_score(c, font(), g().westernscore, kRed, kDarkRed);
    } else if (western_draw == 2) {
        draw_final_score(c, font(), g().westernscore, kGreen, kDarkGreen);
    }
}

// ---------------------------------------------------------------- stopwatches
int MiniWesternTimer::tenths_digit() const {
    // Whole-number division drops the rest: 3 frames give 99 / 100 = 0, 4 give 132 / 100 = 1, and
    // the last count, 30, gives 990 / 100 = 9, so it stays one digit.
    return tenths_frames_ * kTenthsPerFrame100 / 100;
}

std::string MiniWesternTimer::reading() const {
    return number_text(western_minutes) + ":" + number_text(western_seconds_a) +
           number_text(western_seconds_b) + ":" + std::to_string(tenths_digit());
}

void MiniWesternTimer::on_create() {
    // The seconds timer is not armed here; a derived kind that wants a running clock arms it after
    // this, as Object202 does.
    font_ = load_digit_font(world());
    western_minutes = western_seconds_a = western_seconds_b = 0;
    western_decimals = 0;
    tenths_frames_ = 0;
    chrono = 0;
}

void MiniWesternTimer::on_timer(int i) {
    if (i != kTimerSecond) return;
    // Armed again at each firing to keep the seconds coming.
    set_timer(kTimerSecond, kFramesPerSecond);
    western_seconds_b += 1;
    // The carries go from units to tens to minutes, in that order, so one firing can pass through
    // both: 0:59 becomes units 10, then tens 6, then 1:00. Minutes have no upper limit.
    if (western_seconds_b > 9) {
        western_seconds_b = 0;
        western_seconds_a += 1;
    }
    if (western_seconds_a > 5) {
        western_seconds_a = 0;
        western_minutes += 1;
    }
}

void MiniWesternTimer::on_frame() {
    if (!tenths_running()) return;
    // The count takes the values 0 to 30 and then restarts, without touching the seconds.
    tenths_frames_ = tenths_frames_ == kTenthsCycle ? 0 : tenths_frames_ + 1;
    western_decimals = tenths_frames_ * kTenthsPerFrame100 / 100.0;
}

void MiniWesternTimer::draw_box(Canvas& c) const {
    framed_box(c, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kBlack, kBlack, kFrameGrey);
}

void MiniWesternTimer::draw_reading(Canvas& c) const {
    // Each piece ends at its own fixed x, so a narrow digit does not shift its neighbours.
    auto piece = [&](const std::string& s, double right) {
        outlined_text(c, font_, s, right, kReadingTop, Align::right, kRed, kDarkRed, kDigitsOutline,
                      kReadingScale);
    };
    piece(number_text(western_minutes), kMinutesX);
    piece(":", kColon1X);
    piece(number_text(western_seconds_a), kTensX);
    piece(number_text(western_seconds_b), kUnitsX);
    piece(":", kColon2X);
    piece(std::to_string(tenths_digit()), kTenthsX);
}

void MiniWesternTimer::on_draw(Canvas& c) {
    draw_box(c);
    draw_reading(c);
}

void Object202::on_create() {
    // The base must run first: it loads the font and zeroes the digits that the timer then
    // advances.
    MiniWesternTimer::on_create();
    set_timer(kTimerSecond, kFramesPerSecond);
}

void Object202::on_key_pressed(Key k) {
    // Here chrono 1 means a captured time is on show, while in the base class it lets the tenths
    // run. A second Space is ignored until Enter, so the first capture stays. The clock goes on
    // counting underneath, and Enter returns to the current time, not the captured one.
    if (k == Key::space && chrono == 0) {
        g().chronowestern = reading();
        chrono = 1;
    } else if (k == Key::enter && chrono == 1) {
        chrono = 0;
    }
}

void Object202::on_draw(Canvas& c) {
    draw_box(c);
    if (chrono == 0) {
        draw_reading(c);
    } else {
        outlined_text(c, font(), g().chronowestern, kTenthsX, kReadingTop, Align::right, kRed,
                      kDarkRed, kDigitsOutline, kReadingScale);
    }
}

}  // namespace vimbo::game::mini
