/*
 * Keeps a frame in memory with a software renderer drawing on it, and puts it on the window's
 * surface without a texture between. open() checks that the window suits this and builds the pair;
 * the caller then draws through renderer() and calls show(). That finishes pending drawing, finds
 * the field's place in the window, blackens the borders, and copies, halves or stretches the frame
 * into it before updating the window. The window and its renderer are borrowed, while the surfaces
 * and the frame's renderer are owned here.
 */
#include "platform/sdl_window_frame.hpp"

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/sdl_pixels.hpp"

namespace vimbo {

namespace {

constexpr std::string_view kSoftwareRenderer = "software";

// A plain copy of a surface of four bytes a pixel, row by row.
void copy_pixels(const SDL_Surface& from, SDL_Surface& to) {
    // Rows are copied one at a time because the two surfaces may pad them to different pitches.
    // `to` must be at least as large as `from`.
    for (int y = 0; y < from.h; ++y) {
        std::memcpy(
            static_cast<Uint8*>(to.pixels) + static_cast<std::ptrdiff_t>(y) * to.pitch,
            static_cast<const Uint8*>(from.pixels) + static_cast<std::ptrdiff_t>(y) * from.pitch,
            static_cast<std::size_t>(from.w) * 4);
    }
}

}  // namespace

std::unique_ptr<WindowFrame> WindowFrame::open(SDL_Window* window, SDL_Renderer* window_renderer,
                                               int w, int h, float density, Uint32 format) {
    SDL_RendererInfo info{};
    if (window == nullptr || SDL_GetRendererInfo(window_renderer, &info) != 0 ||
        info.name == nullptr || kSoftwareRenderer != info.name) {
        return nullptr;
    }
    const SDL_Surface* shown = SDL_GetWindowSurface(window);
    // Scaling moves the bytes without converting them, so red, green and blue must lie in the same
    // bits on both sides.
    if (shown == nullptr || !pixels::same_colours(shown->format->format, format)) return nullptr;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    SDL_Renderer* renderer = pixels != nullptr ? SDL_CreateSoftwareRenderer(pixels) : nullptr;
    if (renderer == nullptr) {
        SDL_FreeSurface(pixels);
        return nullptr;
    }
    // Shown as it is, not blended over the window.
    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
    // Callers draw in field units: at density 2, a point at 100 lands on pixel 200.
    SDL_RenderSetScale(renderer, density, density);
    return std::unique_ptr<WindowFrame>(new WindowFrame(window, window_renderer, pixels, renderer));
}

WindowFrame::WindowFrame(SDL_Window* window, SDL_Renderer* window_renderer, SDL_Surface* pixels,
                         SDL_Renderer* renderer)
    : window_(window), window_renderer_(window_renderer), pixels_(pixels), renderer_(renderer) {}

WindowFrame::~WindowFrame() {
    // The renderer draws into pixels_ and view_ borrows its memory, so both go before it.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(view_);
    SDL_FreeSurface(kept_);
    SDL_FreeSurface(pixels_);
}

SDL_Rect WindowFrame::field_on_window(SDL_Renderer* window_renderer) {
    // As the renderer letterboxes its logical size in its output and then
    // copies a texture over the whole of it, in the same precisions.
    int w = 0, h = 0, field_w = 0, field_h = 0;
    SDL_GetRendererOutputSize(window_renderer, &w, &h);
    SDL_RenderGetLogicalSize(window_renderer, &field_w, &field_h);
    if (w <= 0 || h <= 0 || field_w <= 0 || field_h <= 0) return {0, 0, w, h};
    // The narrower fit decides the scale. A 640x480 field in a 1920x1080 window is scaled by
    // 1080/480 = 2.25, becomes 1440 wide and starts at (1920 - 1440) / 2 = 240. In an 800x1000
    // window the width decides: scale 1.25, 600 high, from y 200.
    const float want = static_cast<float>(field_w) / static_cast<float>(field_h);
    const float real = static_cast<float>(w) / static_cast<float>(h);
    constexpr double kSameAspect = 0.0001;
    float scale = 0;
    SDL_Rect port{0, 0, w, h};
    if (std::fabs(want - real) < kSameAspect) {
        scale = static_cast<float>(w) / static_cast<float>(field_w);
    } else if (want > real) {
        scale = static_cast<float>(w) / static_cast<float>(field_w);
        port.h = static_cast<int>(std::floor(static_cast<float>(field_h) * scale));
        port.y = (h - port.h) / 2;
    } else {
        scale = static_cast<float>(h) / static_cast<float>(field_h);
        port.w = static_cast<int>(std::floor(static_cast<float>(field_w) * scale));
        port.x = (w - port.w) / 2;
    }
    // Goes to field units and back, truncating as the renderer does, so the result can be a pixel
    // less than the port. Rounding here would break the match.
    const auto across = [scale](int pixels) {
        const auto units = static_cast<float>(static_cast<double>(pixels) / scale);
        return static_cast<int>(units * scale);
    };
    return {port.x, port.y, across(port.w), across(port.h)};
}

SDL_Surface* WindowFrame::seen_as(const SDL_PixelFormat* f) {
    // The view shares the frame's memory, so it shows new drawing without being made again; only
    // another window format calls for a new one.
    if (view_ != nullptr && view_->format->format == f->format) return view_;
    SDL_FreeSurface(view_);
    view_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_->pixels, pixels_->w, pixels_->h, 32,
                                               pixels_->pitch, f->format);
    return view_;
}

