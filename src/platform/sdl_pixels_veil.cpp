// A veiled picture split in its rectangles of one colour and the rest.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/sdl_pixels.hpp"

namespace vimbo::pixels {

namespace {

constexpr int kSampleStep = 4;
constexpr std::size_t kMostAreas = 1024;
constexpr double kLeastShare = 0.25;  // of the picture the areas must cover

const Uint8* pixel_at(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch +
           static_cast<std::ptrdiff_t>(x) * 4;
}

// The commonest see-through pixel, on a sample of the pixels (false when
// there is none).
bool commonest_see_through(const SDL_Surface* s, Uint32& common) {
    const Uint32 amask = s->format->Amask;
    std::unordered_map<Uint32, int> counts;
    for (int y = 0; y < s->h; y += kSampleStep) {
        const auto* row = reinterpret_cast<const Uint32*>(pixel_at(s, 0, y));
        for (int x = 0; x < s->w; x += kSampleStep) {
            const Uint32 a = row[x] & amask;
            if (a != 0 && a != amask) ++counts[row[x]];
        }
    }
    int most = 0;
    for (const auto& [p, n] : counts) {
        if (n > most) {
            common = p;
            most = n;
        }
    }
    return most > 0;
}

// `r` of the surface, as a surface of its own.
SurfacePtr piece_of(const SDL_Surface* s, const SDL_Rect& r) {
    SurfacePtr p(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, s->format->format));
    if (!p) return nullptr;
    for (int y = 0; y < r.h; ++y) {
        std::memcpy(static_cast<Uint8*>(p->pixels) + static_cast<std::ptrdiff_t>(y) * p->pitch,
                    pixel_at(s, r.x, r.y + y), static_cast<std::size_t>(r.w) * 4);
    }
    return p;
}

}  // namespace

std::size_t VeilSplit::bytes() const {
    std::size_t n = 0;
    for (const Piece& p : mixed) n += pixels::bytes(p.at.w, p.at.h);
    for (const Piece& p : solid) n += pixels::bytes(p.at.w, p.at.h);
    return n;
}

std::unique_ptr<VeilSplit> split_veil(const SDL_Surface* s) {
    if (s == nullptr || s->format->BytesPerPixel != 4 || s->format->Amask == 0) return nullptr;
    Uint32 common = 0;
    if (!commonest_see_through(s, common)) return nullptr;
    std::vector<SDL_Rect> areas = areas_of(s, common);
    std::sort(areas.begin(), areas.end(),
              [](const SDL_Rect& a, const SDL_Rect& b) { return a.w * a.h > b.w * b.h; });
    if (areas.size() > kMostAreas) areas.resize(kMostAreas);
    double covered = 0;
    for (const SDL_Rect& r : areas) covered += static_cast<double>(r.w) * r.h;
    if (covered < kLeastShare * s->w * s->h) return nullptr;
    auto split = std::make_unique<VeilSplit>();
    SDL_GetRGBA(common, s->format, &split->r, &split->g, &split->b, &split->alpha);
    split->width = s->w;
    split->height = s->h;
    // The rest: the picture with the areas cleared, in pieces of their own
    // (most of a veiled picture is in the areas). One band of rows at a time,
    // so that the cleared copy is never the whole picture: no piece reaches
    // across two bands.
    const SurfacePtr band(
        SDL_CreateRGBSurfaceWithFormat(0, s->w, kPartRows, 32, s->format->format));
    if (!band) return nullptr;
    for (int top = 0; top < s->h; top += kPartRows) {
        const int rows = std::min(kPartRows, s->h - top);
        const SurfacePtr rest(SDL_CreateRGBSurfaceWithFormatFrom(band->pixels, s->w, rows, 32,
                                                                 band->pitch, s->format->format));
        if (!rest) return nullptr;
        for (int y = 0; y < rows; ++y) {
            std::memcpy(
                static_cast<Uint8*>(rest->pixels) + static_cast<std::ptrdiff_t>(y) * rest->pitch,
                pixel_at(s, 0, top + y), static_cast<std::size_t>(s->w) * 4);
        }
        for (const SDL_Rect& r : areas) {
            const int from = std::max(r.y, top), to = std::min(r.y + r.h, top + rows);
            if (from >= to) continue;
            const SDL_Rect in_band{r.x, from - top, r.w, to - from};
            SDL_FillRect(rest.get(), &in_band, 0);
        }
        std::vector<SDL_Rect> mixed, solid;
        visible_parts(rest.get(), mixed, solid);
        const auto pieces = [&rest, top](const std::vector<SDL_Rect>& rects,
                                         std::vector<VeilSplit::Piece>& out) {
            for (const SDL_Rect& r : rects) {
                SurfacePtr p = piece_of(rest.get(), r);
                if (!p) return false;
                out.push_back({{r.x, r.y + top, r.w, r.h}, std::move(p)});
            }
            return true;
        };
        if (!pieces(mixed, split->mixed) || !pieces(solid, split->solid)) return nullptr;
    }
    split->areas = std::move(areas);
    return split;
}

}  // namespace vimbo::pixels
