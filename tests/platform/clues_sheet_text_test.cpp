// The challenge sheet drawn for real, fonts and pictures as in a screenshot,
// at every position of its list: no text leaves the field, every row's text
// stays on the list's panel clear of the scroll bar, and the scoreboard
// console's three lines stand clear of the list and of the back button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/fixture.hpp"
#include "game/run/practice.hpp"
#include "game/scores_world.hpp"
#include "game/shell/clues.hpp"
#include "platform/sdl_canvas.hpp"

namespace vimbo {
namespace {

// Slack given to every edge check below: a text may overrun a limit by one unit and still pass, so
// a right edge at 453 is accepted against a scroll bar at 452.
constexpr double kTolerance = 1;  // a pixel of anti-aliasing
constexpr double kScrollBarLeft = 452;

struct Drawn {
    std::string text;
    Box box;
};

// Draws through the real canvas and notes where each text lands.
class MeasuringCanvas final : public ForwardingCanvas {
public:
    explicit MeasuringCanvas(SdlCanvas& real) : ForwardingCanvas(real), real_(real) {}
    std::vector<Drawn> texts;

    // Draws first, then works out the box from the real font's measures times scale, with y as the
    // top edge. The alignment decides where x falls: for a text 100 wide at x = 240, left starts
    // at 240, center at 190 and right at 140.
    void text(const std::string& font, const std::string& s, double x, double y, Align align,
              Color c, double alpha, double scale) override {
        ForwardingCanvas::text(font, s, x, y, align, c, alpha, scale);
        const double w = real_.text_width(font, s) * scale;
        const double h = real_.line_height(font) * scale;
        double left = x;
        if (align == Align::center) left = x - w / 2;
        if (align == Align::right) left = x - w;
        texts.push_back({s, Box{left, y, left + w, y + h}});
    }
    // Outlined text is measured copy by copy, as text.
    void outlined_text(const std::string& font, const std::string& s, double x, double y,
                       Align align, Color fill, Color outline, double width) override {
        // Names the base Canvas on purpose: its version draws through text(), which records each
        // copy. Forwarding the call whole would leave outlined texts out of the list.
        Canvas::outlined_text(font, s, x, y, align, fill, outline, width);
    }

private:
    SdlCanvas& real_;
};

bool inside(const Box& in, const Box& out) {
    return in.left >= out.left - kTolerance && in.right <= out.right + kTolerance &&
           in.top >= out.top - kTolerance && in.bottom <= out.bottom + kTolerance;
}

// A gap along one axis is enough. Boxes that touch, or overlap by no more than the tolerance,
// still count as apart.
bool apart(const Box& a, const Box& b) {
    return a.right <= b.left + kTolerance || b.right <= a.left + kTolerance ||
           a.bottom <= b.top + kTolerance || b.bottom <= a.top + kTolerance;
}

std::string where(const Box& b) {
    std::ostringstream o;
    o << "(" << b.left << ", " << b.top << ") to (" << b.right << ", " << b.bottom << ")";
    return o.str();
}

class CluesSheetText : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the video subsystem starts, since SDL picks its driver then; no display is
        // needed.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kFieldWidth, kFieldHeight, 32,
                                                  SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        canvas_ =
            std::make_unique<SdlCanvas>(renderer_, std::string(VIMBO_BINARY_DIR) + "/assets", 1.0);
    }
    // Runs even when an assertion stops SetUp halfway, hence the null checks. The order matters:
    // the canvas uses the renderer, and the renderer draws into the surface.
    void TearDown() override {
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // A fresh measuring canvas for each shot keeps one frame's texts from mixing with the next.
    std::vector<Drawn> shoot(test::GameWorld& w) {
        MeasuringCanvas c(*canvas_);
        c.clear(kBlack);
        w.world().draw(c);
        return c.texts;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

TEST_F(CluesSheetText, EveryRowAtEveryScrollStaysInTheFieldAndNothingCoversTheConsole) {
    test::GameWorld w;
    w.game.scoreboard = test::usable_scoreboard();  // the console needs a test board
    w.start("rm_clues");
    auto* sheet = w.world().first<game::MenuCluesSheet>();
    ASSERT_NE(sheet, nullptr);
    const Box field{0, 0, kFieldWidth, kFieldHeight};
    const Box panel = sheet->box();
    const Box back = w.first("back_room")->box();
    // Gathered over all the positions, repeats included, because the final check counts entries
    // and not distinct lines.
    std::vector<std::string> console_lines;
    int rows_seen = 0;
    // Stops at the last position that still fills the list: 10 rows with 4 visible would give
    // first rows 0 to 6, seven positions.
    for (int first = 0; first + game::kSheetVisibleRows <= game::run::kPracticeRows; ++first) {
        SCOPED_TRACE("first row " + std::to_string(first));
        sheet->first_row = first;
        const std::vector<Drawn> texts = shoot(w);
        // With no texts the loop below would pass without checking anything.
        ASSERT_FALSE(texts.empty());
        for (const Drawn& t : texts) {
            SCOPED_TRACE(t.text + " at " + where(t.box));
            EXPECT_TRUE(inside(t.box, field)) << "leaves the field";
            // Sorted by the top edge alone, so a text that starts in the last row and hangs too
            // low still counts as the list's and fails the panel check. Texts above the list, or
            // between its last row and the panel's bottom, are held only to the field.
            const bool in_list =
                t.box.top >= game::kSheetListTop &&
                t.box.top < game::kSheetListTop + game::kSheetRowHeight * game::kSheetVisibleRows;
            if (in_list) {
                // Counts texts, not rows, across all positions; it only proves that the list
                // checks ran.
                ++rows_seen;
                EXPECT_TRUE(inside(t.box, panel)) << "leaves the list";
                EXPECT_LE(t.box.right, kScrollBarLeft + kTolerance) << "under the scroll bar";
            } else if (t.box.top > panel.bottom) {
                console_lines.push_back(t.text);
                EXPECT_TRUE(apart(t.box, back)) << "under the back button";
                EXPECT_TRUE(apart(t.box, panel)) << "under the list";
            }
        }
    }
    EXPECT_GT(rows_seen, 0);
    // The console's three lines, at every position of the list.
    EXPECT_EQ(console_lines.size(), 3u * (game::run::kPracticeRows - game::kSheetVisibleRows + 1));
}

}  // namespace
}  // namespace vimbo
