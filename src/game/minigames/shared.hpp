// The pieces the three mini-games share: the entries of the mini-game menu,
// the score display, the back button, the results panel, the digit font and
// the end of a play (saves, sound, "GAME OVER" and the score, then the panel).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/game.hpp"
#include "game/shell/saved_data.hpp"

namespace vimbo::game::mini {

// Screens and the kinds the pieces address by name.
inline constexpr const char* kMenuScreen = "rm_minigames";
inline constexpr const char* kBasketScreen = "rm_mini_basket";
inline constexpr const char* kAbcScreen = "rm_mini_abc";
inline constexpr const char* kWesternScreen = "rm_mini_western";
inline constexpr std::string_view kBack = "mini_back";
inline constexpr std::string_view kScore = "mini_score";
inline constexpr std::string_view kStatsMaster = "mini_stats_master";
inline constexpr std::string_view kBasketMaster = "mini_basket_master";
inline constexpr std::string_view kAbcMaster = "mini_abc_master";
inline constexpr std::string_view kWesternMaster = "mini_western_master";
// The shell's question on the back key ("quit the game?"): asleep during
// play, when the back key asks whether to leave the mini-game instead.
inline constexpr std::string_view kExitQuestion = "exit_game";

// Sound priorities: the loops lowest, the end's jingles above the effects.
inline constexpr int kLoopPriority = 1;
inline constexpr int kEffectPriority = 10;
inline constexpr int kEndPriority = 20;

// Drawing order: higher is further back.
inline constexpr double kDepthPlay = 0;
inline constexpr double kDepthScore = -20;
inline constexpr double kDepthResult = -150;
inline constexpr double kDepthPanel = -200;
inline constexpr double kDepthBack = -210;

// The score of the mini-game being played.
double& score_of(GlobalState& g, Minigame m);

// The start every director makes: the back button and the exit question
// asleep, the menu music paused for the game's own loop, the score at 0 and
// its display.
void begin_play(Entity& director, Minigame m);

// Back to the mini-game menu: the jingles and every loop stopped, the menu
// music resumed, the exit question awake again.
void leave_to_menu(World& world);

// The mini-game being played on this screen: its director is awake, the
// rule card included.
std::optional<Minigame> played(const World& world);
inline bool playing(const World& world) {
    return played(world).has_value();
}

// ---------------------------------------------------------------- directors
// A mini-game's director. It opens with the game's rule card; the touch that
// dismisses the card starts the game and its clock (at once when the player
// asked for another play from the results panel).
class MiniDirector : public Actor {
public:
    explicit MiniDirector(Minigame m) : minigame_(m) {}
    Minigame minigame() const { return minigame_; }
    bool started() const { return started_; }
    // The game's own start; runs once.
    void play();

protected:
    void on_create() override;
    virtual void start() = 0;

private:
    Minigame minigame_;
    bool started_ = false;
};

// ---------------------------------------------------------------- digit font
// The seven-segment font of clocks and results, loaded by every kind that
// draws with it when it is created. It holds digits only: words are set in
// the game's big letters (DejaVu Sans Bold), with the same flat outline.
inline constexpr const char* kDigitFontFile = "fnt_digitnumber.TTF";
inline constexpr int kDigitFontSize = 80;
inline constexpr const char* kWordsFont = "fnt_credits_title";
inline constexpr double kWordsOutline = 4;   // "GAME OVER"
inline constexpr double kDigitsOutline = 3;  // every number
inline constexpr Color kRed = Color::rgb(0xFF0000);
inline constexpr Color kDarkRed = Color::rgb(0x800000);
inline constexpr Color kGreen = Color::rgb(0x00FF00);
inline constexpr Color kDarkGreen = Color::rgb(0x008000);
inline constexpr Color kFrameGrey = Color::rgb(0x808080);

std::string load_digit_font(World& world);

// Text in the digit font with its flat outline: four copies in the outline
// colour shifted up, down, left and right, then the face at its place.
void outlined_text(Canvas& c, const std::string& font, const std::string& s, double x, double y,
                   Align align, Color face, Color outline, double shift, double scale = 1);

// A box framed in grey with two inner frames of the given colours.
void framed_box(Canvas& c, double x1, double y1, double x2, double y2, Color fill, Color inner,
                Color innermost);

// "GAME OVER" in its black band across the screen, in letters.
void draw_game_over(Canvas& c);
// The final score in its framed box below the band.
void draw_final_score(Canvas& c, const std::string& font, double score, Color face, Color outline);

// ---------------------------------------------------------------- entries
// An entry of the mini-game menu: opens its screen once the record allows.
class MiniEntry final : public Actor {
public:
    struct Rule {
        double threshold;
        const char* screen;
        int lock_frame;
    };
    explicit MiniEntry(Rule rule) : rule_(rule) {}

protected:
    void on_create() override;
    void on_frame() override;
    void on_release() override;

private:
    bool open() const;
    Rule rule_;
};

// "Score:" and the score of the screen it stands on, in yellow.
class MiniScore final : public Actor {
protected:
    void on_create() override;
    void on_draw(Canvas& c) override;
};

// Back to the mini-game menu; hidden during play.
class MiniBack final : public Actor {
protected:
    void on_create() override;
    void on_release() override;
};

// The records and totals of the three mini-games; the master also brings
// the back button back.
class MiniStatsShow : public Actor {
protected:
    void on_create() override;
    void on_draw(Canvas& c) override;
};

class MiniStatsMaster final : public MiniStatsShow {
protected:
    void on_create() override;
};

// "OTRA VEZ" beside the back button under the results: the same mini-game
// again from its start, without its rule card.
class MiniAgain final : public Button {
protected:
    void on_create() override;
    void on_release() override;
};

// ---------------------------------------------------------------- the end
// The end of a play, common to the three games: the counter saved, the
// record saved when beaten, the result shown 30 frames later and the panel
// 150 frames after that.
class MiniGameOver : public Actor {
public:
    double draw_state = 0;  // 0 hidden; then the game's own result look

protected:
    // Loads the font, stops the loop, saves, plays the jingle and arms the
    // result. Call from on_create after the game's own first steps.
    void finish_play(Minigame m, const char* loop);
    void on_timer(int i) override;
    bool new_record() const { return new_record_; }
    // What draw_state becomes when the result shows (1 unless a game says).
    virtual double shown_state() const { return 1; }
    const std::string& font() const { return font_; }

private:
    std::string font_;
    bool new_record_ = false;
};

}  // namespace vimbo::game::mini
