// The canvas's fast paths on the software renderer: a large picture drawn
// faded through a copy with the fade in its alpha, a large picture with a
// veil of one colour drawn as that colour's rectangles and the rest, and
// translucent rectangles filled from strips of their colour.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/sdl_canvas.hpp"
#include "platform/sdl_pixels.hpp"

namespace vimbo {

namespace {

// Pictures at least this large (in field units squared) drawn faded get a
// faded copy: the banners and overlays that fade over the whole screen.
constexpr double kFadedCopyMinArea = 200.0 * 200.0;
// Pictures at least this large (in field units squared) are looked at for a
// veil of one colour to split off: the panels and banners over the screen.
constexpr double kSplitMinArea = 100000;
// Rows of pixels in one strip of a translucent rectangle's colour.
constexpr int kFillStripRows = 64;

}  // namespace

SurfacePtr SdlCanvas::read_back(SDL_Texture* t) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 || SDL_BYTESPERPIXEL(format_) != 4) {
        return nullptr;
    }
    TexturePtr target(SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, w, h));
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format_));
    if (!target || !pixels) return nullptr;
    // The frame being drawn goes on afterwards as it was.
    SDL_Texture* drawing_into = SDL_GetRenderTarget(renderer_);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect viewport{}, clip{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer_, &clip);
    bool ok = SDL_SetRenderTarget(renderer_, target.get()) == 0;
    if (ok) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(t, SDL_ALPHA_OPAQUE);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        ok = SDL_RenderCopy(renderer_, t, nullptr, nullptr) == 0 &&
             SDL_RenderReadPixels(renderer_, nullptr, format_, pixels->pixels, pixels->pitch) == 0;
    }
    SDL_SetRenderTarget(renderer_, drawing_into);
    if (drawing_into != nullptr) {
        SDL_RenderSetScale(renderer_, sx, sy);
        SDL_RenderSetViewport(renderer_, &viewport);
        SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    }
    if (!ok) return nullptr;
    return pixels;
}

PictureSplit* SdlCanvas::split(Picture& pic) {
    constexpr int kSampleStep = 4;
    constexpr std::size_t kMostAreas = 1024;
    constexpr double kLeastShare = 0.25;  // of the picture the areas must cover
    if (pic.split_tried) return pic.split.get();
    pic.split_tried = true;
    if (pic.opaque || !pic.texture || pic.part_w * pic.part_h < kSplitMinArea) return nullptr;
    SurfacePtr pixels = read_back(pic.texture.get());
    if (!pixels) return nullptr;
    const SDL_PixelFormat* f = pixels->format;
    // The commonest see-through colour, on a sample of the pixels.
    std::unordered_map<Uint32, int> counts;
    for (int y = 0; y < pixels->h; y += kSampleStep) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pixels->pitch);
        for (int x = 0; x < pixels->w; x += kSampleStep) {
            const Uint32 a = row[x] & f->Amask;
            if (a != 0 && a != f->Amask) ++counts[row[x]];
        }
    }
    Uint32 common = 0;
    int most = 0;
    for (const auto& [p, n] : counts) {
        if (n > most) {
            common = p;
            most = n;
        }
    }
    if (most == 0) return nullptr;
    std::vector<SDL_Rect> areas = pixels::areas_of(pixels.get(), common);
    std::sort(areas.begin(), areas.end(),
              [](const SDL_Rect& a, const SDL_Rect& b) { return a.w * a.h > b.w * b.h; });
    if (areas.size() > kMostAreas) areas.resize(kMostAreas);
    double covered = 0;
    for (const SDL_Rect& r : areas) covered += static_cast<double>(r.w) * r.h;
    if (covered < kLeastShare * pixels->w * pixels->h) return nullptr;
    auto sp = std::make_unique<PictureSplit>();
    SDL_GetRGBA(common, f, &sp->colour.r, &sp->colour.g, &sp->colour.b, &sp->alpha);
    for (const SDL_Rect& r : areas) SDL_FillRect(pixels.get(), &r, 0);
    sp->areas = std::move(areas);
    sp->width = pixels->w;
    sp->height = pixels->h;
    std::vector<SDL_Rect> mixed, opaque;
    pixels::visible_parts(pixels.get(), mixed, opaque);
    const auto at = [&pixels](const SDL_Rect& r) {
        return static_cast<const Uint8*>(pixels->pixels) +
               static_cast<std::ptrdiff_t>(r.y) * pixels->pitch + r.x * 4;
    };
    // Each piece keeps only its own pixels: most of a veiled picture is in
    // the areas.
    for (const SDL_Rect& r : opaque) {
        // The opaque pieces' pixels as they are, their alpha left unread.
        PicturePiece p{r, nullptr, nullptr};
        if (pixels::same_colours(f->format, opaque_format_)) {
            p.texture.reset(
                SDL_CreateTexture(renderer_, opaque_format_, SDL_TEXTUREACCESS_STATIC, r.w, r.h));
        }
        if (p.texture && SDL_UpdateTexture(p.texture.get(), nullptr, at(r), pixels->pitch) == 0) {
            store_.grew(pic, pixels::bytes(r.w, r.h));
            sp->solid.push_back(std::move(p));
        } else {
            mixed.push_back(r);  // drawn with the rest
        }
    }
    for (const SDL_Rect& r : mixed) {
        PicturePiece p{r, SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, f->format)),
                       TexturePtr(SDL_CreateTexture(renderer_, f->format,
                                                    SDL_TEXTUREACCESS_STREAMING, r.w, r.h))};
        if (!p.pixels || !p.texture) return nullptr;
        for (int y = 0; y < r.h; ++y) {
            std::memcpy(static_cast<Uint8*>(p.pixels->pixels) +
                            static_cast<std::ptrdiff_t>(y) * p.pixels->pitch,
                        at(r) + static_cast<std::ptrdiff_t>(y) * pixels->pitch,
                        static_cast<std::size_t>(r.w) * 4);
        }
        SDL_SetTextureBlendMode(p.texture.get(), SDL_BLENDMODE_BLEND);
        store_.grew(pic, 2 * pixels::bytes(r.w, r.h));
        sp->pieces.push_back(std::move(p));
    }
    pic.split = std::move(sp);
    return pic.split.get();
}

