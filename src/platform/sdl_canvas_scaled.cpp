// Pictures drawn at another size than their texture's: the software renderer
// scales such a picture into a fresh picture of that size, blends it and frees
// it, every time it is drawn. A picture drawn at one size frame after frame
// (the clue sheet's challenge pictures, the beards' hairs) is scaled once,
// as the renderer scales it, and its copy is blended as the renderer blends
// its own: the same pixels.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdl_canvas.hpp"
#include "platform/sdl_pixels.hpp"

namespace vimbo {

namespace {

// The copies' pixels held at most, per pixel of a field unit squared (3 MB
// at 2x).
constexpr std::size_t kScaledBytesPerDensity = 768 * 1024;
// A copy larger than this share of them is not made (a picture growing over
// the screen is drawn at a new size every frame).
constexpr std::size_t kLargestShare = 8;
// Frames after which a copy not drawn is let go, and how often that is
// looked at.
constexpr std::int64_t kKeptFrames = 300;
constexpr std::int64_t kForgetEvery = 64;

}  // namespace

bool SdlCanvas::draw_scaled(const SpriteInfo& s, int frame, Picture& pic, const SDL_Rect& px,
                            Uint8 alpha) {
    SDL_Texture* t = pic.texture.get();
    int w = 0, h = 0;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (px.w <= 0 || px.h <= 0 || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 ||
        (px.w == w && px.h == h) || SDL_GetTextureScaleMode(t, &mode) != 0 ||
        mode != SDL_ScaleModeLinear || SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) {
        return false;
    }
    const std::string key = s.name + '#' + std::to_string(frame) + '@' + std::to_string(px.w) +
                            'x' + std::to_string(px.h);
    SDL_Texture* copy = scaled_copy(key, t, px.w, px.h);
    if (copy == nullptr) return false;
    // As copy() draws the picture itself.
    SDL_SetTextureBlendMode(
        copy, pic.opaque && alpha == SDL_ALPHA_OPAQUE ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(copy, alpha);
    SDL_SetTextureColorMod(copy, 255, 255, 255);
    copy_at_pixel(copy, nullptr, px.x, px.y, px.w, px.h);
    return true;
}

SDL_Texture* SdlCanvas::scaled_copy(const std::string& key, SDL_Texture* t, int w, int h) {
    const auto found = scaled_.find(key);
    if (found == scaled_.end()) {
        // Seen at this size for the first time: it may be growing or
        // shrinking, drawn at a new size every frame.
        scaled_.emplace(key, ScaledCopy{nullptr, 0, frames_});
        return nullptr;
    }
    ScaledCopy& c = found->second;
    c.last_drawn = frames_;
    if (c.texture) return c.texture.get();
    const std::size_t cap =
        kScaledBytesPerDensity * static_cast<std::size_t>(std::lround(density_ * density_));
    const std::size_t bytes = pixels::bytes(w, h);
    if (bytes > cap / kLargestShare) return nullptr;
    while (scaled_bytes_ + bytes > cap) {
        // The copy drawn longest ago goes, never one this frame draws.
        auto oldest = scaled_.end();
        for (auto it = scaled_.begin(); it != scaled_.end(); ++it) {
            if (it->second.texture && it->second.last_drawn < frames_ &&
                (oldest == scaled_.end() || it->second.last_drawn < oldest->second.last_drawn)) {
                oldest = it;
            }
        }
        if (oldest == scaled_.end()) return nullptr;
        scaled_bytes_ -= oldest->second.bytes;
        oldest->second.texture.reset();
        oldest->second.bytes = 0;
    }
    Uint32 format = 0;
    if (SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr) != 0 ||
        !pixels::same_colours(format, format_)) {
        return nullptr;
    }
    // The texture's pixels (an opaque one's read with full alpha, which the
    // scaling keeps apart from the colours), scaled as the renderer scales.
    SurfacePtr from = read_back(t);
    SurfacePtr to(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format_));
    if (!from || !to || SDL_SoftStretchLinear(from.get(), nullptr, to.get(), nullptr) != 0) {
        return nullptr;
    }
    // Not a static texture: the renderer would keep an opaque one run-length
    // coded, which it blends by other loops than the picture it scales.
    TexturePtr copy(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!copy || SDL_UpdateTexture(copy.get(), nullptr, to->pixels, to->pitch) != 0) {
        return nullptr;
    }
    c.texture = std::move(copy);
    c.bytes = bytes;
    scaled_bytes_ += bytes;
    return c.texture.get();
}

void SdlCanvas::forget_scaled() {
    if (frames_ % kForgetEvery != 0) return;
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->second.last_drawn + kKeptFrames < frames_) {
            scaled_bytes_ -= it->second.bytes;
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace vimbo
