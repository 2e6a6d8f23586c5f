// The window's own loops for two things SDL does slowly on every frame:
// halving a 2x frame into a window of the field's size, and blending a
// translucent colour over the frame. Each gives SDL's pixels exactly, and
// checks that once against SDL itself before it is used.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/sdl_pixels.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vimbo::pixels {

namespace {

// Four pixels of each byte's mean of four, rounded down.
Uint32 mean_of_four(Uint32 a, Uint32 b, Uint32 c, Uint32 d) {
    constexpr Uint32 kByte = 0xFF;
    constexpr int kBits = 8, kBytes = 4;
    Uint32 out = 0;
    for (int k = 0; k < kBits * kBytes; k += kBits) {
        // Each byte is summed in a word of its own, up to 4 * 255 = 1020, so no carry reaches the
        // byte beside it: 255, 255, 255 and 254 make 1019, and 1019 >> 2 is 254.
        const Uint32 sum =
            ((a >> k) & kByte) + ((b >> k) & kByte) + ((c >> k) & kByte) + ((d >> k) & kByte);
        out |= (sum >> 2) << k;
    }
    return out;
}

// One row of the half: `n` pixels from the two rows above them.
void halve_row(const Uint32* top, const Uint32* bottom, Uint32* out, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Two pixels of the half from four pixels of each row, in sixteen bits
    // a byte: the rows added, then each pixel to its neighbour.
    const auto two = [zero](__m128i t, __m128i b) {
        const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
        // `lo` holds the column sums of pixels 0 and 1, `hi` those of 2 and 3. The low halves
        // together are pixels 0 and 2, the high halves 1 and 3, so one addition gives 0 + 1 and 2
        // + 3.
        const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
        return _mm_srli_epi16(sum, 2);
    };
    constexpr int kStep = 4;  // pixels of the half at once
    // A step reads eight pixels of each row, up to index 2 * x + 7, which stays inside the 2 * n
    // there are. The loads and the store are the unaligned kind, as a row may start at any pixel.
    for (; x + kStep <= n; x += kStep) {
        const auto* t = reinterpret_cast<const __m128i*>(top + 2 * x);
        const auto* b = reinterpret_cast<const __m128i*>(bottom + 2 * x);
        const __m128i first = two(_mm_loadu_si128(t), _mm_loadu_si128(b));
        const __m128i second = two(_mm_loadu_si128(t + 1), _mm_loadu_si128(b + 1));
        // The means are at most 255, so the saturating pack back to bytes changes none of them.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(first, second));
    }
#endif
    // What the vectors leave: at most three pixels, or the whole row without SSE2.
    for (; x < n; ++x) {
        out[x] = mean_of_four(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
    }
}

}  // namespace

// Fills the rectangle `at` of `to`, its row y coming from rows 2 * y and 2 * y + 1 of `from`. The
// work goes byte by byte and looks at no channel masks, so both surfaces must have their channels
// in the same order. False means that nothing was written.
bool halve(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& at) {
    // `from` must be exactly twice `at`, so a frame of odd width or height is refused. With the
    // bounds of `at`, this keeps the row loops, which check nothing themselves, inside both
    // surfaces.
    if (from->format->BytesPerPixel != 4 || to->format->BytesPerPixel != 4 || at.x < 0 ||
        at.y < 0 || at.x + at.w > to->w || at.y + at.h > to->h || from->w != 2 * at.w ||
        from->h != 2 * at.h) {
        return false;
    }
    const auto row = [](const SDL_Surface* s, int y) {
        return static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    };
    for (int y = 0; y < at.h; ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) +
                                              static_cast<std::ptrdiff_t>(at.y + y) * to->pitch) +
                    at.x;
        halve_row(reinterpret_cast<const Uint32*>(row(from, 2 * y)),
                  reinterpret_cast<const Uint32*>(row(from, 2 * y + 1)), out, at.w);
    }
    return true;
}

