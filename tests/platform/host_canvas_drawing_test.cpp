// The canvas's quick ways of drawing (text in its colour, an outlined text in
// one texture, translucent fills in strips, a large picture split in its
// veil, its opaque part and the rest) against the renderer's own drawing of
// the same thing, on a bare surface (the screenshots), in the window's frame
// texture at twice the size and on the window's own frame pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl_canvas.hpp"
#include "platform/sdl_pixels.hpp"

namespace vimbo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kFontSize = 24;
constexpr int kField = 480, kFieldHigh = 800;
constexpr int kTolerance = 2;  // per channel, for the renderers' roundings
// Nine blends one over another round down nine times: the outline drawn once
// from exact sums may differ from them by a little more.
constexpr int kOutlineTolerance = 8;

// A large panel: a translucent veil with an opaque disc, a soft-edged ring
// and transparent margins.
constexpr const char* kPanelSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"360\" height=\"360\" "
    "viewBox=\"0 0 360 360\"><rect x=\"10\" y=\"10\" width=\"340\" height=\"340\" rx=\"20\" "
    "fill=\"#301020\" fill-opacity=\"0.55\"/><circle cx=\"180\" cy=\"180\" r=\"60\" "
    "fill=\"#ffcc33\"/><circle cx=\"180\" cy=\"180\" r=\"90\" fill=\"none\" stroke=\"#20a0ff\" "
    "stroke-width=\"7\" stroke-opacity=\"0.7\"/></svg>";
// A red block in the middle of transparent margins, which are trimmed.
constexpr const char* kFramedSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"40\" "
    "viewBox=\"0 0 60 40\"><rect x=\"20\" y=\"10\" width=\"30\" height=\"20\" "
    "fill=\"#ff0000\"/></svg>";

enum class Onto {
    screenshots,   // a bare surface whose layout the canvas is not told
    frame,         // a frame texture, the window's renderer's target
    frame_pixels,  // the window's own frame: a surface in the pictures' layout
};
// A wholly opaque picture with colour changing all across it, so that any
// difference in its scaling shows.
constexpr const char* kOpaqueSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"90\" "
    "viewBox=\"0 0 120 90\"><defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" "
    "y2=\"1\"><stop offset=\"0\" stop-color=\"#ff2050\"/><stop offset=\"0.5\" "
    "stop-color=\"#20c0ff\"/><stop offset=\"1\" stop-color=\"#f0e020\"/></linearGradient>"
    "</defs><rect width=\"120\" height=\"90\" fill=\"url(#g)\"/><circle cx=\"60\" cy=\"45\" "
    "r=\"20\" fill=\"#102030\"/></svg>";

struct Target {
    double density;
    Onto onto;
    const char* name;
};
constexpr Target kTargets[] = {{1, Onto::screenshots, "the screenshots' surface"},
                               {2, Onto::frame, "the window's frame at 2x"},
                               {1, Onto::frame, "the window's frame at 1x"},
                               {2, Onto::frame_pixels, "the window's frame pixels at 2x"}};

