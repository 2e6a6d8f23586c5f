// The canvas's fast paths on the software renderer: a large picture drawn
// faded through a copy with the fade in its alpha, a large picture with a
// veil of one colour drawn as that colour's rectangles and the rest, and
// translucent rectangles filled from strips of their colour.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/sdl_canvas.hpp"
#include "platform/sdl_pixels.hpp"

namespace vimbo {

namespace {

// Pictures at least this large (in field units squared) drawn faded get a
// faded copy: the banners and overlays that fade over the whole screen.
constexpr double kFadedCopyMinArea = 200.0 * 200.0;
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
    if (pic.split_tried) return pic.split.get();
    pic.split_tried = true;
    // Found when the picture was decoded: only the textures are made here,
    // and the pixels no piece keeps are let go.
    const std::unique_ptr<pixels::VeilSplit> veil = std::move(pic.veil);
    if (!veil) return nullptr;
    store_.shrank(pic, veil->bytes());
    auto sp = std::make_unique<PictureSplit>();
    sp->colour = Color{veil->r, veil->g, veil->b};
    sp->alpha = veil->alpha;
    sp->width = veil->width;
    sp->height = veil->height;
    sp->areas = std::move(veil->areas);
    std::size_t held = 0;
    std::vector<pixels::VeilSplit::Piece*> rest;
    for (pixels::VeilSplit::Piece& p : veil->mixed) rest.push_back(&p);
    for (pixels::VeilSplit::Piece& p : veil->solid) {
        // The opaque pieces' pixels as they are, their alpha left unread.
        const SDL_Rect& r = p.at;
        PicturePiece piece{r, nullptr, nullptr};
        if (pixels::same_colours(p.pixels->format->format, opaque_format_)) {
            piece.texture.reset(
                SDL_CreateTexture(renderer_, opaque_format_, SDL_TEXTUREACCESS_STATIC, r.w, r.h));
        }
        if (piece.texture && SDL_UpdateTexture(piece.texture.get(), nullptr, p.pixels->pixels,
                                               p.pixels->pitch) == 0) {
            held += pixels::bytes(r.w, r.h);
            sp->solid.push_back(std::move(piece));
        } else {
            rest.push_back(&p);  // drawn with the rest
        }
    }
    for (pixels::VeilSplit::Piece* p : rest) {
        const SDL_Rect& r = p->at;
        TexturePtr texture(SDL_CreateTexture(renderer_, p->pixels->format->format,
                                             SDL_TEXTUREACCESS_STREAMING, r.w, r.h));
        PicturePiece piece{r, std::move(p->pixels), std::move(texture)};
        if (!piece.texture) return nullptr;
        SDL_SetTextureBlendMode(piece.texture.get(), SDL_BLENDMODE_BLEND);
        held += 2 * pixels::bytes(r.w, r.h);
        sp->pieces.push_back(std::move(piece));
    }
    store_.grew(pic, held);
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
