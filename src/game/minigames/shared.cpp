#include "game/minigames/shared.hpp"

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
constexpr double kWordsScale = 0.62;
constexpr double kWordsTop = 258;
constexpr double kScoreBoxLeft = 140, kScoreBoxRight = 340;
constexpr double kScoreBoxTop = 355, kScoreBoxBottom = 465;
constexpr double kScoreTop = 370;
constexpr double kFrameStep = 4;  // width of each of the box's frames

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

constexpr int kTimerShow = 0;
constexpr int kTimerPanel = 1;
constexpr int kShowAfter = 30;
constexpr int kPanelAfter = 150;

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
    return number_text(std::round(v));
}

}  // namespace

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
    w.suspend_kind(kBack);
    if (!g.current_song.empty()) w.sound().pause(g.current_song);
    w.sound().play(loop_of(m), kLoopPriority, true);
    score_of(g, m) = 0;
    director.create(kScore, 0, 0);
}

std::string load_digit_font(World& world) {
    return world.load_font(kDigitFontFile, kDigitFontSize);
}

void outlined_text(Canvas& c, const std::string& font, const std::string& s, double x, double y,
                   Align align, Color face, Color outline, double shift, double scale) {
    c.text(font, s, x, y - shift, align, outline, 1, scale);
    c.text(font, s, x, y + shift, align, outline, 1, scale);
    c.text(font, s, x - shift, y, align, outline, 1, scale);
    c.text(font, s, x + shift, y, align, outline, 1, scale);
    c.text(font, s, x, y, align, face, 1, scale);
}

void framed_box(Canvas& c, double x1, double y1, double x2, double y2, Color fill, Color inner,
                Color innermost) {
    c.rect(x1, y1, x2, y2, kFrameGrey, 1, false);
    c.rect(x1 + kFrameStep, y1 + kFrameStep, x2 - kFrameStep, y2 - kFrameStep, inner, 1, false);
    c.rect(x1 + 2 * kFrameStep, y1 + 2 * kFrameStep, x2 - 2 * kFrameStep, y2 - 2 * kFrameStep,
           innermost, 1, false);
    c.rect(x1 + 3 * kFrameStep, y1 + 3 * kFrameStep, x2 - 3 * kFrameStep, y2 - 3 * kFrameStep, fill,
           1, false);
}

void draw_game_over(Canvas& c, const std::string& font) {
    c.rect(0, kBandTop, kFieldWidth, kBandBottom, kBlack, 1, false);
    outlined_text(c, font, "GAME OVER", kFieldWidth / 2.0, kWordsTop, Align::center, kRed, kDarkRed,
                  kWordsOutline, kWordsScale);
}

void draw_final_score(Canvas& c, const std::string& font, double score, Color face, Color outline) {
    framed_box(c, kScoreBoxLeft, kScoreBoxTop, kScoreBoxRight, kScoreBoxBottom, kBlack, face,
               outline);
    outlined_text(c, font, whole(score), kFieldWidth / 2.0, kScoreTop, Align::center, face, outline,
                  kDigitsOutline);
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
    // the play ends only by its own rules, which save what it scored.
    for (std::string_view director : {kBasketMaster, kAbcMaster, kWesternMaster}) {
        if (world().exists(director)) return;
    }
    Sound& s = world().sound();
    s.stop("snd_gameover");
    s.stop("snd_newrecord");
    for (Minigame m : {Minigame::basket, Minigame::abc, Minigame::western}) s.stop(loop_of(m));
    if (!g().current_song.empty()) s.resume(g().current_song);
    world().goto_screen(kMenuScreen);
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
        const double top = kRowsTop + kRowStep * static_cast<double>(i);
        c.text(kPanelFont, row.label, kLabelX, top, Align::left, kWhite, 1, 1);
        c.text(kPanelFont, whole(g().*row.value), kValueX, top, Align::right, row.color, 1, 1);
    }
}

void MiniStatsMaster::on_create() {
    MiniStatsShow::on_create();
    world().resume_kind(kBack);
}

// ---------------------------------------------------------------- the end
void MiniGameOver::finish_play(Minigame m, const char* loop) {
    depth = kDepthResult;
    draw_state = 0;
    font_ = load_digit_font(world());
    world().sound().stop(loop);
    save_minigame_total(world(), g(), m);
    const double score = score_of(g(), m);
    const saved::NumberKey record = minigame_record_key(m);
    new_record_ = score > g().*(record.field);
    if (new_record_) {
        save_minigame_record(world(), g(), m, score);
        world().sound().play("snd_newrecord", kEndPriority, false);
    } else {
        world().sound().play("snd_gameover", kEndPriority, false);
    }
    set_timer(kTimerShow, kShowAfter);
}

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