using Pixels = std::vector<Uint32>;  // ARGB8888

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        assets_ = fs::temp_directory_path() /
                  ("vimbo_drawing_" + std::to_string(SDL_GetTicks64()) + "_" + info->name());
        fs::create_directories(assets_ / "sprites");
        std::ofstream(assets_ / "sprites/spr_panel.svg") << kPanelSvg;
        std::ofstream(assets_ / "sprites/spr_framed.svg") << kFramedSvg;
        std::ofstream(assets_ / "sprites/spr_opaque.svg") << kOpaqueSvg;
    }
    void TearDown() override {
        close();
        std::error_code ec;
        fs::remove_all(assets_, ec);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void open(const Target& s) {
        close();
        setup_ = s;
        const int w = static_cast<int>(kField * s.density),
                  h = static_cast<int>(kFieldHigh * s.density);
        const bool frame = s.onto == Onto::frame;
        const bool own = s.onto == Onto::frame_pixels;
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, frame ? 8 : w, frame ? 8 : h, 32,
                                           own ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        if (frame) {
            frame_ = make_frame_texture(renderer_, w, h);
            ASSERT_TRUE(frame_);
            SDL_SetRenderTarget(renderer_, frame_.get());
        }
        SDL_RenderSetScale(renderer_, static_cast<float>(s.density), static_cast<float>(s.density));
        canvas_ = std::make_unique<SdlCanvas>(renderer_, assets_.string(), s.density, err_,
                                              own ? surface_ : nullptr);
        ASSERT_TRUE(canvas_->load_font("test", kSystemFont, kFontSize));
        font_ = TTF_OpenFont(kSystemFont, static_cast<int>(kFontSize * s.density));
        ASSERT_NE(font_, nullptr);
    }
    void close() {
        if (font_ != nullptr) TTF_CloseFont(font_);
        font_ = nullptr;
        canvas_.reset();
        frame_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    // The texture's pixels as the renderer copies them, in the pictures'
    // format.
    SurfacePtr texture_pixels(SDL_Texture* t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        const Uint32 format = picture_format(renderer_);
        const TexturePtr target(
            SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h));
        SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
        if (!target || !out) return nullptr;
        SDL_SetRenderTarget(renderer_, target.get());
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, t, nullptr, nullptr);
        SDL_RenderReadPixels(renderer_, nullptr, format, out->pixels, out->pitch);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer_, frame_.get());
        const auto d = static_cast<float>(setup_.density);
        SDL_RenderSetScale(renderer_, d, d);
        return out;
    }
    static bool same_pixels(const SDL_Surface* a, const SDL_Surface* b) {
        if (a == nullptr || b == nullptr || a->w != b->w || a->h != b->h ||
            a->format->format != b->format->format) {
            return false;
        }
        for (int y = 0; y < a->h; ++y) {
            if (std::memcmp(static_cast<const Uint8*>(a->pixels) +
                                static_cast<std::ptrdiff_t>(y) * a->pitch,
                            static_cast<const Uint8*>(b->pixels) +
                                static_cast<std::ptrdiff_t>(y) * b->pitch,
                            static_cast<std::size_t>(a->w) * 4) != 0) {
                return false;
            }
        }
        return true;
    }
    // A ground with some colour in it, so that blending shows.
    void ground() {
        canvas_->clear(Color::rgb(0x4060A0));
        canvas_->rect(0, 0, kField / 2.0, kFieldHigh, Color::rgb(0xE0D0B0), 1, false);
    }
    Pixels read() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (frame_) SDL_QueryTexture(frame_.get(), nullptr, nullptr, &w, &h);
        Pixels out(static_cast<std::size_t>(w) * h);
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4),
            0)
            << SDL_GetError();
        return out;
    }
    // The largest difference of one channel between the two drawings.
    static int difference(const Pixels& a, const Pixels& b) {
        int most = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                       static_cast<int>((b[i] >> shift) & 0xFF));
                most = std::max(most, d);
            }
        }
        return most;
    }
    // How many pixels differ from the ground by more than the tolerance:
    // that something was drawn at all.
    int drawn(const Pixels& p) {
        ground();
        const Pixels empty = read();
        int n = 0;
        for (std::size_t i = 0; i < p.size(); ++i) n += p[i] != empty[i] ? 1 : 0;
        return n;
    }
    // The smallest rectangle holding every red pixel.
    SDL_Rect red_block(const Pixels& p) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (frame_) SDL_QueryTexture(frame_.get(), nullptr, nullptr, &w, &h);
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Uint32 c = p[static_cast<std::size_t>(y) * w + x];
                if (((c >> 16) & 0xFF) < 200 || ((c >> 8) & 0xFF) > 60 || (c & 0xFF) > 60) continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // The renderer's own tinting of a white line of text, as text was drawn
    // before the colour went into the cached line.
    void tinted_text(const std::string& s, double x, double y, Color c, double alpha,
                     double scale) {
        SDL_Surface* white =
            TTF_RenderUTF8_Blended(font_, s.c_str(), SDL_Color{255, 255, 255, 255});
        ASSERT_NE(white, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, white);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(alpha * 255)));
        const SDL_FRect dst{static_cast<float>(x), static_cast<float>(y),
                            static_cast<float>(white->w / setup_.density * scale),
                            static_cast<float>(white->h / setup_.density * scale)};
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(white);
    }
    // The picture file drawn by the renderer itself, whole (untrimmed), at
    // the canvas's density, faded by its alpha modulation.
    void whole_picture(const char* file, double x, double y, double w, double h, Uint8 alpha,
                       SDL_RendererFlip flip) {
        SDL_RWops* rw = SDL_RWFromFile((assets_ / "sprites" / file).c_str(), "rb");
        ASSERT_NE(rw, nullptr);
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, static_cast<int>(w * setup_.density),
                                             static_cast<int>(h * setup_.density));
        SDL_RWclose(rw);
        ASSERT_NE(s, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(t, alpha);
        const SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                            static_cast<float>(h)};
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 0, nullptr, flip);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
    }

    fs::path assets_;
    Target setup_{};
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    TexturePtr frame_;
    TTF_Font* font_ = nullptr;
    std::ostringstream err_;
    std::unique_ptr<SdlCanvas> canvas_;
};

