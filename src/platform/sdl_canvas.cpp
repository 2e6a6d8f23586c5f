#include "platform/sdl_canvas.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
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
// Pictures at least this large (in field units squared) are looked at for a
// veil of one colour to split off: the panels and banners over the screen.
constexpr double kSplitMinArea = 100000;
// Rows of pixels in one strip of a translucent rectangle's colour.
constexpr int kFillStripRows = 64;

bool readable(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}

Uint8 alpha_byte(double alpha) {
    return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
}

// The pixel the renderer puts a coordinate in field units on: scaled in
// single precision, then truncated.
int to_pixel(double v, float scale) {
    return static_cast<int>(static_cast<float>(v) * scale);
}

// A coordinate in field units that the renderer puts on pixel `p` exactly.
float at_pixel(int p, float scale) {
    constexpr float kHalf = 0.5F;
    return (static_cast<float>(p) + (p < 0 ? -kHalf : kHalf)) / scale;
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

// Whether the two formats keep red, green and blue in the same bits of four
// bytes (one of them may have alpha in the rest).
bool same_colours(Uint32 a, Uint32 b) {
    int bpp_a = 0, bpp_b = 0;
    Uint32 ra = 0, ga = 0, ba = 0, aa = 0, rb = 0, gb = 0, bb = 0, ab = 0;
    return SDL_PixelFormatEnumToMasks(a, &bpp_a, &ra, &ga, &ba, &aa) == SDL_TRUE &&
           SDL_PixelFormatEnumToMasks(b, &bpp_b, &rb, &gb, &bb, &ab) == SDL_TRUE && bpp_a == 32 &&
           bpp_b == 32 && ra == rb && ga == gb && ba == bb;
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

namespace {

// The pixels with their alpha times `alpha` over 255 (the renderer's own
// rounding), written into the streaming texture of the same size and format.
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
            const Uint32 faded = (m + 1 + (m >> 8)) >> 8;
            to[x] = (from[x] & ~amask) | (faded << ashift);
        }
    }
    SDL_UnlockTexture(out);
    return true;
}

// Rectangles of pixels the colour `p` fills: in bands of a few rows, the
// runs of it that every row of the band shares, merged with the same runs of
// the bands below. Narrow runs and small rectangles are left out.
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
            const auto same = std::find_if(open.begin(), open.end(), [&r](const SDL_Rect& o) {
                return o.x == r.x && o.w == r.w;
            });
            if (same == open.end()) continue;
            r.y = same->y;
            r.h += same->h;
            same->w = 0;  // carried on
        }
        for (const SDL_Rect& o : open) {
            if (o.w > 0 && o.w * o.h >= kMinArea) done.push_back(o);
        }
        open.swap(next);
    }
    return done;
}

// The parts of the picture that are not fully transparent, in blocks of it
// (side by side ones joined): those with some see-through pixel (`mixed`),
// and those of opaque pixels only (`solid`).
void visible_parts(const SDL_Surface* s, std::vector<SDL_Rect>& mixed,
                   std::vector<SDL_Rect>& solid) {
    constexpr int kBlock = 32;
    enum class Block { empty, some, full };
    const Uint32 amask = s->format->Amask;
    const int blocks = (s->w + kBlock - 1) / kBlock;
    // Per block of the band: the alpha bits of its pixels or-ed and and-ed.
    std::vector<Uint32> any(static_cast<std::size_t>(blocks)), all(any.size());
    const auto kind_of = [&](int left) {
        const auto b = static_cast<std::size_t>(left / kBlock);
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
        for (int left = 0;; left += kBlock) {
            const bool end = left >= s->w;
            const Block b = end ? Block::empty : kind_of(left);
            if (b != run && run != Block::empty) {
                (run == Block::full ? solid : mixed)
                    .push_back({from, top, std::min(left, s->w) - from, rows});
            }
            if (end) break;
            if (b != run) from = left;
            run = b;
        }
    }
}

}  // namespace

