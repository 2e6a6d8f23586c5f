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
constexpr double kOutlineWidth = 2.5;
constexpr double kShadowOffset = 3;
constexpr Color kOutline = Color::rgb(0x1B1426);
constexpr Color kShadow = Color::rgb(0x000000);
constexpr double kShadowAlpha = 0.35;
}  // namespace

void GameScoreDraw::on_create() {
    depth = kDepthScore;
}

void GameScoreDraw::on_frame() {
    // Penalties may take the score below 0 for a moment; it never shows so.
    if (g().gamescore < 0) g().gamescore = 0;
}

void draw_score_display(Canvas& c, const std::string& value, Color face) {
    // The face on a dark outline with a soft drop shadow: it reads on the
    // bricks, the sky and every challenge's colours.
    auto line = [&c, face](const std::string& text, double left) {
        c.text(kFont, text, left + kShadowOffset, kTextTop + kShadowOffset, Align::left, kShadow,
               kShadowAlpha, 1);
        draw_outlined_text(c, kFont, text, left, kTextTop, Align::left, face, kOutline,
                           kOutlineWidth);
    };
    line(kLabel, kLabelX);
    if (!value.empty()) line(value, kValueX);
}

void GameScoreDraw::on_draw(Canvas& c) {
    draw_score_display(c, number_text(g().gamescore), kWhite);
}

}  // namespace vimbo::game::run