TEST_F(DrawingTest, TextInItsColourLooksAsTheTintedWhiteLine) {
    struct Case {
        Color colour;
        double x, y, alpha, scale;
    };
    // The same text in colour after colour, and at other sizes: a cached
    // line of one colour or size must never stand in for another.
    const Case cases[] = {{Color::rgb(0xFF2020), 40, 60, 1, 1},
                          {Color::rgb(0x2040FF), 40, 60, 1, 1},
                          {Color::rgb(0xFFD23F), 41.3, 90.6, 1, 1},
                          {Color::rgb(0x1B1426), 40, 60, 0.35, 1},
                          {Color::rgb(0xFF2020), 300.5, 500, 1, 1},
                          {kWhite, 12, 700.25, 0.8, 1},
                          {Color::rgb(0xFFD23F), 33.3, 200.7, 1, 0.75},
                          {kWhite, 33.3, 200.7, 1, 0.68},
                          {kWhite, 33.3, 200.7, 0.5, 0.68},
                          {Color::rgb(0x2040FF), 100, 400, 1, 1.2}};
    for (const Target& setup : kTargets) {
        open(setup);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(setup.name) + " at " + std::to_string(c.x) + " scaled " +
                         std::to_string(c.scale));
            ground();
            tinted_text("Puntos 1234", c.x, c.y, c.colour, c.alpha, c.scale);
            const Pixels before = read();
            ground();
            canvas_->text("test", "Puntos 1234", c.x, c.y, Align::left, c.colour, c.alpha, c.scale);
            const Pixels now = read();
            EXPECT_LE(difference(before, now), kTolerance);
            EXPECT_GT(drawn(now), 50);
        }
    }
}

TEST_F(DrawingTest, AnOutlinedTextInOneTextureLooksAsItsNineCopies) {
    struct Case {
        double x, y, width;
        Align align;
        Color fill;
    };
    const Case cases[] = {{50, 30, 2.5, Align::left, kWhite},
                          {225.4, 30.7, 2.5, Align::left, Color::rgb(0xFFD23F)},
                          {240, 300, 1, Align::center, kWhite},
                          {470.25, 600.5, 3, Align::right, Color::rgb(0x70E070)}};
    for (const Target& setup : kTargets) {
        open(setup);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(setup.name) + " at " + std::to_string(c.x));
            ground();
            canvas_->Canvas::outlined_text("test", "Score: 987", c.x, c.y, c.align, c.fill,
                                           Color::rgb(0x1B1426), c.width);
            const Pixels nine = read();
            ground();
            canvas_->outlined_text("test", "Score: 987", c.x, c.y, c.align, c.fill,
                                   Color::rgb(0x1B1426), c.width);
            const Pixels once = read();
            EXPECT_LE(difference(nine, once), kOutlineTolerance);
            EXPECT_GT(drawn(once), 100);
        }
    }
}

