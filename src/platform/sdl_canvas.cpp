#include "platform/sdl_canvas.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/font_table.hpp"

namespace vimbo {

namespace {

// The densities the build draws the pictures at (the headless screenshots'
// and the window's frame).
constexpr int kPreparedDensities[] = {1, 2};
constexpr unsigned kMaxPreparingThreads = 4;
constexpr Color kPlaceholderColor = Color::rgb(0xFF00FF);
constexpr double kFullTurn = 360;
// Transparent pixels kept around a picture's visible part, so that a scaled
// picture's edges blend into nothing as they did before the margins went.
constexpr int kTrimBorder = 1;
// Pictures at least this large (in field units squared) drawn faded get a
// faded copy: the banners and overlays that fade over the whole screen.
constexpr double kFadedCopyMinArea = 200.0 * 200.0;

bool readable(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}

Uint8 alpha_byte(double alpha) {
    return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
}

int wrapped_align(Align a) {
    switch (a) {
        case Align::center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case Align::right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case Align::left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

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
    return TexturePtr(
        SDL_CreateTexture(renderer, picture_format(renderer), SDL_TEXTUREACCESS_TARGET, w, h));
}

namespace {

// The format's twin without alpha (the format itself when it has no twin).
Uint32 without_alpha(Uint32 format) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) == SDL_FALSE || a == 0) {
        return format;
    }
    const Uint32 twin = SDL_MasksToPixelFormatEnum(bpp, r, g, b, 0);
    return twin == SDL_PIXELFORMAT_UNKNOWN ? format : twin;
}

bool every_pixel_opaque(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f->Amask == 0) return true;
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

// The picture in the format of its texture, so that making the texture is a
// plain copy: without alpha when every pixel is opaque (the backgrounds, the
// banner), which the software renderer copies and fades on its fast paths.
SDL_Surface* in_texture_format(SDL_Surface* surface, Uint32 format, Uint32 opaque_format) {
    if (surface == nullptr) return nullptr;
    SDL_Surface* converted = surface;
    if (surface->format->format != format) {
        converted = SDL_ConvertSurfaceFormat(surface, format, 0);
        SDL_FreeSurface(surface);
        if (converted == nullptr) return nullptr;
    }
    if (opaque_format == format || !every_pixel_opaque(converted)) return converted;
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(converted, opaque_format, 0);
    if (opaque == nullptr) return converted;
    SDL_FreeSurface(converted);
    return opaque;
}

// The smallest rectangle holding every pixel that is not fully transparent
// (with kTrimBorder around it); false when the picture has none or when
// nothing would be trimmed.
bool visible_bounds(const SDL_Surface* s, SDL_Rect& r) {
    const Uint32 amask = s->format->Amask;
    if (amask == 0 || s->format->BytesPerPixel != 4) return false;
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        int first = 0;
        while (first < s->w && (row[first] & amask) == 0) ++first;
        if (first == s->w) continue;
        int last = s->w - 1;
        while ((row[last] & amask) == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) x0 = x1 = y0 = y1 = 0;  // nothing visible: one transparent pixel will do
    x0 = std::max(0, x0 - kTrimBorder);
    y0 = std::max(0, y0 - kTrimBorder);
    x1 = std::min(s->w - 1, x1 + kTrimBorder);
    y1 = std::min(s->h - 1, y1 + kTrimBorder);
    r = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return r.w != s->w || r.h != s->h;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::string asset_dir, double density,
                     std::ostream& err)
    : renderer_(renderer),
      assets_(std::move(asset_dir)),
      density_(density),
      format_(picture_format(renderer)),
      opaque_format_(without_alpha(format_)),
      err_(err) {
    if (TTF_Init() == 0) {
        ttf_ready_ = true;
    } else {
        err_ << "vimbo: text cannot be drawn (" << TTF_GetError() << ")\n";
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() {
    stop_workers();
    lines_.clear();
    line_index_.clear();
    fonts_.clear();
    if (ttf_ready_) TTF_Quit();
}

void SdlCanvas::clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

// ------------------------------------------------------------------ sprites
std::string picture_file(const SpriteInfo& s, int frame) {
    std::string file = s.name;
    if (s.frames > 1) {
        file += '_';
        file += std::to_string(frame);
    }
    return file;
}

SdlCanvas::Decoded SdlCanvas::decode(const SpriteInfo& s, int frame) const {
    const std::string file = picture_file(s, frame);
    const bool sized = s.width > 0 && s.height > 0;
    SDL_Surface* surface = nullptr;
    // The build draws the pictures at the densities of the hosts' frames.
    for (const int d : kPreparedDensities) {
        if (density_ != d || surface != nullptr) continue;
        const std::string png = assets_ + "/sprites/" + std::to_string(d) + "x/" + file + ".png";
        surface = IMG_Load(png.c_str());
    }
    if (surface == nullptr) surface = rasterized(s, file, sized);
    Decoded d{in_texture_format(surface, format_, opaque_format_), 0, 0, 0, 0};
    if (d.surface == nullptr) return d;
    d.full_w = d.surface->w;
    d.full_h = d.surface->h;
    // Only the visible part is kept: many pictures (the title's frames, the
    // walls) are mostly transparent.
    SDL_Rect r{};
    if (!visible_bounds(d.surface, r)) return d;
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, d.surface->format->format);
    if (part == nullptr) return d;
    for (int y = 0; y < r.h; ++y) {
        std::memcpy(
            static_cast<Uint8*>(part->pixels) + static_cast<std::ptrdiff_t>(y) * part->pitch,
            static_cast<const Uint8*>(d.surface->pixels) +
                static_cast<std::ptrdiff_t>(r.y + y) * d.surface->pitch + r.x * 4,
            static_cast<std::size_t>(r.w) * 4);
    }
    SDL_FreeSurface(d.surface);
    d.surface = part;
    d.left = r.x;
    d.top = r.y;
    return d;
}

SDL_Surface* SdlCanvas::rasterized(const SpriteInfo& s, const std::string& file, bool sized) const {
    SDL_Surface* surface = nullptr;
    const std::string svg = assets_ + "/sprites/" + file + ".svg";
    if (SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb")) {
        surface = sized ? IMG_LoadSizedSVG_RW(rw, static_cast<int>(std::lround(s.width * density_)),
                                              static_cast<int>(std::lround(s.height * density_)))
                        : IMG_LoadSizedSVG_RW(rw, 0, 0);
        SDL_RWclose(rw);
    }
    return surface;
}

void SdlCanvas::adopt(Picture& pic, const SpriteInfo& s, int frame, Decoded decoded) {
    pic.width = s.width;
    pic.height = s.height;
    if (SDL_Surface* surface = decoded.surface) {
        if (s.width <= 0 || s.height <= 0) {
            pic.width = decoded.full_w / density_;
            pic.height = decoded.full_h / density_;
        }
        // Field units per pixel of the whole picture.
        const double kx = pic.width / decoded.full_w, ky = pic.height / decoded.full_h;
        pic.part_x = decoded.left * kx;
        pic.part_y = decoded.top * ky;
        pic.part_w = surface->w * kx;
        pic.part_h = surface->h * ky;
        const bool opaque = surface->format->Amask == 0;
        pic.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
        SDL_FreeSurface(surface);
        pic.opaque = opaque && pic.texture;
        if (pic.texture) SDL_SetTextureBlendMode(pic.texture.get(), SDL_BLENDMODE_BLEND);
    }
    if (!pic.texture && warned_sprites_.insert(s.name).second) {
        err_ << "vimbo: sprite " << s.name << ": cannot use " << assets_ << "/sprites/"
             << picture_file(s, frame)
             << ".svg (missing or not an SVG picture); drawing a placeholder\n";
    }
    if (pic.width <= 0 || pic.height <= 0) {
        pic.width = std::max(pic.width, 16.0);
        pic.height = std::max(pic.height, 16.0);
    }
    if (!pic.texture) {  // the placeholder covers the whole picture
        pic.part_x = pic.part_y = 0;
        pic.part_w = pic.width;
        pic.part_h = pic.height;
    }
}

SdlCanvas::Picture& SdlCanvas::picture(const SpriteInfo& s, int frame) {
    const int frames = std::max(1, s.frames);
    frame = ((frame % frames) + frames) % frames;
    const Key key{s.name, frame};
    if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    // A frame waits for this picture: one on its way is awaited, any other
    // is decoded here.
    ++late_loads_;
    adopt_decoded();
    wait_for(s, frame);
    auto [it, fresh] = pictures_.try_emplace(key);
    if (fresh) adopt(it->second, s, frame, decode(s, frame));
    return it->second;
}

void SdlCanvas::start_workers() {
    if (!workers_.empty()) return;
    // One core is left to the game; the thread that waits for pictures
    // decodes too.
    const unsigned cores = std::max(2U, std::thread::hardware_concurrency());
    const unsigned n = std::min(cores - 1, kMaxPreparingThreads);
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
}

void SdlCanvas::stop_workers() {
    {
        const std::lock_guard hold(queue_lock_);
        stopping_ = true;
        queue_.clear();
    }
    queue_changed_.notify_all();
    for (auto& t : workers_) t.join();
    workers_.clear();
    for (Done& d : done_) SDL_FreeSurface(d.decoded.surface);
    done_.clear();
}

void SdlCanvas::work() {
    std::unique_lock hold(queue_lock_);
    for (;;) {
        queue_changed_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const Job job = queue_.front();
        queue_.pop_front();
        hold.unlock();
        Done done{job, decode(*job.sprite, job.frame)};
        hold.lock();
        done_.push_back(done);
        job_done_.notify_all();
    }
}

void SdlCanvas::take(const Done& done) {
    const Key key{done.job.sprite->name, done.job.frame};
    bool wanted = false;
    {
        const std::lock_guard hold(queue_lock_);
        in_flight_.erase(key);
        wanted = kept_.contains(key);
    }
    if (!wanted || pictures_.contains(key)) {
        SDL_FreeSurface(done.decoded.surface);
        return;
    }
    adopt(pictures_[key], *done.job.sprite, done.job.frame, done.decoded);
}

void SdlCanvas::keep(const std::vector<const SpriteInfo*>& sprites) {
    std::set<Key> kept;
    std::vector<Job> missing;
    for (const SpriteInfo* s : sprites) {
        for (int f = 0; f < std::max(1, s->frames); ++f) {
            Key key{s->name, f};
            if (!pictures_.contains(key)) missing.push_back({s, f});
            kept.insert(std::move(key));
        }
    }
    // What no longer serves goes now, before the next pictures arrive.
    std::erase_if(pictures_, [&](const auto& p) { return !kept.contains(p.first); });
    {
        const std::lock_guard hold(queue_lock_);
        kept_ = std::move(kept);
        std::erase_if(queue_, [this](const Job& j) {
            const Key key{j.sprite->name, j.frame};
            if (kept_.contains(key)) return false;
            in_flight_.erase(key);
            return true;
        });
        for (const Job& j : missing) {
            if (in_flight_.insert({j.sprite->name, j.frame}).second) queue_.push_back(j);
        }
    }
    if (!missing.empty()) {
        start_workers();
        queue_changed_.notify_all();
    }
}

void SdlCanvas::adopt_decoded(double budget_ms) {
    std::vector<Done> done;
    {
        const std::lock_guard hold(queue_lock_);
        done.swap(done_);
    }
    const auto start = std::chrono::steady_clock::now();
    std::size_t i = 0;
    while (i < done.size()) {
        take(done[i++]);
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        if (spent.count() >= budget_ms) break;
    }
    if (i == done.size()) return;
    // The rest wait for the next frame, first in line.
    const std::lock_guard hold(queue_lock_);
    done_.insert(done_.begin(),
                 std::make_move_iterator(done.begin() + static_cast<std::ptrdiff_t>(i)),
                 std::make_move_iterator(done.end()));
}

void SdlCanvas::ready(const std::vector<const SpriteInfo*>& sprites) {
    for (const SpriteInfo* s : sprites) {
        for (int f = 0; f < std::max(1, s->frames); ++f) wait_for(*s, f);
    }
}

void SdlCanvas::wait_for(const SpriteInfo& s, int frame) {
    const Key key{s.name, frame};
    while (!pictures_.contains(key)) {
        std::unique_lock hold(queue_lock_);
        // Not kept (or lost): the caller decodes it.
        if (!kept_.contains(key) || !in_flight_.contains(key)) return;
        const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) {
            return j.sprite == &s && j.frame == frame;
        });
        if (queued != queue_.end()) {
            // No worker has started it: this thread decodes it.
            const Job job = *queued;
            queue_.erase(queued);
            hold.unlock();
            take({job, decode(s, frame)});
            continue;
        }
        job_done_.wait(hold, [this] { return !done_.empty(); });
        hold.unlock();
        adopt_decoded();
    }
}

