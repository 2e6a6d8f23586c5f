#include "platform/sdl_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "platform/sdl_pixels.hpp"

namespace vimbo {

namespace {

constexpr Color kPlaceholderColor = Color::rgb(0xFF00FF);
constexpr double kFullTurn = 360;

}  // namespace

std::string find_asset_dir() {
    if (const char* env = std::getenv("VIMBO_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    std::string base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    // The build tree keeps them beside the binary; an installed game
    // (/usr/games/vimbo) finds them in ../share/games/vimbo.
    std::error_code ec;
    const std::string installed = base + "../share/games/vimbo";
    if (!std::filesystem::is_directory(base + "assets", ec) &&
        std::filesystem::is_directory(installed, ec)) {
        return installed;
    }
    return base + "assets";
}

Uint32 picture_format(SDL_Renderer* renderer) {
    // The renderer's first format with alpha: the one SDL gives the textures
    // it makes from the pictures.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_ISPIXELFORMAT_ALPHA(f)) return f;
        }
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

TexturePtr make_frame_texture(SDL_Renderer* renderer, int w, int h) {
    // In the pictures' own format the software renderer blends them with its
    // fast loops; in any other it converts every pixel one by one.
    TexturePtr frame(
        SDL_CreateTexture(renderer, picture_format(renderer), SDL_TEXTUREACCESS_TARGET, w, h));
    // Every frame begins cleared to an opaque colour: shown as it is, not
    // blended over the window, it takes the renderer's plain scaling loop.
    if (frame) SDL_SetTextureBlendMode(frame.get(), SDL_BLENDMODE_NONE);
    return frame;
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::string asset_dir, double density,
                     std::ostream& err, SDL_Surface* surface)
    : renderer_(renderer),
      assets_(std::move(asset_dir)),
      density_(density),
      format_(picture_format(renderer)),
      opaque_format_(pixels::without_alpha(format_)),
      surface_(surface),
      err_(err),
      store_(renderer, assets_, density, format_, opaque_format_, err) {
    if (TTF_Init() == 0) {
        ttf_ready_ = true;
    } else {
        err_ << "vimbo: text cannot be drawn (" << TTF_GetError() << ")\n";
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() {
    lines_.clear();
    line_index_.clear();
    fonts_.clear();
    if (ttf_ready_) TTF_Quit();
}

void SdlCanvas::clear(Color c) {
    ++frames_;
    forget_scaled();
    clear_colour_ = c;
    clear_owed_ = true;
    if (!defer_clears_) settle();
}

void SdlCanvas::settle(bool hidden) {
    if (!clear_owed_) return;
    clear_owed_ = false;
    if (hidden) return;
    SDL_SetRenderDrawColor(renderer_, clear_colour_.r, clear_colour_.g, clear_colour_.b, 255);
    SDL_RenderClear(renderer_);
}

void SdlCanvas::finish() {
    settle();
}

bool SdlCanvas::covers_drawing(const SDL_Rect& px) const {
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    return w > 0 && h > 0 && px.x <= 0 && px.y <= 0 && px.x + px.w >= w && px.y + px.h >= h;
}

SDL_Texture* SdlCanvas::placeholder() {
    if (placeholder_) return placeholder_.get();
    constexpr int kSize = 32;
    constexpr int kBorder = 3;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return nullptr;
    const Uint32 edge =
        SDL_MapRGBA(s->format, kPlaceholderColor.r, kPlaceholderColor.g, kPlaceholderColor.b, 255);
    const Uint32 inside =
        SDL_MapRGBA(s->format, kPlaceholderColor.r, kPlaceholderColor.g, kPlaceholderColor.b, 60);
    SDL_FillRect(s, nullptr, edge);
    SDL_Rect inner{kBorder, kBorder, kSize - 2 * kBorder, kSize - 2 * kBorder};
    SDL_FillRect(s, &inner, inside);
    placeholder_.reset(SDL_CreateTextureFromSurface(renderer_, s));
    SDL_FreeSurface(s);
    if (placeholder_) SDL_SetTextureBlendMode(placeholder_.get(), SDL_BLENDMODE_BLEND);
    return placeholder_.get();
}

void SdlCanvas::copy(SDL_Texture* t, bool opaque, double x, double y, double w, double h,
                     double origin_x, double origin_y, bool flip_x, bool flip_y, double angle,
                     Uint8 a) {
    if (t == nullptr || w <= 0 || h <= 0 || a == 0) return;
    SDL_SetTextureAlphaMod(t, a);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    const SDL_FRect dst{static_cast<float>(x - origin_x), static_cast<float>(y - origin_y),
                        static_cast<float>(w), static_cast<float>(h)};
    const SDL_FPoint centre{static_cast<float>(origin_x), static_cast<float>(origin_y)};
    int flip = SDL_FLIP_NONE;
    if (flip_x) flip |= SDL_FLIP_HORIZONTAL;
    if (flip_y) flip |= SDL_FLIP_VERTICAL;
    if (flip == SDL_FLIP_NONE && std::fmod(angle, kFullTurn) == 0) {
        // Neither turned nor mirrored: the plain copy, which the software
        // renderer blits without a rotation pass; an opaque picture at full
        // strength replaces what lies under it.
        SDL_SetTextureBlendMode(
            t, opaque && a == SDL_ALPHA_OPAQUE ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        return;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // SDL turns clockwise; our angles turn counter-clockwise.
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -angle, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlCanvas::draw(const SpriteInfo& s, int frame, Picture& pic, double x, double y,
                     double origin_x, double origin_y, double sx, double sy, double angle,
                     double alpha) {
    const Uint8 a = pixels::alpha_byte(alpha);
    if (a == 0) return;
    const bool flip_x = sx < 0, flip_y = sy < 0;
    sx = std::abs(sx);
    sy = std::abs(sy);
    // Where the kept part lies in the picture as drawn: mirrored, it sits as
    // far from the other edge.
    const double px = (flip_x ? pic.width - pic.part_x - pic.part_w : pic.part_x) * sx;
    const double py = (flip_y ? pic.height - pic.part_y - pic.part_h : pic.part_y) * sy;
    const bool plain = !flip_x && !flip_y && std::fmod(angle, kFullTurn) == 0;
    // Where copy() puts it, and the pixels the renderer gives that.
    const SDL_FRect dst{static_cast<float>(x - (origin_x - px)),
                        static_cast<float>(y - (origin_y - py)),
                        static_cast<float>(pic.part_w * sx), static_cast<float>(pic.part_h * sy)};
    float scale_x = 1, scale_y = 1;
    SDL_RenderGetScale(renderer_, &scale_x, &scale_y);
    const SDL_Rect exact{pixels::to_pixel(dst.x, scale_x), pixels::to_pixel(dst.y, scale_y),
                         pixels::to_pixel(dst.w, scale_x), pixels::to_pixel(dst.h, scale_y)};
    // An opaque picture over the whole frame replaces every pixel of it.
    settle(pic.texture && pic.opaque && plain && a == SDL_ALPHA_OPAQUE && covers_drawing(exact));
    if (pic.texture && !pic.opaque && plain && draw_split(pic, on_pixels(dst), a)) return;
    SDL_Texture* t = pic.texture ? at_strength(pic, a) : placeholder();
    if (plain && t != nullptr && t == pic.texture.get() && draw_scaled(s, frame, pic, exact, a)) {
        return;
    }
    const bool faded = t != nullptr && t == pic.faded.get();
    copy(t, pic.opaque, x, y, pic.part_w * sx, pic.part_h * sy, origin_x - px, origin_y - py,
         flip_x, flip_y, angle, faded ? SDL_ALPHA_OPAQUE : a);
}

void SdlCanvas::sprite(const SpriteInfo& s, int frame, double x, double y, double xscale,
                       double yscale, double angle, double alpha) {
    Picture& pic = store_.get(s, frame);
    // Mirroring happens about the origin: in a flipped picture the origin
    // sits as far from the other edge.
    const double ox = (xscale < 0 ? pic.width - s.origin_x : s.origin_x) * std::abs(xscale);
    const double oy = (yscale < 0 ? pic.height - s.origin_y : s.origin_y) * std::abs(yscale);
    draw(s, frame, pic, x, y, ox, oy, xscale, yscale, angle, alpha);
}

void SdlCanvas::sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w,
                                 double h, double alpha) {
    Picture& pic = store_.get(s, frame);
    draw(s, frame, pic, std::min(x, x + w), std::min(y, y + h), 0, 0, w / pic.width, h / pic.height,
         0, alpha);
}

void SdlCanvas::rect(double x1, double y1, double x2, double y2, Color c, double alpha,
                     bool outline) {
    if (alpha <= 0) return;
    settle();
    const Uint8 a = pixels::alpha_byte(alpha);
    const SDL_FRect r{static_cast<float>(std::min(x1, x2)), static_cast<float>(std::min(y1, y2)),
                      static_cast<float>(std::abs(x2 - x1)), static_cast<float>(std::abs(y2 - y1))};
    // At full strength a fill replaces what lies under it: the renderer's
    // plain fill, not its blending one.
    SDL_SetRenderDrawBlendMode(
        renderer_, a == SDL_ALPHA_OPAQUE && !outline ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, a);
    if (outline) {
        SDL_RenderDrawRectF(renderer_, &r);
    } else if (a == SDL_ALPHA_OPAQUE || !fill_pixels(on_pixels(r), c, a)) {
        SDL_RenderFillRectF(renderer_, &r);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::copy_at_pixel(SDL_Texture* t, const SDL_Rect* part, int x, int y, int w, int h) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const SDL_FRect dst{pixels::at_pixel(x, sx), pixels::at_pixel(y, sy), pixels::at_pixel(w, sx),
                        pixels::at_pixel(h, sy)};
    SDL_RenderCopyF(renderer_, t, part, &dst);
}

Uint32 SdlCanvas::drawing_format() const {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (surface_ != nullptr) format = surface_->format->format;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    } else if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
        format = SDL_GetWindowPixelFormat(window);
    }
    return format;
}

SDL_Rect SdlCanvas::on_pixels(const SDL_FRect& r) const {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return {pixels::to_pixel(r.x, sx), pixels::to_pixel(r.y, sy),
            std::max(1, pixels::to_pixel(r.w, sx)), std::max(1, pixels::to_pixel(r.h, sy))};
}

}  // namespace vimbo