SdlCanvas::Split* SdlCanvas::split(Picture& pic) {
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
    std::vector<SDL_Rect> areas = areas_of(pixels.get(), common);
    std::sort(areas.begin(), areas.end(),
              [](const SDL_Rect& a, const SDL_Rect& b) { return a.w * a.h > b.w * b.h; });
    if (areas.size() > kMostAreas) areas.resize(kMostAreas);
    double covered = 0;
    for (const SDL_Rect& r : areas) covered += static_cast<double>(r.w) * r.h;
    if (covered < kLeastShare * pixels->w * pixels->h) return nullptr;
    auto sp = std::make_unique<Split>();
    SDL_GetRGBA(common, f, &sp->colour.r, &sp->colour.g, &sp->colour.b, &sp->alpha);
    for (const SDL_Rect& r : areas) SDL_FillRect(pixels.get(), &r, 0);
    sp->areas = std::move(areas);
    sp->width = pixels->w;
    sp->height = pixels->h;
    std::vector<SDL_Rect> mixed, opaque;
    visible_parts(pixels.get(), mixed, opaque);
    const auto at = [&pixels](const SDL_Rect& r) {
        return static_cast<const Uint8*>(pixels->pixels) +
               static_cast<std::ptrdiff_t>(r.y) * pixels->pitch + r.x * 4;
    };
    // Each piece keeps only its own pixels: most of a veiled picture is in
    // the areas.
    for (const SDL_Rect& r : opaque) {
        // The opaque pieces' pixels as they are, their alpha left unread.
        Piece p{r, nullptr, nullptr};
        if (same_colours(f->format, opaque_format_)) {
            p.texture.reset(
                SDL_CreateTexture(renderer_, opaque_format_, SDL_TEXTUREACCESS_STATIC, r.w, r.h));
        }
        if (p.texture && SDL_UpdateTexture(p.texture.get(), nullptr, at(r), pixels->pitch) == 0) {
            sp->solid.push_back(std::move(p));
        } else {
            mixed.push_back(r);  // drawn with the rest
        }
    }
    for (const SDL_Rect& r : mixed) {
        Piece p{r, SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, f->format)),
                TexturePtr(SDL_CreateTexture(renderer_, f->format, SDL_TEXTUREACCESS_STREAMING, r.w,
                                             r.h))};
        if (!p.pixels || !p.texture) return nullptr;
        for (int y = 0; y < r.h; ++y) {
            std::memcpy(static_cast<Uint8*>(p.pixels->pixels) +
                            static_cast<std::ptrdiff_t>(y) * p.pixels->pitch,
                        at(r) + static_cast<std::ptrdiff_t>(y) * pixels->pitch,
                        static_cast<std::size_t>(r.w) * 4);
        }
        SDL_SetTextureBlendMode(p.texture.get(), SDL_BLENDMODE_BLEND);
        sp->pieces.push_back(std::move(p));
    }
    pic.split = std::move(sp);
    return pic.split.get();
}