void SdlCanvas::prepare(const std::vector<const SpriteInfo*>& sprites) {
    keep(sprites);
    ready(sprites);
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
    }
    if (pic.faded_alpha == alpha) return pic.faded.get();
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(pic.faded.get(), nullptr, &out, &pitch) != 0) return t;
    const SDL_Surface* in = pic.pixels.get();
    const Uint32 amask = in->format->Amask;
    const Uint8 ashift = in->format->Ashift;
    // The renderer's own rounding: alpha times the fade over 255.
    std::array<Uint32, 256> faded{};
    for (Uint32 a = 0; a < faded.size(); ++a) faded[a] = (a * alpha / 255) << ashift;
    for (int y = 0; y < in->h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(in->pixels) + static_cast<std::ptrdiff_t>(y) * in->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) +
                                             static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < in->w; ++x) {
            to[x] = (from[x] & ~amask) | faded[(from[x] & amask) >> ashift];
        }
    }
    SDL_UnlockTexture(pic.faded.get());
    pic.faded_alpha = alpha;
    return pic.faded.get();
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

void SdlCanvas::draw(Picture& pic, double x, double y, double origin_x, double origin_y, double sx,
                     double sy, double angle, double alpha) {
    const Uint8 a = alpha_byte(alpha);
    if (a == 0) return;
    const bool flip_x = sx < 0, flip_y = sy < 0;
    sx = std::abs(sx);
    sy = std::abs(sy);
    // Where the kept part lies in the picture as drawn: mirrored, it sits as
    // far from the other edge.
    const double px = (flip_x ? pic.width - pic.part_x - pic.part_w : pic.part_x) * sx;
    const double py = (flip_y ? pic.height - pic.part_y - pic.part_h : pic.part_y) * sy;
    SDL_Texture* t = pic.texture ? at_strength(pic, a) : placeholder();
    const bool faded = t != nullptr && t == pic.faded.get();
    copy(t, pic.opaque, x, y, pic.part_w * sx, pic.part_h * sy, origin_x - px, origin_y - py,
         flip_x, flip_y, angle, faded ? SDL_ALPHA_OPAQUE : a);
}