TEST_F(DrawingTest, TranslucentFillsLookAsTheRenderersBlendedFill) {
    struct Case {
        double x1, y1, x2, y2, alpha;
        Color colour;
    };
    const Case cases[] = {{15, 130, 465, 670, 0.88, Color::rgb(0x1E1A2E)},
                          {29.5, 200.25, 451.75, 246.5, 0.06, kWhite},
                          {0, 0, kField, kFieldHigh, 0.5, kBlack},
                          {-20, 780, 100, 830, 0.3, Color::rgb(0xFF9A3C)},
                          {30, 40, 36, 552, 0.2, kWhite}};
    for (const Target& setup : kTargets) {
        open(setup);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(setup.name) + " at " + std::to_string(c.x1));
            ground();
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, c.colour.r, c.colour.g, c.colour.b,
                                   static_cast<Uint8>(std::lround(c.alpha * 255)));
            const SDL_FRect r{static_cast<float>(c.x1), static_cast<float>(c.y1),
                              static_cast<float>(c.x2 - c.x1), static_cast<float>(c.y2 - c.y1)};
            SDL_RenderFillRectF(renderer_, &r);
            const Pixels blended = read();
            ground();
            canvas_->rect(c.x1, c.y1, c.x2, c.y2, c.colour, c.alpha, false);
            const Pixels strips = read();
            EXPECT_LE(difference(blended, strips), kTolerance);
        }
    }
}

TEST_F(DrawingTest, ALargePictureFadesAsTheRendererFadesIt) {
    const SpriteInfo panel{"spr_panel", 1, 360, 360, 0, 0};
    // The fade changes, comes back, reaches full strength and leaves it.
    const Uint8 fades[] = {255, 200, 90, 200, 13, 255, 1};
    for (const Target& setup : kTargets) {
        open(setup);
        for (const Uint8 a : fades) {
            SCOPED_TRACE(std::string(setup.name) + " at strength " + std::to_string(a));
            ground();
            whole_picture("spr_panel.svg", 90.5, 250, 360, 360, a, SDL_FLIP_NONE);
            const Pixels faded = read();
            ground();
            canvas_->sprite(panel, 0, 90.5, 250, 1, 1, 0, a / 255.0);
            const Pixels now = read();
            EXPECT_LE(difference(faded, now), kTolerance);
        }
    }
}