bool SdlCanvas::draw_split(Picture& pic, const SDL_Rect& at, Uint8 alpha) {
    // Only onto pixels of the pictures' own layout do the pieces take the
    // renderer's fast loops (a bare surface's layout is not known).
    const Uint32 drawing = drawing_format();
    if (drawing == SDL_PIXELFORMAT_UNKNOWN || !same_colours(drawing, format_)) return false;
    int w = 0, h = 0;
    if (SDL_QueryTexture(pic.texture.get(), nullptr, nullptr, &w, &h) != 0 || at.w != w ||
        at.h != h) {
        return false;  // scaled: drawn whole
    }
    Split* sp = split(pic);
    if (sp == nullptr || at.w != sp->width || at.h != sp->height) return false;
    if (sp->rest_alpha != alpha) {
        for (const Piece& p : sp->pieces) {
            if (!fade_into(p.pixels.get(), p.texture.get(), alpha)) return false;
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
    for (const Piece& p : sp->pieces) {
        SDL_SetTextureAlphaMod(p.texture.get(), SDL_ALPHA_OPAQUE);
        SDL_SetTextureColorMod(p.texture.get(), 255, 255, 255);
        copy_at_pixel(p.texture.get(), nullptr, at.x + p.at.x, at.y + p.at.y, p.at.w, p.at.h);
    }
    // Opaque pieces at the fade's strength: a constant alpha, the renderer's
    // fast loop (at full strength, a plain copy).
    for (const Piece& p : sp->solid) {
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
    }
    if (pic.faded_alpha == alpha) return pic.faded.get();
    if (!fade_into(pic.pixels.get(), pic.faded.get(), alpha)) return t;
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
    if (pic.texture && !pic.opaque && !flip_x && !flip_y && std::fmod(angle, kFullTurn) == 0) {
        // Where copy() would put it, in pixels.
        const SDL_FRect dst{
            static_cast<float>(x - (origin_x - px)), static_cast<float>(y - (origin_y - py)),
            static_cast<float>(pic.part_w * sx), static_cast<float>(pic.part_h * sy)};
        if (draw_split(pic, on_pixels(dst), a)) return;
    }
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
    const Uint8 a = alpha_byte(alpha);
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
    const SDL_FRect dst{at_pixel(x, sx), at_pixel(y, sy), at_pixel(w, sx), at_pixel(h, sy)};
    SDL_RenderCopyF(renderer_, t, part, &dst);
}

Uint32 SdlCanvas::drawing_format() const {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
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
    return {to_pixel(r.x, sx), to_pixel(r.y, sy), std::max(1, to_pixel(r.w, sx)),
            std::max(1, to_pixel(r.h, sy))};
}

bool SdlCanvas::fill_pixels(const SDL_Rect& px, Color c, Uint8 alpha) {
    // The renderer blends a translucent fill one pixel at a time; strips of
    // the colour are blended by its fast loops, to within a unit of the same
    // colour. Without alpha, in the drawing's own format, copied at that
    // strength (the fastest); else with the strength in every pixel.
    const Uint32 drawing = drawing_format();
    const Uint32 opaque = drawing == SDL_PIXELFORMAT_UNKNOWN ? drawing : without_alpha(drawing);
    const bool tinted = opaque != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(opaque) == 4 &&
                        !SDL_ISPIXELFORMAT_ALPHA(opaque);
    const Uint32 format = tinted ? opaque : format_;
    const Uint8 baked = tinted ? SDL_ALPHA_OPAQUE : alpha;
    if (SDL_BYTESPERPIXEL(format) != 4) return false;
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

SDL_Surface* SdlCanvas::render_line(TTF_Font* f, const std::string& s, Align align, Color c) {
    const SDL_Color colour{c.r, c.g, c.b, 255};
    if (s.find('\n') == std::string::npos) return TTF_RenderUTF8_Blended(f, s.c_str(), colour);
    TTF_SetFontWrappedAlign(f, wrapped_align(align));
    return TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), colour, 0);
}

const SdlCanvas::Line* SdlCanvas::keep_line(std::string key, Line line) {
    if (line.texture) SDL_SetTextureBlendMode(line.texture.get(), SDL_BLENDMODE_BLEND);
    lines_.emplace_front(key, std::move(line));
    line_index_[std::move(key)] = lines_.begin();
    while (lines_.size() > kTextCacheSize) {
        line_index_.erase(lines_.back().first);
        lines_.pop_back();
    }
    return &lines_.front().second;
}

namespace {

// What tells one rendering of a text from another: the font, the colour,
// the alignment of its lines and anything else the caller adds.
std::string line_key(const std::string& font, const std::string& s, Align align, Color c) {
    std::string key = font;
    key += '\x1f';
    if (s.find('\n') != std::string::npos) key += static_cast<char>('0' + wrapped_align(align));
    key += '\x1f';
    for (const std::uint8_t channel : {c.r, c.g, c.b}) key += static_cast<char>(channel);
    key += '\x1f';
    key += s;
    return key;
}

// `fill` over `under`, both with straight (not multiplied) alpha in 0..1.
struct Straight {
    double r = 0, g = 0, b = 0, a = 0;
};
Straight over(const Straight& fill, const Straight& under) {
    const double a = fill.a + under.a * (1 - fill.a);
    if (a <= 0) return {};
    const double k = under.a * (1 - fill.a);
    return {(fill.r * fill.a + under.r * k) / a, (fill.g * fill.a + under.g * k) / a,
            (fill.b * fill.a + under.b * k) / a, a};
}

}  // namespace

const SdlCanvas::Line* SdlCanvas::rendered(const std::string& font_name, const std::string& s,
                                           Align align, Color c) {
    // The colour is in the rendered pixels: a tinted copy would leave the
    // software renderer's fast blending loop for a slow one.
    std::string key = line_key(font_name, s, align, c);
    if (auto it = line_index_.find(key); it != line_index_.end()) {
        lines_.splice(lines_.begin(), lines_, it->second);
        return &it->second->second;
    }
    TTF_Font* f = font(font_name);
    if (f == nullptr) return nullptr;
    Line line;
    if (SDL_Surface* surface = render_line(f, s, align, c)) {
        line.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
        line.width = surface->w / density_;
        line.height = surface->h / density_;
        SDL_FreeSurface(surface);
    }
    return keep_line(std::move(key), std::move(line));
}

const SdlCanvas::Line* SdlCanvas::outlined(const std::string& font_name, const std::string& s,
                                           Color fill, Color outline,
                                           const std::array<SDL_Point, kOutlineCopies>& around) {
    std::string key = line_key(font_name, s, Align::left, fill);
    key += '\x1e';
    for (const std::uint8_t channel : {outline.r, outline.g, outline.b}) {
        key += static_cast<char>(channel);
    }
    for (const SDL_Point& p : around) key += std::to_string(p.x) + ',' + std::to_string(p.y) + ' ';
    if (auto it = line_index_.find(key); it != line_index_.end()) {
        lines_.splice(lines_.begin(), lines_, it->second);
        return &it->second->second;
    }
    TTF_Font* f = font(font_name);
    if (f == nullptr) return nullptr;
    // The text's coverage, the same for the outline's copies and the fill.
    SurfacePtr face(render_line(f, s, Align::left, kWhite));
    SurfacePtr shape(face ? SDL_ConvertSurfaceFormat(face.get(), SDL_PIXELFORMAT_ARGB8888, 0)
                          : nullptr);
    if (!shape) return nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const SDL_Point& p : around) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    const int w = shape->w + right - left, h = shape->h + bottom - top;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    const SDL_Surface* in = shape.get();
    const auto coverage = [in](int x, int y) {
        if (x < 0 || y < 0 || x >= in->w || y >= in->h) return 0.0;
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(in->pixels) + static_cast<std::ptrdiff_t>(y) * in->pitch);
        return static_cast<double>(row[x] >> 24) / 255.0;
    };
    const auto unit = [](std::uint8_t v) { return v / 255.0; };
    const auto byte = [](double v) {
        return static_cast<Uint32>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    const Straight ring_colour{unit(outline.r), unit(outline.g), unit(outline.b), 0};
    const Straight face_colour{unit(fill.r), unit(fill.g), unit(fill.b), 0};
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < w; ++x) {
            // The eight copies of one colour over one another, then the fill.
            double clear = 1;
            for (const SDL_Point& p : around) clear *= 1 - coverage(x + left - p.x, y + top - p.y);
            Straight ring = ring_colour, face_px = face_colour;
            ring.a = 1 - clear;
            face_px.a = coverage(x + left, y + top);
            const Straight px = over(face_px, ring);
            row[x] = byte(px.a) << 24 | byte(px.r) << 16 | byte(px.g) << 8 | byte(px.b);
        }
    }
    Line line;
    line.texture.reset(SDL_CreateTextureFromSurface(renderer_, out.get()));
    line.width = in->w / density_;
    line.height = in->h / density_;
    line.left = left;
    line.top = top;
    return keep_line(std::move(key), std::move(line));
}