void SdlCanvas::sprite(const SpriteInfo& s, int frame, double x, double y, double xscale,
                       double yscale, double angle, double alpha) {
    Picture& pic = picture(s, frame);
    // Mirroring happens about the origin: in a flipped picture the origin
    // sits as far from the other edge.
    const double ox = (xscale < 0 ? pic.width - s.origin_x : s.origin_x) * std::abs(xscale);
    const double oy = (yscale < 0 ? pic.height - s.origin_y : s.origin_y) * std::abs(yscale);
    draw(pic, x, y, ox, oy, xscale, yscale, angle, alpha);
}

void SdlCanvas::sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w,
                                 double h, double alpha) {
    Picture& pic = picture(s, frame);
    draw(pic, std::min(x, x + w), std::min(y, y + h), 0, 0, w / pic.width, h / pic.height, 0,
         alpha);
}

void SdlCanvas::rect(double x1, double y1, double x2, double y2, Color c, double alpha,
                     bool outline) {
    if (alpha <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, alpha_byte(alpha));
    const SDL_FRect r{static_cast<float>(std::min(x1, x2)), static_cast<float>(std::min(y1, y2)),
                      static_cast<float>(std::abs(x2 - x1)), static_cast<float>(std::abs(y2 - y1))};
    if (outline) {
        SDL_RenderDrawRectF(renderer_, &r);
    } else {
        SDL_RenderFillRectF(renderer_, &r);
    }
}

