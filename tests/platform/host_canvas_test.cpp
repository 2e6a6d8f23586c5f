/*
 * Draws through SdlCanvas onto a software renderer whose target is a plain surface in memory, then
 * judges the result by reading pixels back. The fixture gives each test its own asset folder,
 * surface, renderer and canvas, and gathers the canvas's messages in a string stream, so a test
 * can check both what was drawn and how many lines were reported. The later tests put SdlDialogs
 * on the same canvas and hand it touch events directly. There the order matters: a box must be
 * shown and then drawn before its button can take a press.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/sdl_canvas.hpp"
#include "platform/sdl_dialogs.hpp"

namespace vimbo {
namespace {

namespace fs = std::filesystem;

// Tests that need real glyphs copy this file into their font folder, and skip themselves on a
// machine without it.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string svg_rect(int w, int h, const char* colour) {
    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
      << "\" viewBox=\"0 0 " << w << " " << h << "\"><rect width=\"" << w << "\" height=\"" << h
      << "\" fill=\"" << colour << "\"/></svg>";
    return o.str();
}

// A canvas on a 480x800 picture in memory, with its own asset folder.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the video subsystem starts, which is when SDL picks its driver. The 1
        // overrides a value already in the environment, so no display is needed.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        assets_ = fs::temp_directory_path() /
                  ("vimbo_canvas_" + std::to_string(SDL_GetTicks64()) + "_" + info->name());
        fs::create_directories(assets_ / "sprites");
        fs::create_directories(assets_ / "fonts");
        write("sprites/spr_red.svg", svg_rect(40, 20, "#ff0000"));
        // A sprite with several frames has one file per frame, numbered from 0; spr_red, with one
        // frame, has no number in its name.
        write("sprites/spr_two_0.svg", svg_rect(10, 10, "#ff0000"));
        write("sprites/spr_two_1.svg", svg_rect(10, 10, "#0000ff"));
        write("sprites/spr_broken.svg", "this is not a picture");
        // Four bytes per pixel, which at() relies on when it steps along a row.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        canvas_ = std::make_unique<SdlCanvas>(renderer_, assets_.string(), 1.0, err_);
        // Starts from black, so dark() can stand for "nothing was drawn here".
        canvas_->clear(kBlack);
    }
    void TearDown() override {
        // The order is fixed: the canvas goes before the renderer it draws with, and the renderer
        // before the surface it draws on.
        canvas_.reset();
        // GoogleTest calls TearDown even when an assertion ended SetUp early, so either pointer
        // may still be null.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        // The overload with an error code keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(assets_, ec);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void write(const std::string& rel, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the canvas can read it. The subfolder must already exist.
        std::ofstream(assets_ / rel) << content;
    }
    // Reads one pixel. There is no range check: x must be within 0 to 479 and y within 0 to 799.
    SDL_Color at(int x, int y) {
        // SDL may hold draw calls back in a batch; without the flush the surface could still show
        // the state before them.
        SDL_RenderFlush(renderer_);
        // The pitch counts bytes, not pixels, and may be larger than the width times four.
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        Uint32 px = 0;
        SDL_memcpy(&px, row + x * 4, 4);
        SDL_Color c{};
        SDL_GetRGBA(px, surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Limits instead of exact values leave room for small differences from blending and rounding.
    bool red(int x, int y) {
        const SDL_Color c = at(x, y);
        return c.r > 200 && c.g < 60 && c.b < 60;
    }
    bool blue(int x, int y) {
        const SDL_Color c = at(x, y);
        return c.b > 200 && c.r < 60 && c.g < 60;
    }
    bool dark(int x, int y) {
        const SDL_Color c = at(x, y);
        return c.r < 20 && c.g < 20 && c.b < 20;
    }
    // Whether any pixel in the columns [x0, x1) of the rows [y0, y1) is lit.
    bool lit(int x0, int x1, int y0, int y1) {
        // Stops at the first lit pixel; an empty range counts as not lit.
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (!dark(x, y)) return true;
            }
        }
        return false;
    }
    // Counts line ends, so a message is seen only once its newline has been written.
    int lines() const {
        const std::string s = err_.str();
        return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
    }

    fs::path assets_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::ostringstream err_;
    std::unique_ptr<SdlCanvas> canvas_;
};

// Name, frame count, width, height, then the origin, here the top left corner.
const SpriteInfo kRed{"spr_red", 1, 40, 20, 0, 0};

TEST_F(CanvasTest, PutsTheSpriteOriginAtThePoint) {
    // With the origin in its middle, the 40x20 picture drawn at (100, 100) covers x 80 to 119 and
    // y 90 to 109. The probes lie just inside and just outside those edges.
    SpriteInfo centred = kRed;
    centred.origin_x = 20;
    centred.origin_y = 10;
    canvas_->sprite(centred, 0, 100, 100, 1, 1, 0, 1);
    EXPECT_TRUE(red(85, 95));
    EXPECT_TRUE(red(115, 105));
    EXPECT_TRUE(dark(75, 100));
    EXPECT_TRUE(dark(125, 100));
    EXPECT_TRUE(dark(100, 115));
    EXPECT_EQ(lines(), 0) << err_.str();
}

TEST_F(CanvasTest, ScalesAndMirrorsAboutTheOrigin) {
    canvas_->sprite(kRed, 0, 100, 100, 2, 1, 0, 1);  // 80 wide
    EXPECT_TRUE(red(175, 110));
    EXPECT_TRUE(dark(185, 110));
    // A scale of -1 flips the picture over its origin: from x 300 it covers 260 to 299 instead of
    // 300 to 339.
    canvas_->sprite(kRed, 0, 300, 300, -1, 1, 0, 1);  // to the left of the origin
    EXPECT_TRUE(red(290, 310));
    EXPECT_TRUE(dark(310, 310));
    canvas_->sprite(kRed, 0, 300, 500, 1, -1, 0, 1);  // above the origin
    EXPECT_TRUE(red(310, 490));
    EXPECT_TRUE(dark(310, 510));
}

TEST_F(CanvasTest, TurnsCounterClockwise) {
    // 90 degrees: what pointed right now points up.
    canvas_->sprite(kRed, 0, 200, 200, 1, 1, 90, 1);
    // The 40x20 picture now stands upright over x 200 to 219 and y 160 to 199. The point (230,
    // 210) would be red if it had not been turned.
    EXPECT_TRUE(red(210, 170));
    EXPECT_TRUE(dark(230, 210));
    EXPECT_TRUE(dark(210, 230));
}

TEST_F(CanvasTest, DrawsTheFrameAskedWrappingAround) {
    const SpriteInfo two{"spr_two", 2, 10, 10, 0, 0};
    canvas_->sprite(two, 0, 10, 10, 1, 1, 0, 1);
    canvas_->sprite(two, 1, 30, 10, 1, 1, 0, 1);
    // Frame 3 of a two-frame sprite wraps to 3 mod 2 = 1, the blue one.
    canvas_->sprite(two, 3, 50, 10, 1, 1, 0, 1);
    EXPECT_TRUE(red(15, 15));
    EXPECT_TRUE(blue(35, 15));
    EXPECT_TRUE(blue(55, 15));
}

TEST_F(CanvasTest, StretchesIntoTheRectangle) {
    // The last sizes are the target's, not factors: the picture fills x 50 to 149 and y 50 to 79.
    canvas_->sprite_stretched(kRed, 0, 50, 50, 100, 30, 1);
    EXPECT_TRUE(red(145, 75));
    EXPECT_TRUE(dark(155, 75));
    EXPECT_TRUE(dark(100, 85));
}

TEST_F(CanvasTest, OpacityBlendsWithWhatIsBelow) {
    canvas_->rect(0, 0, 100, 100, kWhite, 0.5, false);
    const SDL_Color c = at(50, 50);
    // Half of white over black is 255 * 0.5, about 128; the margin of 3 allows for rounding.
    EXPECT_NEAR(c.r, 128, 3);
    canvas_->sprite(kRed, 0, 200, 200, 1, 1, 0, 0);  // invisible
    EXPECT_TRUE(dark(210, 210));
}

TEST_F(CanvasTest, OutlinedRectanglesLeaveTheInsideAlone) {
    canvas_->rect(100, 100, 200, 150, kWhite, 1, true);
    EXPECT_FALSE(dark(100, 120));
    EXPECT_TRUE(dark(150, 125));
}

TEST_F(CanvasTest, AMissingOrBrokenPictureDrawsAPlaceholderAndSaysSoOnce) {
    const SpriteInfo missing{"spr_missing", 1, 40, 40, 0, 0};
    const SpriteInfo broken{"spr_broken", 1, 40, 40, 0, 0};
    // Repeated draws show that the failure is remembered: six calls leave two messages, one for
    // each sprite.
    for (int i = 0; i < 3; ++i) {
        canvas_->sprite(missing, 0, 100, 100, 1, 1, 0, 1);
        canvas_->sprite(broken, 0, 200, 100, 1, 1, 0, 1);
    }
    EXPECT_FALSE(dark(101, 120));  // the placeholder's edge
    EXPECT_FALSE(dark(201, 120));
    EXPECT_EQ(lines(), 2) << err_.str();
    EXPECT_NE(err_.str().find("spr_missing"), std::string::npos);
}

TEST_F(CanvasTest, AlignsTextOnX) {
    if (!fs::exists(kSystemFont)) GTEST_SKIP() << "no font to test with";
    fs::copy_file(kSystemFont, assets_ / "fonts" / "fnt_ui.ttf");
    // The three alignments share the anchor x 240 but sit on rows far apart, so one text can't
    // light another's probe area. The unlit areas stop two pixels short of the anchor to allow for
    // soft glyph edges.
    canvas_->text("fnt_ui", "Hello", 240, 100, Align::left, kWhite, 1, 1);
    EXPECT_TRUE(lit(240, 330, 100, 140));
    EXPECT_FALSE(lit(180, 238, 90, 140));
    canvas_->text("fnt_ui", "Hello", 240, 300, Align::right, kWhite, 1, 1);
    EXPECT_TRUE(lit(150, 240, 300, 340));
    EXPECT_FALSE(lit(242, 330, 290, 340));
    canvas_->text("fnt_ui", "Hello", 240, 500, Align::center, kWhite, 1, 1);
    EXPECT_TRUE(lit(200, 240, 500, 540));
    EXPECT_TRUE(lit(240, 280, 500, 540));
    EXPECT_FALSE(lit(0, 240, 90, 98));  // the top edge is at y
    EXPECT_GT(canvas_->text_width("fnt_ui", "Hello"), 20);
    EXPECT_EQ(lines(), 0) << err_.str();
}

TEST_F(CanvasTest, FontsFallBackAndLoadAtRunTime) {
    if (!fs::exists(kSystemFont)) GTEST_SKIP() << "no font to test with";
    fs::copy_file(kSystemFont, assets_ / "fonts" / "fnt_ui.ttf");
    fs::copy_file(kSystemFont, assets_ / "fonts" / "fnt_digitnumber.TTF");
    // fnt_score has no file here: fnt_ui stands in, with one message.
    canvas_->text("fnt_score", "12", 10, 10, Align::left, kWhite, 1, 1);
    canvas_->text("fnt_score", "34", 10, 60, Align::left, kWhite, 1, 1);
    EXPECT_TRUE(lit(10, 60, 10, 40));
    EXPECT_EQ(lines(), 1) << err_.str();
    // A font given by file name, found in the font folder.
    EXPECT_TRUE(canvas_->load_font("fnt_digits", "fnt_digitnumber.TTF", 40));
    // The font answers to the name it was registered under, not to its file name.
    canvas_->text("fnt_digits", "7", 300, 10, Align::left, kWhite, 1, 1);
    EXPECT_TRUE(lit(300, 340, 10, 60));
    EXPECT_FALSE(canvas_->load_font("fnt_none", "no_such_file.ttf", 40));
    // One message more than before: the failed load reported itself, while the successful one
    // stayed silent.
    EXPECT_EQ(lines(), 2) << err_.str();
}

TEST_F(CanvasTest, WithoutAnyFontTextIsSkipped) {
    // The font folder exists but is empty, so there is nothing to fall back on. The second call
    // must not repeat the message.
    canvas_->text("fnt_ui", "Hello", 10, 10, Align::left, kWhite, 1, 1);
    canvas_->text("fnt_ui", "Hello", 10, 10, Align::left, kWhite, 1, 1);
    EXPECT_FALSE(lit(0, 100, 0, 50));
    EXPECT_EQ(lines(), 1) << err_.str();
}

// The box of a non-blocking message, drawn over the game by the host.
class NoScreen final : public DialogScreen {
public:
    // Does not run the callback it is given. These tests draw and send events themselves, so the
    // dialogs need nothing from their screen.
    void present_frozen(const std::function<void(SdlCanvas&)>&) override {}
    std::optional<InputEvent> translate(const SDL_Event&) override { return std::nullopt; }
    void pass_on(const SDL_Event&) override {}
    void close_requested() override {}
};

InputEvent touch_at(InputEvent::Type type, double x, double y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

// A 1 MB reply was wrapped again on every frame (0.39 s a frame) and pushed
// the OK button off the field past about 34 lines.
TEST_F(CanvasTest, AHugeReplyIsLaidOutOnceAndKeepsItsButtonOnTheField) {
    if (!fs::exists(kSystemFont)) GTEST_SKIP() << "no font to test with";
    fs::copy_file(kSystemFont, assets_ / "fonts" / "fnt_ui.ttf");
    std::string words;
    while (words.size() < 1000000) words += "{\"status\":[1,2,3]} ";
    // Three ways to be too long: text with spaces to wrap at, one unbroken run of a million
    // characters, and 2000 empty lines.
    const std::string cases[] = {words, std::string(1000000, 'x'), std::string(2000, '\n')};
    NoScreen screen;
    SdlDialogs dialogs(screen);
    for (const std::string& reply : cases) {
        dialogs.show(reply);
        // Read after show() and before the first draw, so the one layout expected below has to
        // come from the five draws together.
        const auto before = dialogs.layouts_made();
        for (int frame = 0; frame < 5; ++frame) dialogs.draw(*canvas_);
        EXPECT_EQ(dialogs.layouts_made(), before + 1);
        // Asked for only after drawing, when the box has its layout.
        const Box ok = dialogs.ok_button();
        EXPECT_GE(ok.top, 0);
        EXPECT_LE(ok.bottom, 800);
        EXPECT_TRUE(
            dialogs.consume(touch_at(InputEvent::Type::down, 240, (ok.top + ok.bottom) / 2)));
        // Press and release on the button close the box, which leaves the field free for the next
        // reply in the loop.
        EXPECT_TRUE(dialogs.consume(touch_at(InputEvent::Type::up, 240, (ok.top + ok.bottom) / 2)));
        EXPECT_FALSE(dialogs.showing());
    }
}

TEST_F(CanvasTest, AMessageBoxKeepsOnlyItsOwnClickFromTheGame) {
    if (!fs::exists(kSystemFont)) GTEST_SKIP() << "no font to test with";
    fs::copy_file(kSystemFont, assets_ / "fonts" / "fnt_ui.ttf");
    using T = InputEvent::Type;
    NoScreen screen;
    SdlDialogs dialogs(screen);
    // False means that the event was not taken and is left for the game.
    EXPECT_FALSE(dialogs.consume(touch_at(T::down, 240, 400)));  // nothing shown
    dialogs.show("BLOQUEADO, CONSIGUE 40 PUNTOS");
    // Does not replace the first message but waits behind it.
    dialogs.show("second");
    dialogs.draw(*canvas_);
    EXPECT_TRUE(lit(100, 380, 380, 420));
    const Box ok = dialogs.ok_button();
    const double ok_x = (ok.left + ok.right) / 2, ok_y = (ok.top + ok.bottom) / 2;
    // A button with no width would make the presses below meaningless, so the test ends here in
    // that case.
    ASSERT_GT(ok.right, ok.left);
    // A click elsewhere is the game's.
    EXPECT_FALSE(dialogs.consume(touch_at(T::down, 20, 20)));
    EXPECT_FALSE(dialogs.consume(touch_at(T::up, 20, 20)));
    // A press on OK that slides off closes nothing, and stays the box's.
    EXPECT_TRUE(dialogs.consume(touch_at(T::down, ok_x, ok_y)));
    // Once the press has landed on OK, the box takes the rest of the gesture wherever the finger
    // goes.
    EXPECT_TRUE(dialogs.consume(touch_at(T::move, 20, 20)));
    EXPECT_TRUE(dialogs.consume(touch_at(T::up, 20, 20)));
    EXPECT_TRUE(dialogs.showing());
    // A release on OK closes the first box; the second follows.
    EXPECT_TRUE(dialogs.consume(touch_at(T::down, ok_x, ok_y)));
    EXPECT_TRUE(dialogs.consume(touch_at(T::up, ok_x, ok_y)));
    EXPECT_TRUE(dialogs.showing());
    // The second box is showing but has had no draw yet, so even a press where the old button was
    // goes to the game.
    EXPECT_FALSE(dialogs.consume(touch_at(T::down, ok_x, ok_y)));  // not drawn yet
    EXPECT_FALSE(dialogs.consume(touch_at(T::up, ok_x, ok_y)));
    dialogs.draw(*canvas_);
    // Uses the point taken from the first box, so the second box's button has to cover it too.
    EXPECT_TRUE(dialogs.consume(touch_at(T::down, ok_x, ok_y)));
    EXPECT_TRUE(dialogs.consume(touch_at(T::up, ok_x, ok_y)));
    EXPECT_FALSE(dialogs.showing());
    EXPECT_FALSE(dialogs.consume(touch_at(T::down, ok_x, ok_y)));
}

}  // namespace
}  // namespace vimbo