bool WindowFrame::show(const std::function<void()>& over) {
    if (!over && kept_ != nullptr) {
        SDL_FreeSurface(kept_);  // the dialog is over
        kept_ = nullptr;
    }
    if (over) {
        // The copy's surface is reused while showings with an overlay follow one another, and
        // freed by the first one without.
        if (kept_ == nullptr) {
            kept_ = SDL_CreateRGBSurfaceWithFormat(0, pixels_->w, pixels_->h, 32, format());
        }
        // Leaves before over() has drawn anything, so there is nothing to put back.
        if (kept_ == nullptr) return false;
        copy_pixels(*pixels_, *kept_);
        over();
    }
    // SDL may hold drawing commands back in a queue; they must reach pixels_ before its memory is
    // read directly.
    SDL_RenderFlush(renderer_);
    // Asked for at each showing, since resizing the window makes the earlier surface invalid.
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    bool ok = window != nullptr && pixels::same_colours(window->format->format, format());
    if (ok) {
        const SDL_Rect to = field_on_window(window_renderer_);
        // Black around the field.
        const Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
        // Above, below, left and right of the field. With the field at x 240, 1440 wide and full
        // height in 1920x1080, the first two are empty and skipped, and the sides are 240 wide
        // each.
        const SDL_Rect around[] = {{0, 0, window->w, to.y},
                                   {0, to.y + to.h, window->w, window->h - to.y - to.h},
                                   {0, to.y, to.x, to.h},
                                   {to.x + to.w, to.y, window->w - to.x - to.w, to.h}};
        for (const SDL_Rect& r : around) {
            if (r.w > 0 && r.h > 0) SDL_FillRect(window, &r, black);
        }
        // A copy, because the blit writes the clipped rectangle back into it.
        SDL_Rect at = to;
        if (to.w == pixels_->w && to.h == pixels_->h) {
            ok = SDL_BlitSurface(pixels_, nullptr, window, &at) == 0;  // not scaled: copied
        } else if (2 * to.w == pixels_->w && 2 * to.h == pixels_->h && pixels::halving_is_sdls()) {
            ok = pixels::halve(pixels_, window, to);  // a 2x frame in a window of the field's size
        } else {
            // SDL's linear stretch wants both surfaces in one format, hence the view. Halving
            // comes here too when halve() would not match SDL's result.
            SDL_Surface* seen = seen_as(window->format);
            ok = seen != nullptr && SDL_SoftStretchLinear(seen, nullptr, window, &at) == 0;
        }
        // The update stands first in the condition so that it runs even when the drawing failed.
        ok = SDL_UpdateWindowSurface(window_) == 0 && ok;
    }
    // Reached whether or not the showing worked, so the overlay does not stay on the frame after a
    // failure.
    if (over) copy_pixels(*kept_, *pixels_);
    return ok;
}

}  // namespace vimbo
