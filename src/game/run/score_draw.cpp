#include "game/run/score_draw.hpp"

#include "core/number.hpp"
#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr const char* kFont = "fnt_score";
constexpr const char* kLabel = "Score:";
constexpr double kLabelX = 50;
constexpr double kValueX = 225;
constexpr double kTextTop = 30;
constexpr double kShadowOffset = 2;
constexpr Color kShadow = Color::rgb(0x202020);
}  // namespace

void GameScoreDraw::on_create() {
    depth = kDepthScore;
}

void GameScoreDraw::on_frame() {
    // Penalties may take the score below 0 for a moment; it never shows so.
    if (g().gamescore < 0) g().gamescore = 0;
}

void GameScoreDraw::on_draw(Canvas& c) {
    draw_score_line(c, g().gamescore);
}

void draw_score_line(Canvas& c, double score) {
    const std::string value = number_text(score);
    auto line = [&c](const std::string& text, double left) {
        c.text(kFont, text, left + kShadowOffset, kTextTop + kShadowOffset, Align::left, kShadow, 1,
               1);
        c.text(kFont, text, left, kTextTop, Align::left, kWhite, 1, 1);
    };
    line(kLabel, kLabelX);
    line(value, kValueX);
}

}  // namespace vimbo::game::run
