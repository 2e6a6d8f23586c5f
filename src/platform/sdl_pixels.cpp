/*
 * Turns decoded pictures into pixels fit for textures, and finds which parts of them are worth
 * drawing separately. `visible_in_texture_format` is the main path: it makes sure of an alpha
 * channel, finds the visible bounds, chooses the format with or without alpha, and copies only if
 * something has to change. `fade_into` writes a fainter copy into a texture, while `areas_of` and
 * `visible_parts` cut a surface into rectangles of one pixel value, or by how opaque its blocks
 * are. Nothing is remembered between calls; the scanning loops read pixels as 32-bit words, and
 * where no check stands before them the caller must pass such a surface.
 */
#include "platform/sdl_pixels.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vimbo::pixels {

namespace {
// Transparent pixels kept around a picture's visible part, so that a scaled
// picture's edges blend into nothing as they did before the margins went.
constexpr int kTrimBorder = 1;

}  // namespace

// Widened before multiplying: 40000 by 20000 pixels take 3.2 billion bytes, more than a 32-bit int
// holds.
std::size_t bytes(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

Uint8 alpha_byte(double alpha) {
    // Clamped first so that the cast cannot wrap; 0.5 gives 127.5, which rounds away from zero to
    // 128.
    return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
}

int to_pixel(double v, float scale) {
    // The cast cuts towards zero, for negative positions too: -3.5 becomes -3.
    return static_cast<int>(static_cast<float>(v) * scale);
}

float at_pixel(int p, float scale) {
    constexpr float kHalf = 0.5F;
    // Aims at the middle of the pixel, so that `to_pixel` finds the same one despite float
    // rounding. At scale 2, pixel 7 gives 3.75 and back 7.5, cut to 7; pixel -3 gives -1.75 and
    // back -3.5, cut to -3.
    return (static_cast<float>(p) + (p < 0 ? -kHalf : kHalf)) / scale;
}

Uint32 without_alpha(Uint32 format) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    // A format without alpha, or one that has no twin, comes back unchanged, so a caller can tell
    // by comparing that there is nothing to gain.
    if (SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) == SDL_FALSE || a == 0) {
        return format;
    }
    const Uint32 twin = SDL_MasksToPixelFormatEnum(bpp, r, g, b, 0);
    return twin == SDL_PIXELFORMAT_UNKNOWN ? format : twin;
}

namespace {

bool every_pixel_opaque(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f->Amask == 0) return true;
    // Pixels of another size are not looked at; answering no keeps the format with alpha.
    if (f->BytesPerPixel != 4) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & f->Amask) != f->Amask) return false;
        }
    }
    return true;
}

}  // namespace

