/*
 * Draws the statistics panel anew each frame from the counters in the global state, which it reads
 * and never changes. The row height is settled first, because the panel's background has to be
 * sized and drawn before the text that lies on it. A small layout helper then walks down the
 * panel, handing out the position of each row for the totals and for the two columns of lost runs.
 * The height formula and the sequence of headings, rows and gap must agree, or the text would not
 * fit the frame.
 */
#include "game/screens/stats.hpp"

#include <array>

#include "core/number.hpp"

namespace vimbo::game {

namespace {

constexpr const char* kFont = "fnt_stats";
constexpr Color kHighlight = Color::rgb(0xFFD23F);
constexpr Color kPanel = Color::rgb(0x161A2E);
constexpr double kPanelAlpha = 0.88;
constexpr Color kPanelFrame = Color::rgb(0xFFD23F);
constexpr Color kHeadingBand = Color::rgb(0x3B2A63);
constexpr Color kStripe = Color::rgb(0xFFFFFF);
constexpr double kStripeAlpha = 0.06;
constexpr double kFrameInset = 4;

// The panel: a table of rows, one under the other, that grows with its rows.
constexpr double kPanelLeft = 15, kPanelRight = 465, kPanelTop = 60;
constexpr double kPanelBottomLimit = 735;  // the back button sits below
constexpr double kPad = 14;
constexpr double kHeadingHeight = 40;
constexpr double kRowHeight = 46;
constexpr double kGapBetweenBlocks = 18;
constexpr double kTextDrop = 12;  // from a row's top to its text's top

constexpr double kCentreX = 240;
// The extra 6 keeps text off the edges of the stripes: labels start at 35 and values end at 445,
// while the stripes span 29 to 451.
constexpr double kLabelX = kPanelLeft + kPad + 6, kValueX = kPanelRight - kPad - 6;
constexpr double kLeftColumnX = kLabelX, kRightColumnX = 248;

// One line of the second block: two labels, each with a pointer to the counter it shows, so the
// drawing loop needs no case per challenge.
struct LostRow {
    const char* left_label;
    double GlobalState::*left;
    const char* right_label;
    double GlobalState::*right;
};

// Every label is padded to 13 characters, which lines the numbers up in a fixed-width font. A new
// row needs the array size raised too; the panel's height follows from it.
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

namespace {

// Lays rows out from the top of the panel down.
class Table {
public:
    Table(Canvas& c, double top) : c_(c), y_(top) {}
    void heading(const char* text) {
        // The band is 34 high although the heading takes 40, which leaves 6 free above the first
        // row.
        c_.rect(kPanelLeft + kPad, y_, kPanelRight - kPad, y_ + kHeadingHeight - 6, kHeadingBand, 1,
                false);
        c_.text(kFont, text, kCentreX, y_ + kTextDrop - 2, Align::center, kHighlight, 1, 1);
        y_ += kHeadingHeight;
        // Restarts the striping, so the first row under each heading is plain and the second
        // striped.
        row_ = 0;
    }
    // The top of the next row, its stripe drawn.
    double row(double row_height) {
        const double top = y_;
        if (row_++ % 2 == 1) {
            c_.rect(kPanelLeft + kPad, top, kPanelRight - kPad, top + row_height, kStripe,
                    kStripeAlpha, false);
        }
        y_ += row_height;
        return top + kTextDrop;
    }
    void gap() { y_ += kGapBetweenBlocks; }
    double y() const { return y_; }

private:
    Canvas& c_;
    double y_;
    int row_ = 0;
};

// The 3 counts the rows of totals and has to change with them. At the full row height the sum is
// 60 + 14 + 80 + 9 * 46 + 18 + 14 = 600, well above the limit of 735.
double panel_bottom(double row_height) {
    const double rows = 3 + static_cast<double>(kLostRows.size());
    return kPanelTop + kPad + 2 * kHeadingHeight + rows * row_height + kGapBetweenBlocks + kPad;
}

}  // namespace

void StatsMaster::on_draw(Canvas& c) {
    const GlobalState& s = g();
    // Rows shrink only when there are more of them than the panel holds.
    double row_height = kRowHeight;
    const double over = panel_bottom(row_height) - kPanelBottomLimit;
    // Spreads the excess evenly over the rows. With 12 rows the panel would end at 738, so each
    // row gives up 3 / 12 = 0.25 and the bottom lands on 735.
    if (over > 0) row_height -= over / (3 + static_cast<double>(kLostRows.size()));
    const double bottom = panel_bottom(row_height);
    c.rect(kPanelLeft, kPanelTop, kPanelRight, bottom, kPanel, kPanelAlpha, false);
    c.rect(kPanelLeft, kPanelTop, kPanelRight, bottom, kPanelFrame, 1, true);
    c.rect(kPanelLeft + kFrameInset, kPanelTop + kFrameInset, kPanelRight - kFrameInset,
           bottom - kFrameInset, kPanelFrame, 0.4, true);

    Table table(c, kPanelTop + kPad);
    table.heading("TOTALES");
    const std::array<std::string, 3> values{number_text(s.totalgames), number_text(s.totalpoints),
                                            average_text(s.totalpoints, s.totalgames)};
    // Paired with the values by index, so both arrays must keep the same order; index 2, the
    // average, is the one highlighted.
    const std::array<const char*, 3> labels{
        "PARTIDAS JUGADAS:", "PUNTOS ACUMULADOS:", "PUNTOS/PARTIDA:"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double top = table.row(row_height);
        const Color value_color = i == 2 ? kHighlight : kWhite;
        c.text(kFont, labels[i], kLabelX, top, Align::left, kWhite, 1, 1);
        c.text(kFont, values[i], kValueX, top, Align::right, value_color, 1, 1);
    }

    table.gap();
    table.heading("GAME OVER");
    for (const LostRow& row : kLostRows) {
        const double top = table.row(row_height);
        c.text(kFont, row.left_label + number_text(s.*row.left), kLeftColumnX, top, Align::left,
               kWhite, 1, 1);
        c.text(kFont, row.right_label + number_text(s.*row.right), kRightColumnX, top, Align::left,
               kWhite, 1, 1);
    }
}

}  // namespace vimbo::game