void SdlCanvas::outlined_text(const std::string& font_name, const std::string& s, double x,
                              double y, Align align, Color fill, Color outline, double width) {
    if (s.empty()) return;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // Drawn unscaled, the outline and the text are one texture made once;
    // otherwise (or for several lines) nine copies, as any canvas draws it.
    if (sx != static_cast<float>(density_) || sy != static_cast<float>(density_) ||
        s.find('\n') != std::string::npos) {
        Canvas::outlined_text(font_name, s, x, y, align, fill, outline, width);
        return;
    }
    const Line* face = rendered(font_name, s, align, fill);
    if (face == nullptr || !face->texture) return;
    const double text_w = face->width;
    // Where each copy would land, in pixels, as text() places it.
    const auto placed = [&](double dx, double dy) {
        double left = x + dx;
        if (align == Align::center) left -= text_w / 2;
        if (align == Align::right) left -= text_w;
        return SDL_Point{to_pixel(left, sx), to_pixel(y + dy, sy)};
    };
    const SDL_Point at = placed(0, 0);
    std::array<SDL_Point, kOutlineCopies> around{};
    const auto offsets = outline_offsets(width);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const SDL_Point p = placed(offsets[i].dx, offsets[i].dy);
        around[i] = {p.x - at.x, p.y - at.y};
    }
    const Line* line = outlined(font_name, s, fill, outline, around);
    if (line == nullptr || !line->texture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(line->texture.get(), nullptr, nullptr, &w, &h);
    SDL_SetTextureAlphaMod(line->texture.get(), SDL_ALPHA_OPAQUE);
    copy_at_pixel(line->texture.get(), nullptr, at.x + line->left, at.y + line->top, w, h);
}