namespace {

// Plain pixels with alpha, or else the surface in `format` (where a palette's
// or a colour key's transparency becomes alpha). Takes the surface.
SDL_Surface* with_alpha(SDL_Surface* surface, Uint32 format) {
    if (surface->format->BytesPerPixel == 4 && surface->format->Amask != 0 &&
        SDL_HasColorKey(surface) == SDL_FALSE) {
        return surface;
    }
    // The old surface is freed even when the conversion fails, so the caller owns only what is
    // returned, which may be null.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// `part` of the surface in the format, copied as it is (no blending).
SDL_Surface* copy_part(SDL_Surface* surface, const SDL_Rect& part, Uint32 format) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, format);
    if (out == nullptr) return nullptr;
    // With blending on, see-through pixels would be mixed into the new surface's empty ones
    // instead of being copied with their alpha.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_Rect from = part;
    if (SDL_BlitSurface(surface, &from, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace

// Takes `surface` in every case, and the caller owns the result, which may be the same surface.
// `part` tells where the result lies in the whole picture. Null comes back for a null surface or
// when a conversion or copy fails.
SDL_Surface* visible_in_texture_format(SDL_Surface* surface, Uint32 format, Uint32 opaque_format,
                                       SDL_Rect& part) {
    if (surface == nullptr || (surface = with_alpha(surface, format)) == nullptr) return nullptr;
    // Set beforehand because `visible_bounds` leaves it alone when the surface has no alpha to
    // look at.
    part = {0, 0, surface->w, surface->h};
    // Only the visible part is kept: many pictures (the title's frames, the
    // walls) are mostly transparent; a picture with nothing to trim may be
    // wholly opaque.
    const bool trimmed = visible_bounds(surface, part);
    // The tests go from cheap to dear: the scan of every pixel runs only when it could change the
    // format. A trimmed picture needs no scan, as the border kept on a trimmed side is
    // transparent.
    const Uint32 target =
        !trimmed && opaque_format != format && every_pixel_opaque(surface) ? opaque_format : format;
    if (!trimmed && surface->format->format == target) return surface;
    SDL_Surface* converted = copy_part(surface, part, target);
    SDL_FreeSurface(surface);
    return converted;
}

// Alpha is left out of the comparison, so a 32-bit format and its twin from `without_alpha` count
// as the same.
bool same_colours(Uint32 a, Uint32 b) {
    int bpp_a = 0, bpp_b = 0;
    Uint32 ra = 0, ga = 0, ba = 0, aa = 0, rb = 0, gb = 0, bb = 0, ab = 0;
    return SDL_PixelFormatEnumToMasks(a, &bpp_a, &ra, &ga, &ba, &aa) == SDL_TRUE &&
           SDL_PixelFormatEnumToMasks(b, &bpp_b, &rb, &gb, &bb, &ab) == SDL_TRUE && bpp_a == 32 &&
           bpp_b == 32 && ra == rb && ga == gb && ba == bb;
}

// True when `r` is smaller than the surface. Visible columns 10 to 19 of 100 give x = 9 and w =
// 12, with the border on both sides.
bool visible_bounds(const SDL_Surface* s, SDL_Rect& r) {
    const Uint32 amask = s->format->Amask;
    if (amask == 0 || s->format->BytesPerPixel != 4) return false;
    // The bounds start inside out, so the first visible row sets them all, and `x1` still at -1
    // means there was none.
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        int first = 0;
        while (first < s->w && (row[first] & amask) == 0) ++first;
        if (first == s->w) continue;
        // No lower bound is needed: the walk back stops at `first` at the latest, which is
        // visible.
        int last = s->w - 1;
        while ((row[last] & amask) == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) x0 = x1 = y0 = y1 = 0;  // nothing visible: one transparent pixel will do
    // The border is cut off at the picture's edges; a wholly transparent picture ends up at most 2
    // by 2 pixels.
    x0 = std::max(0, x0 - kTrimBorder);
    y0 = std::max(0, y0 - kTrimBorder);
    x1 = std::min(s->w - 1, x1 + kTrimBorder);
    y1 = std::min(s->h - 1, y1 + kTrimBorder);
    r = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return r.w != s->w || r.h != s->h;
}

// `out` must be a lockable texture at least as large as `in`, with the same 32-bit layout. False
// means that the lock failed and nothing was written.
bool fade_into(const SDL_Surface* in, SDL_Texture* out, Uint8 alpha) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(out, nullptr, &pixels, &pitch) != 0) return false;
    const Uint32 amask = in->format->Amask;
    const Uint8 ashift = in->format->Ashift;
    for (int y = 0; y < in->h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(in->pixels) + static_cast<std::ptrdiff_t>(y) * in->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) +
                                             static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < in->w; ++x) {
            // m / 255 for every m up to 255 * 255, without a division, so
            // that the loop runs on whole vectors of pixels.
            const Uint32 m = ((from[x] & amask) >> ashift) * alpha;
            // Full alpha at 128: m = 32640, and (32640 + 1 + 127) >> 8 = 128. The colours stay as
            // they are, since only the alpha carries the fade.
            const Uint32 faded = (m + 1 + (m >> 8)) >> 8;
            to[x] = (from[x] & ~amask) | (faded << ashift);
        }
    }
    SDL_UnlockTexture(out);
    return true;
}

