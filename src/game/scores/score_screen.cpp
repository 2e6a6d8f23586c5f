/*
 * Builds the score screen out of one master and the parts it creates. The master compares the last
 * run's score with the record and puts up either the new-record banner or the displays at once.
 * The banner suspends both buttons and saves the record; a tap, once the master's lock has opened,
 * sets a timer on the master and removes the banner, and that timer resumes the buttons and
 * creates the displays. The displays read their numbers from the global state at each draw. Both
 * buttons leave through one function that settles the sound before changing screen.
 */
#include "game/scores/score_screen.hpp"

#include "core/number.hpp"
#include "game/scores/cause_card.hpp"
#include "game/scores/connectivity.hpp"
#include "game/shell/saved_data.hpp"

namespace vimbo::game {

namespace {

// Master.
constexpr int kBannerLockTimer = 1;
constexpr int kBannerLockFrames = 60;
constexpr int kDisplayTimer = 0;
constexpr int kDisplayDelayFrames = 10;

// Banner.
constexpr double kBannerX = 240, kBannerY = 350;
constexpr double kBannerXScale = 1.25, kBannerYScale = 1.5;
constexpr double kScreenAnimSpeed = 0.2;
constexpr int kNewRecordPriority = 20;
// The record's number on the banner, under its ribbon, and the way on below it.
constexpr double kBannerRecordY = 438;
constexpr double kBannerRecordHalfWidth = 70;
constexpr double kBannerHintY = 514;
constexpr const char* kBannerHint = "TOCA PARA SEGUIR";
constexpr const char* kHintFont = "fnt_ui";
constexpr Color kHintColor = Color::rgb(0xFFD23F);

// Normal display.
constexpr double kNameX = 0, kNameY = 0;
constexpr double kHighscoreX = 240, kHighscoreY = 200;
constexpr double kNewscoreX = 240, kNewscoreY = 420;
constexpr double kEntryX = 240, kEntryY = 600;
// The value heights are screen positions, not offsets from the pictures: 295 is 95 below the
// record's picture, while 470 is 50 below the last score's.
constexpr double kHighscoreValueY = 295;
constexpr double kNewscoreValueY = 470;

// Framed displays: the box holds the picture and the value with the same
// margin all round.
constexpr double kBoxHalfWidth = 110;
constexpr double kBoxMargin = 12;
constexpr double kValueHeight = 42;  // one line of the score-screen font
constexpr double kInnerFrameInset = 5;
constexpr Color kBoxFill = Color::rgb(0x1B2340);
constexpr Color kOuterFrame = Color::rgb(0xFFFFFF);
constexpr Color kInnerFrame = Color::rgb(0xF2C14E);
constexpr double kBoxAlpha = 0.85;
constexpr Color kValueColor = Color::rgb(0xFFFFFF);
constexpr const char* kScoreFont = "fnt_score";

}  // namespace

// ---------------------------------------------------------------- master
void ScoreMaster::on_create() {
    // Comes before the displays, because the score entry reads the offline flag before it posts
    // the record and waits for a lookup still under way.
    scores::update_offline_flag(*this, g(), game().scoreboard);
    score_banner = 0;
    set_timer(kBannerLockTimer, kBannerLockFrames);
    // Strictly greater: with a record of 50, a run of 51 raises the banner and a run of 50 goes
    // straight to the displays.
    if (g().gamescore > g().hiscore) {
        create("score_banner", kBannerX, kBannerY);
    } else {
        create_normal_display();
    }
}

void ScoreMaster::on_timer(int i) {
    if (i == kBannerLockTimer) {
        score_banner = 1;
    } else if (i == kDisplayTimer) {
        // Undoes the suspension made when the banner was created; without it the player could not
        // leave the screen after a new record.
        world().resume_kind("score_retry");
        world().resume_kind("score_back");
        create_normal_display();
    }
}

// Called on creation when there is no new record, otherwise from the display timer. The cause card
// needs a row of 0 or more, so -1 stands for no run to explain.
void ScoreMaster::create_normal_display() {
    create("draw_name", kNameX, kNameY);
    create("score_highscore", kHighscoreX, kHighscoreY);
    create("score_newscore", kNewscoreX, kNewscoreY);
    create("score_http", kEntryX, kEntryY);
    // After a run, the challenge that ended it.
    if (game().run_end_row >= 0) create("score_cause", kCauseCardX, kCauseCardY);
}

// ---------------------------------------------------------------- banner
void ScoreBanner::on_create() {
    xscale = kBannerXScale;
    yscale = kBannerYScale;
    angle = 0;
    anim_speed = kScreenAnimSpeed;
    world().suspend_kind("score_retry");
    world().suspend_kind("score_back");
    // The game-over jingle may still be playing on arrival from a run.
    world().sound().stop("snd_gameover");
    world().sound().play("snd_newrecord", kNewRecordPriority, false);
    save_hiscore(world(), g(), g().gamescore);
}

void ScoreBanner::on_draw(Canvas& c) {
    draw_self(c);
    // The number in a small box of the displays' look, clear of the confetti.
    const double left = x - kBannerRecordHalfWidth, right = x + kBannerRecordHalfWidth;
    // The frame inset serves as padding here: the box runs from 433 to 485 and is 140 wide, which
    // leaves 29 between it and the hint at 514.
    const double top = kBannerRecordY - kInnerFrameInset;
    const double bottom = kBannerRecordY + kValueHeight + kInnerFrameInset;
    c.rect(left, top, right, bottom, kBoxFill, kBoxAlpha * alpha, false);
    c.rect(left, top, right, bottom, kInnerFrame, alpha, true);
    c.text(kScoreFont, number_text(g().hiscore), x, kBannerRecordY, Align::center, kValueColor,
           alpha, 1);
    const auto* master = world().first<ScoreMaster>();
    // The same test as in on_release, so the hint appears exactly when a tap starts to count.
    if (master != nullptr && near(master->score_banner, 1)) {
        c.text(kHintFont, kBannerHint, x, kBannerHintY, Align::center, kHintColor, alpha, 1);
    }
}

void ScoreBanner::on_release() {
    auto* master = world().first<ScoreMaster>();
    if (master == nullptr || !near(master->score_banner, 1)) return;
    // The timer is set on the master because the banner removes itself on the next line and could
    // not receive it.
    master->set_timer(kDisplayTimer, kDisplayDelayFrames);
    remove();
}

// ---------------------------------------------------------------- displays
void ScoreFramedDisplay::on_create() {
    anim_speed = kScreenAnimSpeed;
}

void ScoreFramedDisplay::on_draw(Canvas& c) {
    const double left = x - kBoxHalfWidth, right = x + kBoxHalfWidth;
    // The top follows the picture's box and the bottom follows the value, so the record's box ends
    // at 295 + 42 + 12 = 349 wherever its picture starts. The fill has to be drawn before the
    // picture and the number, or it would cover them.
    const double top = box().top - kBoxMargin;
    const double bottom = value_y() + kValueHeight + kBoxMargin;
    c.rect(left, top, right, bottom, kBoxFill, kBoxAlpha, false);
    c.rect(left, top, right, bottom, kOuterFrame, 1, true);
    c.rect(left + kInnerFrameInset, top + kInnerFrameInset, right - kInnerFrameInset,
           bottom - kInnerFrameInset, kInnerFrame, 1, true);
    draw_self(c);
    c.text(kScoreFont, number_text(value()), x, value_y(), Align::center, kValueColor, 1, 1);
}

double ScoreHighscore::value_y() const {
    return kHighscoreValueY;
}

double ScoreNewscore::value_y() const {
    return kNewscoreValueY;
}

// ---------------------------------------------------------------- buttons
void leave_score_screen(World& world, const GlobalState& g, std::string_view target) {
    world.sound().stop("snd_gameover");
    world.sound().stop("snd_newrecord");
    // An empty name means there is no track to bring back.
    if (!g.current_song.empty()) world.sound().resume(g.current_song);
    world.goto_screen(target);
}

void ScoreLeaveButton::on_release() {
    // Cleared before leaving, so that a later visit without a run does not show this run's card
    // again.
    game().run_end_row = -1;
    game().practice_from_score = false;
    leave_score_screen(world(), g(), target());
}

void ScoreRetry::on_create() {
    anim_speed = kScreenAnimSpeed;
}

const char* ScoreRetry::target() const {
    return "rm_game";
}

const char* ScoreBack::target() const {
    return "rm_menu";
}

}  // namespace vimbo::game