const SdlCanvas::Line* SdlCanvas::scaled(const std::string& font_name, const std::string& s,
                                         Align align, Color c, int w, int h) {
    std::string key = line_key(font_name, s, align, c);
    key += '\x1d';
    key += std::to_string(w) + 'x' + std::to_string(h);
    if (auto it = line_index_.find(key); it != line_index_.end()) {
        lines_.splice(lines_.begin(), lines_, it->second);
        return &it->second->second;
    }
    TTF_Font* f = font(font_name);
    if (f == nullptr) return nullptr;
    SurfacePtr line_pixels(render_line(f, s, align, c));
    if (!line_pixels || SDL_BYTESPERPIXEL(line_pixels->format->format) != 4) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, line_pixels->format->format));
    // The renderer's own stretch of a blended copy, done once.
    if (!out || SDL_SoftStretchLinear(line_pixels.get(), nullptr, out.get(), nullptr) != 0) {
        return nullptr;
    }
    Line line;
    line.texture.reset(SDL_CreateTextureFromSurface(renderer_, out.get()));
    line.width = line_pixels->w / density_;
    line.height = line_pixels->h / density_;
    return keep_line(std::move(key), std::move(line));
}

void SdlCanvas::text(const std::string& font_name, const std::string& s, double x, double y,
                     Align align, Color c, double alpha, double scale) {
    if (s.empty() || alpha <= 0 || scale == 0) return;
    const Line* line = rendered(font_name, s, align, c);
    if (line == nullptr || !line->texture) return;
    const double k = std::abs(scale);
    const double w = line->width * k, h = line->height * k;
    double left = x;
    if (align == Align::center) left = x - w / 2;
    if (align == Align::right) left = x - w;
    SDL_Texture* t = line->texture.get();
    const SDL_FRect dst{static_cast<float>(left), static_cast<float>(y), static_cast<float>(w),
                        static_cast<float>(h)};
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (k != 1 && sx == static_cast<float>(density_) && sy == static_cast<float>(density_)) {
        // Scaled text is stretched once and kept at the size it is drawn.
        const SDL_Rect px = on_pixels(dst);
        if (const Line* stretched = scaled(font_name, s, align, c, px.w, px.h);
            stretched != nullptr && stretched->texture) {
            SDL_SetTextureAlphaMod(stretched->texture.get(), alpha_byte(alpha));
            copy_at_pixel(stretched->texture.get(), nullptr, px.x, px.y, px.w, px.h);
            return;
        }
    }
    SDL_SetTextureAlphaMod(t, alpha_byte(alpha));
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