// The panel decoded by the workers arrives with its split found from the
// very pixels its texture holds; its first drawing only makes the pieces'
// textures, and the pixels it no longer needs are let go and counted.
TEST_F(DrawingTest, AVeiledPictureDecodedAheadArrivesWithItsSplit) {
    const SpriteInfo panel{"spr_panel", 1, 360, 360, 0, 0};
    const auto same_rects = [](const std::vector<SDL_Rect>& a, const std::vector<SDL_Rect>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const SDL_Rect& x, const SDL_Rect& y) {
                              return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
                          });
    };
    const auto rects_of = [](const auto& pieces) {
        std::vector<SDL_Rect> out;
        for (const auto& p : pieces) out.push_back(p.at);
        return out;
    };
    const auto bytes_of = [](const std::vector<SDL_Rect>& rects) {
        std::size_t n = 0;
        for (const SDL_Rect& r : rects) n += pixels::bytes(r.w, r.h);
        return n;
    };
    for (const Target& setup : {kTargets[1], kTargets[2], kTargets[3]}) {
        SCOPED_TRACE(setup.name);
        open(setup);
        canvas_->pictures().keep({&panel});
        canvas_->pictures().settle();
        ASSERT_EQ(canvas_->pictures_held(), 1U);
        Picture& pic = canvas_->pictures().get(panel, 0);
        EXPECT_EQ(canvas_->late_loads(), 0);
        ASSERT_TRUE(pic.texture);
        ASSERT_NE(pic.veil, nullptr);
        EXPECT_EQ(pic.split, nullptr);
        // What the texture holds, split the same way.
        const SurfacePtr held = texture_pixels(pic.texture.get());
        const std::unique_ptr<pixels::VeilSplit> expected = pixels::split_veil(held.get());
        ASSERT_NE(expected, nullptr);
        const pixels::VeilSplit& veil = *pic.veil;
        EXPECT_EQ(std::tie(veil.r, veil.g, veil.b, veil.alpha, veil.width, veil.height),
                  std::tie(expected->r, expected->g, expected->b, expected->alpha, expected->width,
                           expected->height));
        EXPECT_TRUE(same_rects(veil.areas, expected->areas));
        EXPECT_TRUE(same_rects(rects_of(veil.mixed), rects_of(expected->mixed)));
        EXPECT_TRUE(same_rects(rects_of(veil.solid), rects_of(expected->solid)));
        for (const auto* pieces : {&veil.mixed, &veil.solid}) {
            const auto& others = pieces == &veil.mixed ? expected->mixed : expected->solid;
            for (std::size_t i = 0; i < pieces->size() && i < others.size(); ++i) {
                EXPECT_TRUE(same_pixels((*pieces)[i].pixels.get(), others[i].pixels.get()))
                    << "piece " << i;
            }
        }
        const std::size_t texture = pixels::bytes(held->w, held->h);
        EXPECT_EQ(canvas_->bytes_held(), texture + expected->bytes());

        ground();
        canvas_->sprite(panel, 0, 60, 100, 1, 1, 0, 1);
        ASSERT_NE(pic.split, nullptr);
        EXPECT_EQ(pic.veil, nullptr);
        EXPECT_TRUE(same_rects(pic.split->areas, expected->areas));
        EXPECT_TRUE(same_rects(rects_of(pic.split->pieces), rects_of(expected->mixed)));
        EXPECT_TRUE(same_rects(rects_of(pic.split->solid), rects_of(expected->solid)));
        // The pieces' textures, and the pixels of those with see-through ones.
        EXPECT_EQ(canvas_->bytes_held(), texture + bytes_of(rects_of(expected->solid)) +
                                             2 * bytes_of(rects_of(expected->mixed)));
        canvas_->pictures().keep({});
        EXPECT_EQ(canvas_->bytes_held(), 0U);
    }
}