bool SdlCanvas::draw_split(Picture& pic, const SDL_Rect& at, Uint8 alpha) {
    // Only onto pixels of the pictures' own layout do the pieces take the
    // renderer's fast loops (a bare surface's layout is not known).
    const Uint32 drawing = drawing_format();
    if (drawing == SDL_PIXELFORMAT_UNKNOWN || !pixels::same_colours(drawing, format_)) return false;
    int w = 0, h = 0;
    if (SDL_QueryTexture(pic.texture.get(), nullptr, nullptr, &w, &h) != 0 || at.w != w ||
        at.h != h) {
        return false;  // scaled: drawn whole
    }
    PictureSplit* sp = split(pic);
    if (sp == nullptr || at.w != sp->width || at.h != sp->height) return false;
    if (sp->rest_alpha != alpha) {
        for (const PicturePiece& p : sp->pieces) {
            if (!pixels::fade_into(p.pixels.get(), p.texture.get(), alpha)) return false;
        }
        sp->rest_alpha = alpha;
    }
    // The areas at the strength the faded copy would give their pixels.
    const Uint32 m = static_cast<Uint32>(sp->alpha) * alpha;
    const auto veil = static_cast<Uint8>((m + 1 + (m >> 8)) >> 8);
    if (veil != 0) {
        for (const SDL_Rect& r : sp->areas) {
            if (!fill_pixels({at.x + r.x, at.y + r.y, r.w, r.h}, sp->colour, veil)) return false;
        }
    }
    for (const PicturePiece& p : sp->pieces) {
        SDL_SetTextureAlphaMod(p.texture.get(), SDL_ALPHA_OPAQUE);
        SDL_SetTextureColorMod(p.texture.get(), 255, 255, 255);
        copy_at_pixel(p.texture.get(), nullptr, at.x + p.at.x, at.y + p.at.y, p.at.w, p.at.h);
    }
    // Opaque pieces at the fade's strength: a constant alpha, the renderer's
    // fast loop (at full strength, a plain copy).
    for (const PicturePiece& p : sp->solid) {
        SDL_SetTextureBlendMode(
            p.texture.get(), alpha == SDL_ALPHA_OPAQUE ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(p.texture.get(), alpha);
        SDL_SetTextureColorMod(p.texture.get(), 255, 255, 255);
        copy_at_pixel(p.texture.get(), nullptr, at.x + p.at.x, at.y + p.at.y, p.at.w, p.at.h);
    }
    return true;
}

SDL_Texture* SdlCanvas::at_strength(Picture& pic, Uint8 alpha) {
    SDL_Texture* t = pic.texture.get();
    // The software renderer fades a picture with transparent pixels in a
    // slow generic loop; a copy with the fade in its alpha is blended on its
    // fast path. The copy is made again only when the fade changes.
    if (alpha == SDL_ALPHA_OPAQUE || pic.opaque || pic.fade_failed ||
        pic.part_w * pic.part_h < kFadedCopyMinArea) {
        return t;
    }
    if (!pic.faded) {
        pic.pixels = read_back(t);
        if (pic.pixels) {
            pic.faded.reset(SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING,
                                              pic.pixels->w, pic.pixels->h));
        }
        if (!pic.faded) {
            pic.fade_failed = true;
            pic.pixels.reset();
            return t;
        }
        SDL_SetTextureBlendMode(pic.faded.get(), SDL_BLENDMODE_BLEND);
        store_.grew(pic, 2 * pixels::bytes(pic.pixels->w, pic.pixels->h));
    }
    if (pic.faded_alpha == alpha) return pic.faded.get();
    if (!pixels::fade_into(pic.pixels.get(), pic.faded.get(), alpha)) return t;
    pic.faded_alpha = alpha;
    return pic.faded.get();
}

