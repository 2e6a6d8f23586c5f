// The window's frame shown straight on the window's surface puts the same
// pixels in the window as the frame texture copied by the window's renderer
// did, whatever the window's size, and an overlay shown over it leaves the
// frame as it was drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/entity.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_pixels.hpp"
#include "platform/sdl_window_frame.hpp"

namespace vimbo {
namespace {

using Pixels = std::vector<Uint32>;  // red, green and blue of the window's pixels

class WindowFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void open(int w, int h) {
        close();
        window_ = SDL_CreateWindow("frame", 0, 0, w, h, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        SDL_RenderSetLogicalSize(renderer_, kFieldWidth, kFieldHeight);
    }
    void close() {
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        renderer_ = nullptr;
        window_ = nullptr;
    }
    // A frame of every colour, so that any difference in the scaling shows.
    static SDL_Surface* noise(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        Uint32 seed = 12345;
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * s->pitch);
            for (int x = 0; x < w; ++x) {
                seed = seed * 1664525U + 1013904223U;
                row[x] = 0xFF000000U | (seed >> 8);
            }
        }
        return s;
    }
    // `picture` copied as it is over the whole frame the renderer draws on.
    static void paint(SDL_Renderer* r, SDL_Surface* picture) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_DestroyTexture(t);
    }
    Pixels shown() {
        const SDL_Surface* s = SDL_GetWindowSurface(window_);
        Pixels out;
        const Uint32 colours = s->format->Rmask | s->format->Gmask | s->format->Bmask;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
            for (int x = 0; x < s->w; ++x) out.push_back(row[x] & colours);
        }
        return out;
    }
    // The frame texture copied over the window as the window host did.
    Pixels through_texture(SDL_Surface* picture, int density) {
        TexturePtr frame =
            make_frame_texture(renderer_, kFieldWidth * density, kFieldHeight * density);
        EXPECT_TRUE(frame);
        SDL_SetRenderTarget(renderer_, frame.get());
        paint(renderer_, picture);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, frame.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return shown();
    }
    std::unique_ptr<WindowFrame> frame(int density) {
        return WindowFrame::open(window_, renderer_, kFieldWidth * density, kFieldHeight * density,
                                 static_cast<float>(density), picture_format(renderer_));
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(WindowFrameTest, TheFrameShownStraightIsTheFrameTextureCopied) {
    struct Case {
        int w, h, density;
    };
    // The field's own shape at the frame's size, below it and above it, and
    // windows wider and narrower than the field, with black bars.
    const Case cases[] = {{480, 800, 2},   {480, 800, 1}, {423, 706, 1},  {960, 1600, 2},
                          {423, 706, 2},   {700, 700, 2}, {1000, 800, 1}, {481, 1100, 2},
                          {1024, 1700, 2}, {300, 500, 1}, {240, 400, 1},  {240, 401, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                     std::to_string(c.density) + "x");
        open(c.w, c.h);
        SDL_Surface* picture = noise(kFieldWidth * c.density, kFieldHeight * c.density);
        const Pixels before = through_texture(picture, c.density);
        // The window is cleared in between: every pixel is put there again.
        SDL_FillRect(SDL_GetWindowSurface(window_), nullptr, 0x00FF00FFU);
        auto straight = frame(c.density);
        ASSERT_NE(straight, nullptr);
        paint(straight->renderer(), picture);
        ASSERT_TRUE(straight->show());
        EXPECT_TRUE(shown() == before);
        straight.reset();
        SDL_FreeSurface(picture);
    }
}

TEST_F(WindowFrameTest, AnOverlayIsShownOverTheFrameAndLeavesItAsItWas) {
    open(480, 800);
    auto f = frame(2);
    ASSERT_NE(f, nullptr);
    SDL_Surface* picture = noise(kFieldWidth * 2, kFieldHeight * 2);
    paint(f->renderer(), picture);
    SDL_RenderFlush(f->renderer());
    const auto bytes = [](const SDL_Surface& s) {
        const auto* p = static_cast<const Uint8*>(s.pixels);
        return std::vector<Uint8>(p, p + static_cast<std::ptrdiff_t>(s.h) * s.pitch);
    };
    const std::vector<Uint8> drawn = bytes(f->pixels());
    ASSERT_TRUE(f->show());
    const Pixels plain = shown();
    ASSERT_TRUE(f->show([&] {
        SDL_SetRenderDrawColor(f->renderer(), 255, 255, 255, 255);
        const SDL_Rect box{100, 300, 280, 200};  // in field units
        SDL_RenderFillRect(f->renderer(), &box);
    }));
    const Pixels with_box = shown();
    const SDL_Surface* window = SDL_GetWindowSurface(window_);
    const auto at = [&](const Pixels& p, int x, int y) {
        return p[static_cast<std::size_t>(y) * window->w + x];
    };
    const Uint32 white = window->format->Rmask | window->format->Gmask | window->format->Bmask;
    EXPECT_EQ(at(with_box, 240, 400), white);
    EXPECT_NE(at(plain, 240, 400), white);
    EXPECT_EQ(at(with_box, 20, 20), at(plain, 20, 20));
    EXPECT_TRUE(bytes(f->pixels()) == drawn) << "the overlay stayed on the frame";
    ASSERT_TRUE(f->show());
    EXPECT_TRUE(shown() == plain);
    SDL_FreeSurface(picture);
}

TEST_F(WindowFrameTest, AnotherRendererThanTheSoftwareOneKeepsTheFrameTexture) {
    open(480, 800);
    // A renderer of its own surface is no window's: nothing to show straight.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* bare = SDL_CreateSoftwareRenderer(s);
    EXPECT_EQ(WindowFrame::open(nullptr, bare, 960, 1600, 2, SDL_PIXELFORMAT_ARGB8888), nullptr);
    SDL_DestroyRenderer(bare);
    SDL_FreeSurface(s);
    // Pictures of another layout than the window's.
    EXPECT_EQ(WindowFrame::open(window_, renderer_, 960, 1600, 2, SDL_PIXELFORMAT_RGB565), nullptr);
}

// The window's own loops stand in for SDL's only where they give its pixels:
// here they must, at every strength, or the window draws the slow way.
TEST_F(WindowFrameTest, OurHalvingAndBlendingGiveSdlsPixels) {
    EXPECT_TRUE(pixels::halving_is_sdls());
    ASSERT_TRUE(pixels::blending_is_sdls());
    constexpr int kW = 131, kH = 3;
    SDL_Surface* colour = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* ours = noise(kW, kH);
    SDL_Surface* sdls = noise(kW, kH);
    const SDL_Rect part{3, 1, kW - 7, 2};
    for (const Uint32 c : {0x1E1A2EU, 0xFFFFFFU, 0x808080U, 0x00FF7FU}) {
        for (int a = 1; a < 255; ++a) {
            SDL_FillRect(colour, nullptr, c);
            SDL_SetSurfaceBlendMode(colour, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(colour, static_cast<Uint8>(a));
            SDL_Rect at = part;
            SDL_BlitSurface(colour, &part, sdls, &at);
            pixels::blend_colour(ours, part, c, static_cast<Uint8>(a));
        }
    }
    EXPECT_EQ(std::memcmp(ours->pixels, sdls->pixels, static_cast<std::size_t>(kH) * ours->pitch),
              0);
    SDL_FreeSurface(colour);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
}

}  // namespace
}  // namespace vimbo
