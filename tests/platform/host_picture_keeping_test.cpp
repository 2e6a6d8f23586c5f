// The window keeps only the pictures of the screens around the player: kept
// pictures are decoded in the background and drawn without waiting, the
// others are freed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl_canvas.hpp"
#include "platform/sdl_pixels.hpp"

namespace vimbo {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 6;  // frames of each test sprite
constexpr auto kPatience = std::chrono::seconds(20);

std::string svg_square(const char* colour) {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">") +
           "<rect width=\"64\" height=\"64\" fill=\"" + colour + "\"/></svg>";
}

class PictureKeeping : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        assets_ = fs::temp_directory_path() /
                  ("vimbo_keeping_" + std::to_string(SDL_GetTicks64()) + "_" + info->name());
        fs::create_directories(assets_ / "sprites");
        for (const char* name : {"spr_a", "spr_b"}) {
            for (int f = 0; f < kFrames; ++f) {
                std::ofstream(assets_ / "sprites" /
                              (std::string(name) + "_" + std::to_string(f) + ".svg"))
                    << svg_square(f % 2 == 0 ? "#ff0000" : "#0000ff");
            }
        }
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        canvas_ = std::make_unique<SdlCanvas>(renderer_, assets_.string(), 1.0, err_);
    }
    void TearDown() override {
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        std::error_code ec;
        fs::remove_all(assets_, ec);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void draw_every_frame(const SpriteInfo& s) {
        for (int f = 0; f < s.frames; ++f) canvas_->sprite(s, f, 100, 100, 1, 1, 0, 1);
    }
    // Adopts what the workers decode until `n` frames are held.
    bool arrives(std::size_t n) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (canvas_->pictures_held() != n && std::chrono::steady_clock::now() < until) {
            canvas_->adopt_decoded(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return canvas_->pictures_held() == n;
    }

    const SpriteInfo a_{"spr_a", kFrames, 64, 64, 0, 0};
    const SpriteInfo b_{"spr_b", kFrames, 64, 64, 0, 0};
    fs::path assets_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::ostringstream err_;
    std::unique_ptr<SdlCanvas> canvas_;
};

TEST_F(PictureKeeping, ReadyPicturesAreDrawnWithoutLoading) {
    canvas_->keep({&a_, &b_});
    canvas_->ready({&a_});
    EXPECT_GE(canvas_->pictures_held(), static_cast<std::size_t>(kFrames));
    draw_every_frame(a_);
    EXPECT_EQ(canvas_->late_loads(), 0);
    // The other kept sprite arrives in the background.
    ASSERT_TRUE(arrives(2 * kFrames));
    draw_every_frame(b_);
    EXPECT_EQ(canvas_->late_loads(), 0);
    EXPECT_EQ(err_.str(), "");
}

TEST_F(PictureKeeping, WhatIsNoLongerKeptIsFreedAndLoadsAgainWhenDrawn) {
    canvas_->prepare({&a_, &b_});
    EXPECT_EQ(canvas_->pictures_held(), static_cast<std::size_t>(2 * kFrames));
    canvas_->keep({&b_});
    EXPECT_EQ(canvas_->pictures_held(), static_cast<std::size_t>(kFrames));
    canvas_->sprite(a_, 0, 10, 10, 1, 1, 0, 1);  // drawn anyway: loaded on the spot
    EXPECT_EQ(canvas_->late_loads(), 1);
    SDL_RenderFlush(renderer_);
    const auto* px = static_cast<const Uint8*>(surface_->pixels) + 20 * surface_->pitch + 20 * 4;
    EXPECT_GT(px[0], 200);  // red, frame 0
}

TEST_F(PictureKeeping, APictureDroppedOnItsWayIsNotKept) {
    // Screens change faster than the pictures arrive: only the last
    // screen's pictures stay.
    for (int i = 0; i < 20; ++i) {
        canvas_->keep({&a_});
        canvas_->keep({&b_});
    }
    ASSERT_TRUE(arrives(kFrames));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    canvas_->adopt_decoded();
    EXPECT_EQ(canvas_->pictures_held(), static_cast<std::size_t>(kFrames));
    draw_every_frame(b_);
    EXPECT_EQ(canvas_->late_loads(), 0);
}

TEST_F(PictureKeeping, AFrameThatCannotWaitTakesThePictureOnItsWay) {
    canvas_->keep({&a_, &b_});
    draw_every_frame(b_);  // before anything arrived: each waits, none is lost
    EXPECT_LE(canvas_->late_loads(), kFrames);
    ASSERT_TRUE(arrives(2 * kFrames));
    draw_every_frame(a_);
    draw_every_frame(b_);
    EXPECT_LE(canvas_->late_loads(), kFrames);
}

// One 64x64 picture's pixels.
constexpr std::size_t kPictureBytes = 64 * 64 * 4;

// A frame that waits for one picture makes that one's texture alone: the
// others decoded by then are adopted in the frames after, a few at a time.
TEST_F(PictureKeeping, AFrameWaitingForOnePictureAdoptsThatOneAlone) {
    canvas_->keep({&a_, &b_});
    const std::size_t all = 2 * kFrames * kPictureBytes;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (canvas_->pictures().decoded_waiting() != all &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(canvas_->pictures().decoded_waiting(), all);
    canvas_->sprite(a_, 3, 100, 100, 1, 1, 0, 1);
    EXPECT_EQ(canvas_->late_loads(), 1);
    EXPECT_EQ(canvas_->pictures_held(), 1U);
    EXPECT_EQ(canvas_->pictures().decoded_waiting(), all - kPictureBytes);
    canvas_->adopt_decoded();
    EXPECT_EQ(canvas_->pictures_held(), static_cast<std::size_t>(2 * kFrames));
}

TEST_F(PictureKeeping, DecodingAheadStopsAtTheBudget) {
    PictureStore& store = canvas_->pictures();
    store.set_budget(4 * kPictureBytes);
    store.keep({&a_, &b_});
    // The workers decode everything kept; only what fits is held.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 50 && store.pictures_held() < 4; ++i) {
        canvas_->adopt_decoded();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    canvas_->adopt_decoded();
    EXPECT_EQ(store.pictures_held(), 4U);
    EXPECT_LE(store.peak_bytes(), store.budget());
    // What did not fit is decoded when drawn, and drawn right.
    canvas_->sprite(b_, 5, 10, 10, 1, 1, 0, 1);
    SDL_RenderFlush(renderer_);
    const auto* px = static_cast<const Uint8*>(surface_->pixels) + 20 * surface_->pitch + 20 * 4;
    EXPECT_GT(px[2], 200);  // blue, frame 5
}

// The colour drawn at (20, 20) after the frames drawn so far.
std::vector<Uint8> pixel_at_20(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_RenderFlush(renderer);
    const auto* px = static_cast<const Uint8*>(surface->pixels) + 20 * surface->pitch + 20 * 4;
    return {px[0], px[1], px[2], px[3]};
}

// Pictures of one frame each, named spr_a_0, spr_a_1, ... (no other frame
// comes ahead with one).
std::vector<SpriteInfo> single_frames(int n) {
    std::vector<SpriteInfo> singles;
    for (int f = 0; f < n; ++f) {
        singles.push_back({"spr_a_" + std::to_string(f), 1, 64, 64, 0, 0});
    }
    return singles;
}

TEST_F(PictureKeeping, PastTheBudgetThePicturesDrawnLongestAgoGoFirst) {
    PictureStore& store = canvas_->pictures();
    store.set_budget(3 * kPictureBytes);
    const std::vector<SpriteInfo> singles = single_frames(kFrames);
    std::vector<const SpriteInfo*> all;
    for (const SpriteInfo& s : singles) all.push_back(&s);
    store.keep(all, {});
    // One picture a frame, for more frames than the budget holds.
    for (const SpriteInfo& s : singles) {
        canvas_->sprite(s, 0, 10, 10, 1, 1, 0, 1);
        store.frame_done();
    }
    EXPECT_LE(store.bytes_held(), store.budget());
    EXPECT_LE(store.peak_bytes(), store.budget());
    EXPECT_TRUE(store.holds(singles.back(), 0));
    EXPECT_FALSE(store.holds(singles.front(), 0));
    // A frame drawing more than the budget holds draws everything: what the
    // frame being drawn uses is never freed for room.
    for (const SpriteInfo& s : singles) canvas_->sprite(s, 0, 10, 10, 1, 1, 0, 1);
    for (const SpriteInfo& s : singles) EXPECT_TRUE(store.holds(s, 0)) << s.name;
}

TEST_F(PictureKeeping, DecodingAheadNeverPushesOutAPictureBeforeIt) {
    constexpr int kHeld = 4;  // pictures the budget holds
    PictureStore& store = canvas_->pictures();
    store.set_budget(kHeld * kPictureBytes);
    const std::vector<SpriteInfo> singles = single_frames(kFrames);
    std::vector<const SpriteInfo*> all;
    PictureStore::Frames order;
    for (const SpriteInfo& s : singles) {
        all.push_back(&s);
        order.emplace_back(&s, 0);
    }
    // The first ones come ahead, then a while passes without drawing them.
    store.keep(all, PictureStore::Frames(order.begin(), order.begin() + kHeld));
    store.settle();
    for (int f = 0; f < kHeld; ++f) ASSERT_TRUE(store.holds(singles[f], 0)) << f;
    for (int i = 0; i < 100; ++i) store.frame_done();
    // With the whole order, what comes later finds no room and waits.
    store.keep(all, order);
    store.settle();
    for (int f = 0; f < kHeld; ++f) EXPECT_TRUE(store.holds(singles[f], 0)) << f;
    for (int f = kHeld; f < kFrames; ++f) EXPECT_FALSE(store.holds(singles[f], 0)) << f;
    EXPECT_LE(store.peak_bytes(), store.budget());
}

TEST_F(PictureKeeping, APictureTooBigForTheBudgetIsDecodedWhenDrawn) {
    // 128x128 takes four 64x64 pictures' room: more than a quarter of eight.
    std::ofstream(assets_ / "sprites" / "spr_big.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\">"
        << "<rect width=\"128\" height=\"128\" fill=\"#ff0000\"/></svg>";
    const SpriteInfo big{"spr_big", 1, 128, 128, 0, 0};
    PictureStore& store = canvas_->pictures();
    store.set_budget(8 * kPictureBytes);
    store.keep({&big, &a_});
    store.settle();
    EXPECT_FALSE(store.holds(big, 0));
    EXPECT_TRUE(store.holds(a_, 0));
    canvas_->sprite(big, 0, 10, 10, 1, 1, 0, 1);
    EXPECT_EQ(store.late_loads(), 1);
    EXPECT_GT(pixel_at_20(renderer_, surface_)[0], 200);  // red
}

TEST_F(PictureKeeping, DecodedPicturesWaitingForTheirTexturesStayWithinTheirBound) {
    // The game thread makes one texture a frame, far slower than the
    // workers decode: they wait rather than pile up decoded pictures.
    PictureStore& store = canvas_->pictures();
    store.set_most_waiting(3 * kPictureBytes);
    store.keep({&a_, &b_});
    std::size_t most = 0;
    for (int i = 0; i < 2 * kFrames; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        most = std::max(most, store.decoded_waiting());
        store.adopt_decoded(0);
    }
    EXPECT_LE(most, 3 * kPictureBytes);
    ASSERT_TRUE(arrives(2 * kFrames));
    draw_every_frame(a_);
    draw_every_frame(b_);
    EXPECT_EQ(canvas_->late_loads(), 0);
}

TEST_F(PictureKeeping, ReadyWaitsOnlyForTheFramesAskedFor) {
    PictureStore& store = canvas_->pictures();
    store.keep({&a_}, {});
    store.ready(PictureStore::Frames{{&a_, 2}}, false);
    EXPECT_TRUE(store.holds(a_, 2));
    EXPECT_FALSE(store.holds(a_, 0));
    canvas_->sprite(a_, 2, 10, 10, 1, 1, 0, 1);
    EXPECT_EQ(store.late_loads(), 0);
}

TEST_F(PictureKeeping, AHeadStartsPicturesAreReadyBeforeTheFirstFrame) {
    const Uint32 format = picture_format(renderer_);
    PictureHeadStart head_start(assets_.string(), 1.0, format, pixels::without_alpha(format),
                                {{&a_, 0}, {&b_, 1}});
    PictureStore& store = canvas_->pictures();
    store.take_head_start(head_start);
    EXPECT_TRUE(store.holds(a_, 0));
    EXPECT_TRUE(store.holds(b_, 1));
    // The screen keeps them and waits for nothing: they are drawn at once,
    // as a picture decoded by the store is.
    store.keep({&a_, &b_}, {});
    store.ready(PictureStore::Frames{{&a_, 0}, {&b_, 1}}, false);
    canvas_->sprite(a_, 0, 10, 10, 1, 1, 0, 1);
    const auto from_head_start = pixel_at_20(renderer_, surface_);
    canvas_->sprite(b_, 1, 10, 10, 1, 1, 0, 1);
    EXPECT_EQ(store.late_loads(), 0);
    canvas_->keep({&b_});
    canvas_->sprite(a_, 0, 10, 10, 1, 1, 0, 1);  // decoded by the store this time
    EXPECT_EQ(store.late_loads(), 1);
    EXPECT_EQ(pixel_at_20(renderer_, surface_), from_head_start);
    EXPECT_GT(from_head_start[0], 200);  // red, frame 0
    EXPECT_EQ(err_.str(), "");
}

TEST_F(PictureKeeping, AHeadStartForAnotherDensityIsDropped) {
    const Uint32 format = picture_format(renderer_);
    PictureHeadStart head_start(assets_.string(), 2.0, format, pixels::without_alpha(format),
                                {{&a_, 0}});
    PictureStore& store = canvas_->pictures();
    store.take_head_start(head_start);
    EXPECT_FALSE(store.holds(a_, 0));
    // Drawn anyway, at the store's own density.
    canvas_->sprite(a_, 0, 10, 10, 1, 1, 0, 1);
    EXPECT_EQ(store.late_loads(), 1);
    EXPECT_GT(pixel_at_20(renderer_, surface_)[0], 200);
}

TEST_F(PictureKeeping, ACancelledHeadStartEndsAndGivesNothing) {
    const Uint32 format = picture_format(renderer_);
    PictureHeadStart head_start(assets_.string(), 1.0, format, pixels::without_alpha(format),
                                PictureStore::frames_of({&a_, &b_}));
    head_start.cancel();
    head_start.finish();
    EXPECT_TRUE(head_start.ended());
    // What was decoded before the cancel is still good; the rest is decoded
    // by the store.
    canvas_->pictures().take_head_start(head_start);
    canvas_->prepare({&a_, &b_});
    draw_every_frame(a_);
    draw_every_frame(b_);
    EXPECT_EQ(canvas_->late_loads(), 0);
}

}  // namespace
}  // namespace vimbo