// Finds rectangles holding nothing but the pixel value `p`, by following runs down the surface in
// bands of rows. `open` holds the rectangles that reached the previous band, `next` those of this
// one.
std::vector<SDL_Rect> areas_of(const SDL_Surface* s, Uint32 p) {
    constexpr int kMinRun = 16;
    constexpr int kBand = 4;
    constexpr int kMinArea = 1024;  // pixels: a smaller one costs more to copy than it saves
    using Runs = std::vector<std::pair<int, int>>;  // [from, to)
    const auto runs_of = [s, p](int y, Runs& out) {
        out.clear();
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w;) {
            if (row[x] != p) {
                ++x;
                continue;
            }
            int end = x;
            while (end < s->w && row[end] == p) ++end;
            out.emplace_back(x, end);
            x = end;
        }
    };
    const auto shared = [](const Runs& a, const Runs& b, Runs& out) {
        out.clear();
        for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
            // Both lists are sorted and their runs do not touch, so one walk is enough: [0, 20)
            // and [5, 30) share [5, 20), then the run that ends first is left behind.
            const int from = std::max(a[i].first, b[j].first);
            const int to = std::min(a[i].second, b[j].second);
            if (from < to) out.emplace_back(from, to);
            if (a[i].second < b[j].second) {
                ++i;
            } else {
                ++j;
            }
        }
    };
    std::vector<SDL_Rect> done, open, next;
    Runs band, row, both;
    for (int top = 0; top <= s->h; top += kBand) {
        next.clear();
        const int rows = std::min(kBand, s->h - top);
        if (rows > 0) {
            runs_of(top, band);
            // After each row `band` holds only the columns that were `p` in all rows so far, so an
            // empty one ends the work early.
            for (int y = top + 1; y < top + rows && !band.empty(); ++y) {
                runs_of(y, row);
                shared(band, row, both);
                band.swap(both);
            }
            for (const auto& [from, to] : band) {
                if (to - from >= kMinRun) next.push_back({from, top, to - from, rows});
            }
        }
        for (SDL_Rect& r : next) {
            // Only the same left edge and width carry on a rectangle; {10, 0, 40, 4} and {10, 4,
            // 40, 4} become {10, 0, 40, 8}. A change of either starts a new one.
            const auto same = std::find_if(open.begin(), open.end(), [&r](const SDL_Rect& o) {
                return o.x == r.x && o.w == r.w;
            });
            if (same == open.end()) continue;
            r.y = same->y;
            r.h += same->h;
            same->w = 0;  // carried on
        }
        for (const SDL_Rect& o : open) {
            // Those not carried on are finished. One 40 pixels wide needs seven full bands to be
            // kept: 40 * 28 = 1120, while six make only 960.
            if (o.w > 0 && o.w * o.h >= kMinArea) done.push_back(o);
        }
        open.swap(next);
    }
    return done;
}

// Adds to the two lists without clearing them. Neighbouring blocks of one kind are joined along a
// band but not from band to band, and wholly transparent blocks go into neither list.
void visible_parts(const SDL_Surface* s, std::vector<SDL_Rect>& mixed,
                   std::vector<SDL_Rect>& solid) {
    constexpr int kBlock = kPartRows;
    enum class Block { empty, some, full };
    const Uint32 amask = s->format->Amask;
    const int blocks = (s->w + kBlock - 1) / kBlock;
    // Per block of the band: the alpha bits of its pixels or-ed and and-ed.
    std::vector<Uint32> any(static_cast<std::size_t>(blocks)), all(any.size());
    const auto kind_of = [&](int left) {
        const auto b = static_cast<std::size_t>(left / kBlock);
        // Full when the and-ed bits kept the whole mask, empty when the or-ed ones stayed zero.
        return all[b] == amask ? Block::full : any[b] != 0 ? Block::some : Block::empty;
    };
    for (int top = 0; top < s->h; top += kBlock) {
        const int rows = std::min(kBlock, s->h - top);
        std::fill(any.begin(), any.end(), 0);
        std::fill(all.begin(), all.end(), amask);
        for (int y = top; y < top + rows; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
            for (int b = 0; b < blocks; ++b) {
                Uint32 some = 0, every = amask;
                for (int x = b * kBlock; x < std::min((b + 1) * kBlock, s->w); ++x) {
                    some |= row[x] & amask;
                    every &= row[x] & amask;
                }
                any[static_cast<std::size_t>(b)] |= some;
                all[static_cast<std::size_t>(b)] &= every;
            }
        }
        Block run = Block::empty;
        int from = 0;  // where the current run of blocks began
        // Runs one step past the right edge, where the block counts as empty, so that a run
        // reaching the edge is closed as well. Kinds some, some, full, empty give one mixed
        // rectangle two blocks wide and one solid block.
        for (int left = 0;; left += kBlock) {
            const bool end = left >= s->w;
            const Block b = end ? Block::empty : kind_of(left);
            if (b != run && run != Block::empty) {
                (run == Block::full ? solid : mixed)
                    .push_back({from, top, std::min(left, s->w) - from, rows});
            }
            if (end) break;
            // Moved only after the finished run was stored, which still needed its old start.
            if (b != run) from = left;
            run = b;
        }
    }
}

}  // namespace vimbo::pixels