// ------------------------------------------------------------------ text
std::string SdlCanvas::font_path(const std::string& file) const {
    if (readable(file)) return file;
    for (const std::string& dir : {assets_ + "/fonts/", assets_ + "/"}) {
        if (readable(dir + file)) return dir + file;
    }
    return file;
}

TTF_Font* SdlCanvas::open_font(const std::string& name) {
    std::string file;
    int size = 0;
    if (auto it = loaded_fonts_.find(name); it != loaded_fonts_.end()) {
        file = font_path(it->second.first);
        size = it->second.second;
    } else if (const FontEntry* f = builtin_font(name)) {
        file = assets_ + "/fonts/" + name + ".ttf";
        if (!readable(file)) file = assets_ + "/fonts/" + name + ".TTF";
        size = f->size;
    } else {
        return nullptr;
    }
    const int pixels = std::max(1, static_cast<int>(std::lround(size * density_)));
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixels);
    if (f == nullptr && warned_fonts_.insert(name).second) {
        err_ << "vimbo: font " << name << ": cannot open " << file << " (" << TTF_GetError()
             << "); "
             << (name == kFallbackFont ? "its text is not drawn"
                                       : std::string("using ") + kFallbackFont)
             << "\n";
    }
    return f;
}

TTF_Font* SdlCanvas::font(const std::string& name) {
    if (!ttf_ready_) return nullptr;
    auto it = fonts_.find(name);
    if (it == fonts_.end()) {
        if (!builtin_font(name) && !loaded_fonts_.contains(name)) {
            if (warned_fonts_.insert(name).second) {
                err_ << "vimbo: unknown font " << name << "; using " << kFallbackFont << "\n";
            }
            return name == kFallbackFont ? nullptr : font(kFallbackFont);
        }
        it = fonts_.emplace(name, FontPtr(open_font(name))).first;
    }
    if (it->second) return it->second.get();
    return name == kFallbackFont ? nullptr : font(kFallbackFont);
}

