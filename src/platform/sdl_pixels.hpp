// Work on pixels that the canvas and the picture store share: formats,
// trimming, fading and splitting a picture in its areas of one colour and
// the rest (sdl_pixels_veil.cpp); and the
// window's own loops for halving and blending (sdl_pixel_loops.cpp). Safe on
// any thread.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace vimbo {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace vimbo

namespace vimbo::pixels {

// Bytes of a picture of `w` x `h` pixels of four bytes.
std::size_t bytes(int w, int h);
Uint8 alpha_byte(double alpha);
// The pixel the renderer puts a coordinate in field units on: scaled in
// single precision, then truncated.
int to_pixel(double v, float scale);
// A coordinate in field units that the renderer puts on pixel `p` exactly.
float at_pixel(int p, float scale);

// The format's twin without alpha (the format itself when it has no twin).
Uint32 without_alpha(Uint32 format);
// The picture in the format of its texture, trimmed to its visible part
// (see visible_bounds), in one conversion, so that making the texture is a
// plain copy: without alpha when every pixel is opaque (the backgrounds, the
// banner), which the software renderer copies and fades on its fast paths.
// Takes the surface (null when it cannot be converted); `part` is where the
// visible part lies in the picture.
SDL_Surface* visible_in_texture_format(SDL_Surface* surface, Uint32 format, Uint32 opaque_format,
                                       SDL_Rect& part);
// Whether the two formats keep red, green and blue in the same bits of four
// bytes (one of them may have alpha in the rest).
bool same_colours(Uint32 a, Uint32 b);
// The smallest rectangle holding every pixel that is not fully transparent
// (with a pixel's border around it); false when the picture has none or when
// nothing would be trimmed.
bool visible_bounds(const SDL_Surface* s, SDL_Rect& r);

// The pixels with their alpha times `alpha` over 255 (the renderer's own
// rounding), written into the streaming texture of the same size and format.
bool fade_into(const SDL_Surface* in, SDL_Texture* out, Uint8 alpha);
// Rectangles of pixels the colour `p` fills: in bands of a few rows, the
// runs of it that every row of the band shares, merged with the same runs of
// the bands below. Narrow runs and small rectangles are left out.
std::vector<SDL_Rect> areas_of(const SDL_Surface* s, Uint32 p);
// The parts of the picture that are not fully transparent, in blocks of it
// (side by side ones joined): those with some see-through pixel (`mixed`),
// and those of opaque pixels only (`solid`). The blocks are `kPartRows`
// high, from the top: no part reaches across two bands of that many rows.
inline constexpr int kPartRows = 32;
void visible_parts(const SDL_Surface* s, std::vector<SDL_Rect>& mixed,
                   std::vector<SDL_Rect>& solid);

// A picture whose see-through part is mostly one colour (a panel, a banner's
// veil), split: the rectangles of that colour and the rest of its pixels in
// pieces (see visible_parts), each piece with pixels of its own in the
// picture's format, the colour's rectangles cleared in them.
struct VeilSplit {
    struct Piece {
        SDL_Rect at;  // in the picture's pixels
        SurfacePtr pixels;
    };
    Uint8 r = 0, g = 0, b = 0, alpha = 0;  // the colour
    int width = 0, height = 0;             // of the picture
    std::vector<SDL_Rect> areas;           // of the colour, the largest first
    std::vector<Piece> mixed;              // the pieces with see-through pixels
    std::vector<Piece> solid;              // and those of opaque pixels only
    // Of the pieces' pixels.
    std::size_t bytes() const;
};
// The split of a picture of four bytes a pixel with alpha, on its commonest
// see-through colour; null when its rectangles would cover less than a
// quarter of the picture, or when it cannot be made.
std::unique_ptr<VeilSplit> split_veil(const SDL_Surface* s);

// `from` scaled to half its size into `at` of `to` (both of four bytes a
// pixel, `at` half of `from` each way): each pixel the sum of the four it
// stands for, over four, rounded down, in every byte, as SDL's linear scaling
// gives at exactly half (see halving_is_sdls). False when the sizes do not fit.
bool halve(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& at);
// Whether halve() gives exactly what SDL's linear scaling gives here (tried
// once on a patch of every colour).
bool halving_is_sdls();

// The colour (red, green and blue in the low three bytes) blended at `alpha`
// over `at` of the surface of four bytes a pixel, alpha in the high byte, as
// SDL blends a picture of that colour without alpha at that strength: each
// pixel left opaque (see blending_is_sdls).
void blend_colour(SDL_Surface* s, const SDL_Rect& at, Uint32 colour, Uint8 alpha);
// Whether blend_colour() gives exactly what SDL's blending gives here (tried
// once on a patch of every colour at a few strengths).
bool blending_is_sdls();

}  // namespace vimbo::pixels