bool halving_is_sdls() {
    // A static's initialiser runs once, at the first call, so later calls cost only the read. A
    // surface that could not be made counts as a mismatch.
    static const bool same = [] {
        // A half 19 pixels wide takes four vector steps of four pixels and then three pixels in
        // the plain loop, so both are compared.
        constexpr int kW = 38, kH = 10;  // odd halves: the last pixels go one by one
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* sdls =
            SDL_CreateRGBSurfaceWithFormat(0, kW / 2, kH / 2, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* ours =
            SDL_CreateRGBSurfaceWithFormat(0, kW / 2, kH / 2, 32, SDL_PIXELFORMAT_ARGB8888);
        bool ok = from != nullptr && sdls != nullptr && ours != nullptr;
        if (ok) {
            std::uint32_t seed = 2024;
            for (int y = 0; y < kH; ++y) {
                auto* r = reinterpret_cast<Uint32*>(static_cast<Uint8*>(from->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * from->pitch);
                for (int x = 0; x < kW; ++x) {
                    seed = seed * 1664525U + 1013904223U;  // every byte of every value
                    r[x] = seed;
                }
            }
            ok = SDL_SoftStretchLinear(from, nullptr, sdls, nullptr) == 0 &&
                 halve(from, ours, {0, 0, kW / 2, kH / 2});
            // Only the 19 * 4 = 76 bytes of pixels in a row are compared, since a pitch may be
            // longer than that.
            for (int y = 0; ok && y < kH / 2; ++y) {
                ok = std::memcmp(static_cast<Uint8*>(sdls->pixels) + y * sdls->pitch,
                                 static_cast<Uint8*>(ours->pixels) + y * ours->pitch,
                                 static_cast<std::size_t>(kW / 2) * 4) == 0;
            }
        }
        SDL_FreeSurface(from);
        SDL_FreeSurface(sdls);
        SDL_FreeSurface(ours);
        return ok;
    }();
    return same;
}

namespace {

constexpr Uint32 kRedBlue = 0xFF00FFU, kGreen = 0xFF00U, kOpaque = 0xFF000000U;
constexpr Uint8 kHalf = 128;

// SDL's own arithmetic: red and blue in one word, green in another.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void blend_row(Uint32* d, int n, Uint32 s, Uint32 alpha) {
    const Uint32 s1 = s & kRedBlue, s2 = s & kGreen;
    for (int x = 0; x < n; ++x) {
        const Uint32 p = d[x];
        const Uint32 d1 = p & kRedBlue, d2 = p & kGreen;
        // The differences may wrap below zero; the masks drop what spills over. Blue 255 under
        // blue 0 at alpha 127: -255 * 127 = -32385, which shifted and added to 255 leaves 128 in
        // the low byte and a stray bit 24, outside the mask. The old alpha is not read: the result
        // is opaque.
        d[x] = ((d1 + (((s1 - d1) * alpha) >> 8)) & kRedBlue) |
               ((d2 + (((s2 - d2) * alpha) >> 8)) & kGreen) | kOpaque;
    }
}

// At half strength SDL takes each byte's mean.
void blend_row_half(Uint32* d, int n, Uint32 s) {
    constexpr Uint32 kHigh = 0xFEFEFEU, kLow = 0x010101U;
    for (int x = 0; x < n; ++x) {
        // Clearing each low bit first keeps the shift from moving it into the byte below; the last
        // term gives back the one lost when both are odd. 255 and 101 make (254 + 100) / 2 + 1 =
        // 178, 255 and 100 make 177.
        d[x] = ((((s & kHigh) + (d[x] & kHigh)) >> 1) + (s & d[x] & kLow)) | kOpaque;
    }
}

}  // namespace

// `at` is not clipped, so it must lie inside the surface, whose pixels must be four bytes with the
// colours in the low three, ordered as in `colour`. The top byte of `colour` is ignored.
void blend_colour(SDL_Surface* s, const SDL_Rect& at, Uint32 colour, Uint8 alpha) {
    for (int y = at.y; y < at.y + at.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * s->pitch) +
                    at.x;
        if (alpha == kHalf) {
            blend_row_half(row, at.w, colour);
        } else {
            blend_row(row, at.w, colour, alpha);
        }
    }
}

bool blending_is_sdls() {
    static const bool same = [] {
        constexpr int kW = 37, kH = 5;
        SDL_Surface* colour = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        bool ok = colour != nullptr && sdls != nullptr && ours != nullptr;
        std::uint32_t seed = 77;
        const Uint32 colours[] = {0x1E1A2EU, 0xFFFFFFU, 0x000000U, 0xFFD23FU};
        // 127 and 129 lie on either side of the half, so the general loop is tried right next to
        // the special one.
        const Uint8 strengths[] = {1, 46, 127, kHalf, 129, 200, 254};
        for (const Uint32 c : colours) {
            for (const Uint8 a : strengths) {
                // This leaves the inner loop only, but `ok` stays false, so the remaining colours
                // end here at once too.
                if (!ok) break;
                for (int y = 0; y < kH; ++y) {
                    for (int x = 0; x < kW; ++x) {
                        seed = seed * 1664525U + 1013904223U;  // every byte of every value
                        // Both surfaces get the same background, and `seed` runs on, so each pair
                        // of colour and strength meets new pixels.
                        for (SDL_Surface* s : {sdls, ours}) {
                            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) *
                                                          s->pitch)[x] = seed;
                        }
                    }
                }
                SDL_FillRect(colour, nullptr, c);
                SDL_SetSurfaceBlendMode(colour, SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceAlphaMod(colour, a);
                ok = SDL_BlitSurface(colour, nullptr, sdls, nullptr) == 0;
                blend_colour(ours, {0, 0, kW, kH}, c, a);
                for (int y = 0; ok && y < kH; ++y) {
                    // The alpha bytes are compared too, so SDL must also have left each pixel
                    // opaque over a background of mixed alpha.
                    ok = std::memcmp(static_cast<Uint8*>(sdls->pixels) + y * sdls->pitch,
                                     static_cast<Uint8*>(ours->pixels) + y * ours->pitch,
                                     static_cast<std::size_t>(kW) * 4) == 0;
                }
            }
        }
        SDL_FreeSurface(colour);
        SDL_FreeSurface(sdls);
        SDL_FreeSurface(ours);
        return ok;
    }();
    return same;
}

}  // namespace vimbo::pixels