bool SdlCanvas::fill_pixels(const SDL_Rect& px, Color c, Uint8 alpha) {
    // The renderer blends a translucent fill one pixel at a time; strips of
    // the colour are blended by its fast loops, to within a unit of the same
    // colour. Without alpha, in the drawing's own format, copied at that
    // strength (the fastest); else with the strength in every pixel.
    const Uint32 drawing = drawing_format();
    const Uint32 opaque =
        drawing == SDL_PIXELFORMAT_UNKNOWN ? drawing : pixels::without_alpha(drawing);
    const bool tinted = opaque != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(opaque) == 4 &&
                        !SDL_ISPIXELFORMAT_ALPHA(opaque);
    const Uint32 format = tinted ? opaque : format_;
    const Uint8 baked = tinted ? SDL_ALPHA_OPAQUE : alpha;
    if (SDL_BYTESPERPIXEL(format) != 4) return false;
    if (tinted && blend_on_surface(px, c, alpha)) return true;
    const int x = px.x, y = px.y, w = px.w, h = px.h;
    auto it = std::find_if(fill_strips_.begin(), fill_strips_.end(), [&](const FillStrip& f) {
        return f.color == c && f.alpha == baked && f.format == format;
    });
    if (it == fill_strips_.end() || it->width < w) {
        if (it != fill_strips_.end()) fill_strips_.erase(it);
        FillStrip strip{c, baked, format,
                        TexturePtr(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, w,
                                                     kFillStripRows)),
                        w};
        SDL_PixelFormat* f = SDL_AllocFormat(format);
        if (!strip.texture || f == nullptr) {
            SDL_FreeFormat(f);
            return false;
        }
        const std::vector<Uint32> pixels(static_cast<std::size_t>(w) * kFillStripRows,
                                         SDL_MapRGBA(f, c.r, c.g, c.b, baked));
        SDL_FreeFormat(f);
        SDL_UpdateTexture(strip.texture.get(), nullptr, pixels.data(), w * 4);
        SDL_SetTextureBlendMode(strip.texture.get(), SDL_BLENDMODE_BLEND);
        fill_strips_.push_front(std::move(strip));
        if (fill_strips_.size() > kFillStrips) fill_strips_.pop_back();
        it = fill_strips_.begin();
    } else {
        fill_strips_.splice(fill_strips_.begin(), fill_strips_, it);
    }
    SDL_Texture* t = it->texture.get();
    SDL_SetTextureAlphaMod(t, tinted ? alpha : SDL_ALPHA_OPAQUE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    for (int row = 0; row < h; row += kFillStripRows) {
        const int rows = std::min(kFillStripRows, h - row);
        const SDL_Rect part{0, 0, w, rows};
        copy_at_pixel(t, &part, x, y + row, w, rows);
    }
    return true;
}

bool SdlCanvas::blend_on_surface(const SDL_Rect& px, Color c, Uint8 alpha) {
    // Only on the window's own frame pixels, whole (no clip), in the one
    // layout whose blending is known.
    if (surface_ == nullptr || surface_->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_GetRenderTarget(renderer_) != nullptr ||
        SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE || !pixels::blending_is_sdls()) {
        return false;
    }
    const SDL_Rect all{0, 0, surface_->w, surface_->h};
    SDL_Rect on{};
    if (SDL_IntersectRect(&px, &all, &on) == SDL_FALSE) return true;  // nothing of it is seen
    SDL_RenderFlush(renderer_);  // what was drawn before it lies on the pixels
    const Uint32 colour = (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
    pixels::blend_colour(surface_, on, colour, alpha);
    return true;
}

}  // namespace vimbo