TEST_F(DrawingTest, ATrimmedPictureKeepsItsPlacePlainMirroredAndStretched) {
    const SpriteInfo framed{"spr_framed", 1, 60, 40, 15, 35};
    struct Case {
        const char* what;
        double xscale, yscale;  // 0: stretched into the rectangle below
        double x, y, w, h;
        int slack;  // pixels an edge may move
    };
    // A mirrored copy goes through the renderer's turning loop, whose far
    // edge may fall a pixel of the field short in the window's 2x frame.
    const Case cases[] = {{"plain", 1, 1, 100, 100, 0, 0, 1},
                          {"mirrored across", -1, 1, 200, 300, 0, 0, 2},
                          {"mirrored up and down", 1, -1, 300, 200, 0, 0, 2},
                          {"scaled and mirrored", -2, 1.5, 250, 500, 0, 0, 2},
                          {"stretched", 0, 0, 50, 600, 150, 60, 1}};
    for (const Target& setup : kTargets) {
        open(setup);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(setup.name) + ", " + c.what);
            ground();
            if (c.xscale == 0) {
                whole_picture("spr_framed.svg", c.x, c.y, c.w, c.h, 255, SDL_FLIP_NONE);
            } else {
                // The whole picture, its origin on the point, mirrored about it.
                const double w = 60 * std::abs(c.xscale), h = 40 * std::abs(c.yscale);
                const double ox =
                    (c.xscale < 0 ? 60 - framed.origin_x : framed.origin_x) * std::abs(c.xscale);
                const double oy =
                    (c.yscale < 0 ? 40 - framed.origin_y : framed.origin_y) * std::abs(c.yscale);
                int flip = SDL_FLIP_NONE;
                if (c.xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
                if (c.yscale < 0) flip |= SDL_FLIP_VERTICAL;
                whole_picture("spr_framed.svg", c.x - ox, c.y - oy, w, h, 255,
                              static_cast<SDL_RendererFlip>(flip));
            }
            const Pixels whole = read();
            ground();
            if (c.xscale == 0) {
                canvas_->sprite_stretched(framed, 0, c.x, c.y, c.w, c.h, 1);
            } else {
                canvas_->sprite(framed, 0, c.x, c.y, c.xscale, c.yscale, 0, 1);
            }
            const Pixels trimmed = read();
            // The red block lands on the same pixels, give or take the
            // pixel of an edge.
            const SDL_Rect a = red_block(whole), b = red_block(trimmed);
            EXPECT_GT(a.w, 0);
            EXPECT_NEAR(a.x, b.x, c.slack);
            EXPECT_NEAR(a.y, b.y, c.slack);
            EXPECT_NEAR(a.x + a.w, b.x + b.w, c.slack);
            EXPECT_NEAR(a.y + a.h, b.y + b.h, c.slack);
            EXPECT_GT(drawn(trimmed), 300);
        }
    }
}

// The window's own frame pixels take the same quick ways as its frame
// texture, to the last bit: what a player sees in the window is what the
// frame texture showed.
TEST_F(DrawingTest, TheWindowsFramePixelsAreDrawnAsItsFrameTexture) {
    const SpriteInfo panel{"spr_panel", 1, 360, 360, 0, 0};
    const SpriteInfo framed{"spr_framed", 1, 60, 40, 15, 35};
    const auto scene = [&](double fade) {
        ground();
        canvas_->sprite(panel, 0, 60.5, 120, 1, 1, 0, fade);
        canvas_->sprite(framed, 0, 300, 600, 0.7, 0.7, 0, 1);
        canvas_->sprite_stretched(framed, 0, 20, 650, 150, 60, 0.6);
        canvas_->rect(15, 130, 465, 670, Color::rgb(0x1E1A2E), 0.35, false);
        canvas_->rect(30, 40, 36, 552, kWhite, 0.2, false);
        canvas_->text("test", "Puntos 1234", 41.3, 90.6, Align::left, Color::rgb(0xFFD23F), 1,
                      0.75);
        canvas_->outlined_text("test", "Score: 987", 240, 300, Align::center, kWhite,
                               Color::rgb(0x1B1426), 2.5);
        return read();
    };
    for (const double fade : {1.0, 0.5, 0.05}) {
        SCOPED_TRACE("the panel at strength " + std::to_string(fade));
        open(kTargets[1]);
        const Pixels texture = scene(fade);
        open(kTargets[3]);
        const Pixels own = scene(fade);
        ASSERT_EQ(texture.size(), own.size());
        EXPECT_EQ(difference(texture, own), 0);
        EXPECT_GT(drawn(own), 10000);
    }
}

