// Pictures of the cats in cans keep what they show inside their top edge: the
// bristling tail and the pichi's bow, the anger marks of a cat coming out of
// its can, and the sleeping cat's Z's were once cut off there. Read from the
// build's own drawings of them (1x).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The most opaque pixel of the picture's top row (0 to 255), or -1 when the
// picture cannot be read.
int top_row_ink(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (loaded == nullptr) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (s == nullptr) return -1;
    int most = 0;
    SDL_LockSurface(s);
    const auto* row = static_cast<const Uint8*>(s->pixels);
    for (int x = 0; x < s->w; ++x) most = std::max<int>(most, row[x * 4 + 3]);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return most;
}

TEST(SpriteEdges, CatsInCansKeepInsideTheirTopEdge) {
    const std::vector<std::string> pictures = {
        "spr_cat_tail_angry_0", "spr_cat_tail_angry_1", "spr_catncan_piju_4", "spr_catncan_piju_5",
        "spr_catncan_pichi_4",  "spr_catncan_pichi_5",  "spr_catncan_0",      "spr_catncan_1",
        "spr_catncan_2",        "spr_catncan_3"};
    constexpr int kFaint = 16;  // the edge of a soft shadow, no drawing
    const fs::path dir = fs::path(VIMBO_BINARY_DIR) / "assets/sprites/1x";
    for (const std::string& p : pictures) {
        SCOPED_TRACE(p);
        const int ink = top_row_ink(dir / (p + ".png"));
        EXPECT_GE(ink, 0) << "cannot read it";
        EXPECT_LE(ink, kFaint);
    }
}

}  // namespace
