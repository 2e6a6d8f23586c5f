#include "game/screens/stats.hpp"

#include <array>

#include "core/number.hpp"

namespace vimbo::game {

namespace {

constexpr const char* kFont = "fnt_stats";
constexpr Color kHighlight = Color::rgb(0xFFD23F);
constexpr Color kPanel = Color::rgb(0x10141C);
constexpr double kPanelAlpha = 0.8;
constexpr double kPanelLeft = 15, kPanelTop = 70, kPanelRight = 465, kPanelBottom = 690;

constexpr double kCentreX = 240;
constexpr double kLabelX = 30, kValueX = 450;
constexpr double kTotalsHeadingY = 90;
constexpr double kTotalsTop = 140, kTotalsStep = 40;
constexpr double kLostHeadingY = 290;
constexpr double kLostTop = 340, kLostStep = 55;
constexpr double kLeftColumnX = 25, kRightColumnX = 250;

struct LostRow {
    const char* left_label;
    double GlobalState::*left;
    const char* right_label;
    double GlobalState::*right;
};

constexpr std::array<LostRow, 6> kLostRows{{
    {"LATA NORMAL: ", &GlobalState::counter_can, "GATO NORMAL: ", &GlobalState::counter_cat},
    {"LATA ASOMA:  ", &GlobalState::counter_appear,
     "FALSO GATO:  ", &GlobalState::counter_falsecat},
    {"CAMUFLADA:   ", &GlobalState::counter_camocan,
     "GATO'n'LATA: ", &GlobalState::counter_catncan},
    {"3 COLORES:   ", &GlobalState::counter_colours,
     "GATO CAMO:   ", &GlobalState::counter_camocat},
    {"HORIZONTAL:  ", &GlobalState::counter_horizontal,
     "LATA y OJOS: ", &GlobalState::counter_eyes},
    {"LATA 321:    ", &GlobalState::counter_timer, "LATA y COLA: ", &GlobalState::counter_tail},
}};

}  // namespace

std::string average_text(double totalpoints, double totalgames) {
    if (totalgames <= 0) return "0";  // no run yet: nothing to divide
    return number_text(totalpoints / totalgames);
}

void StatsMaster::on_draw(Canvas& c) {
    const GlobalState& s = g();
    c.rect(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kPanel, kPanelAlpha, false);

    c.text(kFont, "TOTALES", kCentreX, kTotalsHeadingY, Align::center, kHighlight, 1, 1);
    const std::array<std::string, 3> values{number_text(s.totalgames), number_text(s.totalpoints),
                                            average_text(s.totalpoints, s.totalgames)};
    const std::array<const char*, 3> labels{
        "PARTIDAS JUGADAS:", "PUNTOS ACUMULADOS:", "PUNTOS/PARTIDA:"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double top = kTotalsTop + kTotalsStep * static_cast<double>(i);
        const Color value_color = i == 2 ? kHighlight : kWhite;
        c.text(kFont, labels[i], kLabelX, top, Align::left, kWhite, 1, 1);
        c.text(kFont, values[i], kValueX, top, Align::right, value_color, 1, 1);
    }

    c.text(kFont, "GAME OVER", kCentreX, kLostHeadingY, Align::center, kHighlight, 1, 1);
    for (std::size_t i = 0; i < kLostRows.size(); ++i) {
        const LostRow& row = kLostRows[i];
        const double top = kLostTop + kLostStep * static_cast<double>(i);
        c.text(kFont, row.left_label + number_text(s.*row.left), kLeftColumnX, top, Align::left,
               kWhite, 1, 1);
        c.text(kFont, row.right_label + number_text(s.*row.right), kRightColumnX, top, Align::left,
               kWhite, 1, 1);
    }
}

}  // namespace vimbo::game