// A picture drawn at one size frame after frame is drawn from its copy at
// that size from its second showing on, with the pixels the renderer gave it
// when it scaled the picture itself the first time.
TEST_F(DrawingTest, APictureKeptAtItsSizeIsDrawnAsTheRendererScalesIt) {
    const SpriteInfo panel{"spr_panel", 1, 360, 360, 0, 0};
    const SpriteInfo framed{"spr_framed", 1, 60, 40, 15, 35};
    const SpriteInfo opaque{"spr_opaque", 1, 120, 90, 60, 45};
    struct Case {
        const char* what;
        const SpriteInfo* sprite;
        double x, y, xscale, yscale, alpha;
        bool stretched;  // to xscale x yscale field units from x, y
        bool kept;       // a copy is made (not for a picture as large as a panel)
    };
    const Case cases[] = {{"smaller", &framed, 100, 100, 0.7, 0.7, 1, false, true},
                          {"larger and faded", &framed, 200, 300, 1.37, 1.37, 0.6, false, true},
                          {"stretched", &framed, 50, 600, 150, 61.3, 1, true, true},
                          {"opaque, smaller", &opaque, 240, 400, 0.55, 0.55, 1, false, true},
                          {"opaque, faded", &opaque, 240, 400, 0.45, 0.45, 0.4, false, true},
                          {"opaque, over the edge", &opaque, 470.3, 10, 1.2, 1.2, 1, false, true},
                          {"a panel, faded", &panel, 40.5, 90, 0.8, 0.8, 0.7, false, false}};
    for (const Target& setup : kTargets) {
        open(setup);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(setup.name) + ", " + c.what);
            const auto frame = [&] {
                ground();
                if (c.stretched) {
                    canvas_->sprite_stretched(*c.sprite, 0, c.x, c.y, c.xscale, c.yscale, c.alpha);
                } else {
                    canvas_->sprite(*c.sprite, 0, c.x, c.y, c.xscale, c.yscale, 0, c.alpha);
                }
                return read();
            };
            const Pixels scaled_by_renderer = frame();
            const std::size_t held = canvas_->scaled_bytes();
            for (int again = 0; again < 2; ++again) {
                EXPECT_EQ(difference(scaled_by_renderer, frame()), 0);
            }
            EXPECT_EQ(canvas_->scaled_bytes() > held, c.kept);
            EXPECT_GT(drawn(scaled_by_renderer), 300);
        }
    }
}

// A clearing put off until something is drawn shows the same frame as one
// done at once: skipped only under an opaque picture over the whole frame.
TEST_F(DrawingTest, AClearingPutOffShowsTheSameFrame) {
    const SpriteInfo opaque{"spr_opaque", 1, 120, 90, 0, 0};
    const SpriteInfo framed{"spr_framed", 1, 60, 40, 15, 35};
    struct Case {
        const char* what;
        bool background;  // the opaque picture stretched over the whole field
        double x, y, w, h;
    };
    const Case cases[] = {{"over the whole frame", true, 0, 0, kField, kFieldHigh},
                          {"over it and past it", true, -10, -5, kField + 30, kFieldHigh + 9},
                          {"short of the bottom row", true, 0, 0, kField, kFieldHigh - 0.7},
                          {"over a part", true, 100, 100, 200, 300},
                          {"a see-through picture", false, 0, 0, kField, kFieldHigh},
                          {"nothing", false, 0, 0, 0, 0}};
    for (const Target& setup : kTargets) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(setup.name) + ", " + c.what);
            Pixels shown[2];
            for (const bool put_off : {false, true}) {
                open(setup);
                canvas_->defer_clears(put_off);
                // What the last frame left: it must not show through.
                ground();
                canvas_->finish();
                canvas_->clear(Color::rgb(0x123456));
                if (c.background) {
                    canvas_->sprite_stretched(opaque, 0, c.x, c.y, c.w, c.h, 1);
                } else if (c.w > 0) {
                    canvas_->sprite_stretched(framed, 0, c.x, c.y, c.w, c.h, 1);
                }
                canvas_->rect(30, 40, 36, 552, kWhite, 0.2, false);
                canvas_->finish();
                shown[put_off ? 1 : 0] = read();
            }
            EXPECT_EQ(difference(shown[0], shown[1]), 0);
        }
    }
}

}  // namespace
}  // namespace vimbo