bool SdlCanvas::load_font(const std::string& name, const std::string& file, int size) {
    if (!ttf_ready_) return false;
    const std::string path = font_path(file);
    FontPtr f(TTF_OpenFont(
        path.c_str(), std::max(1, static_cast<int>(std::lround(std::max(size, 1) * density_)))));
    if (!f) {
        err_ << "vimbo: font " << name << ": cannot open " << file << " (" << TTF_GetError()
             << "); using " << kFallbackFont << "\n";
        return false;
    }
    loaded_fonts_[name] = {file, size};
    fonts_[name] = std::move(f);
    warned_fonts_.erase(name);
    lines_.clear();  // text drawn in the old font
    line_index_.clear();
    return true;
}

const SdlCanvas::Line* SdlCanvas::rendered(const std::string& font_name, const std::string& s,
                                           Align align) {
    const bool several = s.find('\n') != std::string::npos;
    std::string key = font_name;
    key += '\x1f';
    if (several) key += static_cast<char>('0' + wrapped_align(align));
    key += '\x1f';
    key += s;
    if (auto it = line_index_.find(key); it != line_index_.end()) {
        lines_.splice(lines_.begin(), lines_, it->second);
        return &it->second->second;
    }
    TTF_Font* f = font(font_name);
    if (f == nullptr) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (several) {
        TTF_SetFontWrappedAlign(f, wrapped_align(align));
        surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), white, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(f, s.c_str(), white);
    }
    Line line;
    if (surface != nullptr) {
        line.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
        line.width = surface->w / density_;
        line.height = surface->h / density_;
        SDL_FreeSurface(surface);
        if (line.texture) SDL_SetTextureBlendMode(line.texture.get(), SDL_BLENDMODE_BLEND);
    }
    lines_.emplace_front(key, std::move(line));
    line_index_[key] = lines_.begin();
    while (lines_.size() > kTextCacheSize) {
        line_index_.erase(lines_.back().first);
        lines_.pop_back();
    }
    return &lines_.front().second;
}

void SdlCanvas::text(const std::string& font_name, const std::string& s, double x, double y,
                     Align align, Color c, double alpha, double scale) {
    if (s.empty() || alpha <= 0 || scale == 0) return;
    const Line* line = rendered(font_name, s, align);
    if (line == nullptr || !line->texture) return;
    const double k = std::abs(scale);
    const double w = line->width * k, h = line->height * k;
    double left = x;
    if (align == Align::center) left = x - w / 2;
    if (align == Align::right) left = x - w;
    SDL_Texture* t = line->texture.get();
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, alpha_byte(alpha));
    const SDL_FRect dst{static_cast<float>(left), static_cast<float>(y), static_cast<float>(w),
                        static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

double SdlCanvas::text_width(const std::string& font_name, const std::string& s) {
    TTF_Font* f = font(font_name);
    int w = 0, h = 0;
    if (f == nullptr || s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w / density_;
}

double SdlCanvas::line_height(const std::string& font_name) {
    TTF_Font* f = font(font_name);
    return f == nullptr ? 0 : TTF_FontLineSkip(f) / density_;
}

}  // namespace vimbo
