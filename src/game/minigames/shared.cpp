/*
 * Carries a mini-game from its opening to its result, and draws the menu's entries and records. A
 * director calls begin_play() as it is created, then shows the rule card or, if a replay marker
 * came over from the last screen, starts at once. At the end the result actor calls finish_play(),
 * which saves the score and sets off two timers: one shows the result, the next swaps it for the
 * records panel. That panel wakes the back button and adds the one for another play. What
 * begin_play() pauses or suspends has to be undone on the way out.
 */
#include "game/minigames/shared.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/number.hpp"
#include "game/run/score_draw.hpp"
#include "game/shell/menu.hpp"

namespace vimbo::game::mini {

namespace {

constexpr Color kScoreYellow = Color::rgb(0xFFFF00);

constexpr double kUnlockedSpeed = 0.2;
constexpr double kLockedAlpha = 0.5;

// The result: "GAME OVER" in a black band, the score in a box below it.
constexpr double kBandTop = 245, kBandBottom = 335;
constexpr double kWordsScale = 0.75;
constexpr double kWordsTop = 258;
constexpr double kScoreBoxLeft = 140, kScoreBoxRight = 340;
constexpr double kScoreBoxTop = 355, kScoreBoxBottom = 475;
constexpr double kFrameStep = 4;  // width of each of the box's frames
// The digit font's digits are all one width: a long score is set smaller so
// that it stays inside its box (two digits fit at full size).
constexpr double kDigitAdvance = 65;  // one digit at the font's size
constexpr double kDigitLine = 88;     // the font's line at its size

// The records panel.
constexpr const char* kPanelFont = "fnt_stats";
constexpr Color kPanelColor = Color::rgb(0x0C0F16);
constexpr double kPanelAlpha = 0.92;
constexpr double kPanelLeft = 30, kPanelTop = 280, kPanelRight = 450, kPanelBottom = 700;
constexpr double kTitleY = 300, kTitleScale = 1.2;
constexpr double kRowsTop = 370, kRowStep = 50;
constexpr double kLabelX = 50, kValueX = 430;
constexpr Color kBasketColor = Color::rgb(0xFF9A3C);
constexpr Color kAbcColor = Color::rgb(0x6FD3FF);
constexpr Color kWesternColor = Color::rgb(0xFFD23F);

struct PanelRow {
    const char* label;
    double GlobalState::*value;
    Color color;
};
constexpr std::array<PanelRow, 6> kPanelRows{{
    {"BASKET RECORD:", &GlobalState::hibasket, kBasketColor},
    {"BASKET TOTAL:", &GlobalState::counter_basket, kBasketColor},
    {"ABC RECORD:", &GlobalState::hiabc, kAbcColor},
    {"ABC TOTAL:", &GlobalState::counter_abc, kAbcColor},
    {"WESTERN RECORD:", &GlobalState::hiwestern, kWesternColor},
    {"WESTERN TOTAL:", &GlobalState::counter_western, kWesternColor},
}};

// "OTRA VEZ" beside the back button, below the panel; the wish for
// another play crosses the restart of the screen on a marker that outlives it.
constexpr const char* kAgainButton = "mini_again";
constexpr double kAgainX = 240, kAgainY = 758;
constexpr double kAgainSpeed = 0.15;
constexpr const char* kReplayMarker = "mini_replay";
constexpr const char* kRuleCard = "mini_rules";

constexpr int kTimerShow = 0;
constexpr int kTimerPanel = 1;
constexpr int kShowAfter = 30;
constexpr int kPanelAfter = 150;

// MiniAbcover hands finish_play() its own copy of its loop's name to stop, so the two must stay
// equal.
const char* loop_of(Minigame m) {
    switch (m) {
        case Minigame::basket:
            return "snd_mini_basket";
        case Minigame::abc:
            return "snd_mini_abc";
        case Minigame::western:
            return "snd_mini_western";
    }
    return "";
}

// Whole numbers only: a score never shows decimals.
std::string whole(double v) {
    // Halves go away from zero: 2.5 becomes 3.
    return number_text(std::round(v));
}

}  // namespace

// Gives a reference, so begin_play() can clear the score through it; a value outside the enum
// falls back to the basket's.
double& score_of(GlobalState& g, Minigame m) {
    switch (m) {
        case Minigame::basket:
            return g.basketscore;
        case Minigame::abc:
            return g.abcscore;
        case Minigame::western:
            return g.westernscore;
    }
    return g.basketscore;
}

void begin_play(Entity& director, Minigame m) {
    World& w = director.world();
    GlobalState& g = w.context_as<Game>().g;
    // Both sleep during play: the back button wakes with the records panel, the exit question in
    // finish_play() or leave_to_menu().
    w.suspend_kind(kBack);
    w.suspend_kind(kExitQuestion);
    // Paused, not stopped: leave_to_menu() resumes it by the same name.
    if (!g.current_song.empty()) w.sound().pause(g.current_song);
    w.sound().play(loop_of(m), kLoopPriority, true);
    score_of(g, m) = 0;
    director.create(kScore, 0, 0);
}

void leave_to_menu(World& world) {
    GlobalState& g = world.context_as<Game>().g;
    Sound& s = world.sound();
    // An end sound or a loop may be running, as this is reached from the back button after a play
    // and from the back key's question during one.
    s.stop("snd_gameover");
    s.stop("snd_newrecord");
    for (Minigame m : {Minigame::basket, Minigame::abc, Minigame::western}) s.stop(loop_of(m));
    if (!g.current_song.empty()) s.resume(g.current_song);
    world.resume_kind(kExitQuestion);
    world.goto_screen(kMenuScreen);
}

std::optional<Minigame> played(const World& world) {
    for (std::string_view kind : {kBasketMaster, kAbcMaster, kWesternMaster}) {
        // The cast gives null both when the kind has no entity and when the entity is no director,
        // so the search moves on.
        if (const auto* d = dynamic_cast<const MiniDirector*>(world.first(kind))) {
            return d->minigame();
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- directors
void MiniDirector::on_create() {
    // The play is prepared before the card shows, so the loop and the score are already there
    // under it; only start() waits.
    begin_play(*this, minigame_);
    if (Entity* replay = world().first(kReplayMarker)) {
        replay->remove();
        play();
    } else if (Entity* card = create(kRuleCard, 0, 0)) {
        // The frame is how the card knows its game: MiniRules reads it back, 1 for letters and 2
        // for western.
        card->frame = static_cast<int>(minigame_);
    }
}

void MiniDirector::play() {
    // Guards against a second start, which would reset a play under way.
    if (started_) return;
    started_ = true;
    start();
}

std::string load_digit_font(World& world) {
    return world.load_font(kDigitFontFile, kDigitFontSize);
}

void outlined_text(Canvas& c, const std::string& font, const std::string& s, double x, double y,
                   Align align, Color face, Color outline, double shift, double scale) {
    // Four shifted copies make the outline; the face goes last, or they would cover it.
    c.text(font, s, x, y - shift, align, outline, 1, scale);
    c.text(font, s, x, y + shift, align, outline, 1, scale);
    c.text(font, s, x - shift, y, align, outline, 1, scale);
    c.text(font, s, x + shift, y, align, outline, 1, scale);
    c.text(font, s, x, y, align, face, 1, scale);
}

void framed_box(Canvas& c, double x1, double y1, double x2, double y2, Color fill, Color inner,
                Color innermost) {
    // Each later rectangle covers the middle of the one before, leaving a rim 4 wide; the fill
    // begins 12 in from the edge.
    c.rect(x1, y1, x2, y2, kFrameGrey, 1, false);
    c.rect(x1 + kFrameStep, y1 + kFrameStep, x2 - kFrameStep, y2 - kFrameStep, inner, 1, false);
    c.rect(x1 + 2 * kFrameStep, y1 + 2 * kFrameStep, x2 - 2 * kFrameStep, y2 - 2 * kFrameStep,
           innermost, 1, false);
    c.rect(x1 + 3 * kFrameStep, y1 + 3 * kFrameStep, x2 - 3 * kFrameStep, y2 - 3 * kFrameStep, fill,
           1, false);
}

void draw_game_over(Canvas& c) {
    c.rect(0, kBandTop, kFieldWidth, kBandBottom, kBlack, 1, false);
    outlined_text(c, kWordsFont, "GAME OVER", kFieldWidth / 2.0, kWordsTop, Align::center, kRed,
                  kDarkRed, kWordsOutline, kWordsScale);
}

void draw_final_score(Canvas& c, const std::string& font, double score, Color face, Color outline) {
    framed_box(c, kScoreBoxLeft, kScoreBoxTop, kScoreBoxRight, kScoreBoxBottom, kBlack, face,
               outline);
    const std::string digits = whole(score);
    // The room is 176 less the outline on both sides. Three digits need 195 at full size, so they
    // shrink; the cap of 1 keeps a short score from growing.
    const double room = kScoreBoxRight - kScoreBoxLeft - 2 * (3 * kFrameStep + kDigitsOutline);
    const double scale = std::min(1.0, room / (kDigitAdvance * static_cast<double>(digits.size())));
    const double top = (kScoreBoxTop + kScoreBoxBottom - kDigitLine * scale) / 2;
    outlined_text(c, font, digits, kFieldWidth / 2.0, top, Align::center, face, outline,
                  kDigitsOutline, scale);
}

// ---------------------------------------------------------------- entries
bool MiniEntry::open() const {
    return g().hiscore >= rule_.threshold;
}

void MiniEntry::on_create() {
    frame = 0;
    anim_speed = 0;
    alpha = kLockedAlpha;
}

void MiniEntry::on_frame() {
    // Asked again each frame, so an entry wakes by itself once hiscore reaches its threshold;
    // until then it keeps the still, faded look from on_create().
    if (!open()) return;
    anim_speed = kUnlockedSpeed;
    alpha = 1;
}

void MiniEntry::on_release() {
    if (open()) {
        world().goto_screen(rule_.screen);
    } else {
        show_lock(*this, rule_.lock_frame);
    }
}

// ---------------------------------------------------------------- score
void MiniScore::on_create() {
    depth = kDepthScore;
}

void MiniScore::on_draw(Canvas& c) {
    const std::string& screen = world().screen_name();
    std::string value;
    if (screen == kBasketScreen) value = whole(g().basketscore);
    if (screen == kAbcScreen) value = whole(g().abcscore);
    if (screen == kWesternScreen) value = whole(g().westernscore);
    run::draw_score_display(c, value, kScoreYellow);
}

// ---------------------------------------------------------------- back
void MiniBack::on_create() {
    depth = kDepthBack;
    anim_speed = 0;
}

void MiniBack::on_release() {
    // Never away from a game still being played: whatever woke the button,
    // the play ends only by its own rules (or the back key's question).
    if (playing(world())) return;
    leave_to_menu(world());
}

// ---------------------------------------------------------------- panel
void MiniStatsShow::on_create() {
    depth = kDepthPanel;
}

void MiniStatsShow::on_draw(Canvas& c) {
    c.rect(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kPanelColor, kPanelAlpha, false);
    c.text(kPanelFont, "MINI GAMES", kFieldWidth / 2.0, kTitleY, Align::center, kWhite, 1,
           kTitleScale);
    for (std::size_t i = 0; i < kPanelRows.size(); ++i) {
        const PanelRow& row = kPanelRows[i];
        // Six rows from 370 put the last at 620, above the panel's bottom at 700.
        const double top = kRowsTop + kRowStep * static_cast<double>(i);
        c.text(kPanelFont, row.label, kLabelX, top, Align::left, kWhite, 1, 1);
        c.text(kPanelFont, whole(g().*row.value), kValueX, top, Align::right, row.color, 1, 1);
    }
}

void MiniStatsMaster::on_create() {
    // This override replaces the base's, so without this call the panel would lose its depth.
    MiniStatsShow::on_create();
    world().resume_kind(kBack);
    create(kAgainButton, kAgainX, kAgainY);
}

// ---------------------------------------------------------------- again
void MiniAgain::on_create() {
    depth = kDepthBack;
    anim_speed = kAgainSpeed;
}

void MiniAgain::on_release() {
    if (playing(world())) return;
    world().claim_touch();
    // The next play starts its own loop, so the sound of the last end must not run on over it.
    world().sound().stop("snd_gameover");
    world().sound().stop("snd_newrecord");
    // The marker must be persistent before the restart, or it would go with the old screen and the
    // director would show the rule card again.
    if (Entity* replay = create(kReplayMarker, 0, 0)) replay->persistent = true;
    world().restart_screen();
}

// ---------------------------------------------------------------- the end
void MiniGameOver::finish_play(Minigame m, const char* loop) {
    depth = kDepthResult;
    // At 0 the result stays hidden until the first timer, 30 frames on: MiniAbcover draws only at
    // 1.
    draw_state = 0;
    world().resume_kind(kExitQuestion);
    font_ = load_digit_font(world());
    world().sound().stop(loop);
    save_minigame_total(world(), g(), m);
    const double score = score_of(g(), m);
    const saved::NumberKey record = minigame_record_key(m);
    // Compared before the record is saved; an equal score is no new record and gets the game over
    // sound.
    new_record_ = score > g().*(record.field);
    if (new_record_) {
        save_minigame_record(world(), g(), m, score);
        world().sound().play("snd_newrecord", kEndPriority, false);
    } else {
        world().sound().play("snd_gameover", kEndPriority, false);
    }
    set_timer(kTimerShow, kShowAfter);
}

// The timers form a chain: the result shows 30 frames after the end, and the panel replaces it 150
// later, at frame 180.
void MiniGameOver::on_timer(int i) {
    if (i == kTimerShow) {
        draw_state = shown_state();
        set_timer(kTimerPanel, kPanelAfter);
    } else if (i == kTimerPanel) {
        create(kStatsMaster, 0, 0);
        remove();
    }
}

}  // namespace vimbo::game::mini
