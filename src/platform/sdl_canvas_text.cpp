// The canvas's text: fonts by name (the built-in table or loaded by the
// game), lines rendered once and kept, outlined text in one texture.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/font_table.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_pixels.hpp"

namespace vimbo {

namespace {

bool readable(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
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

// Tries the path as given first, then assets_/fonts/, then assets_/. When none of them opens, the
// name comes back unchanged, so the failure surfaces later in TTF_OpenFont, which can report it.
std::string SdlCanvas::font_path(const std::string& file) const {
    if (readable(file)) return file;
    for (const std::string& dir : {assets_ + "/fonts/", assets_ + "/"}) {
        if (readable(dir + file)) return dir + file;
    }
    return file;
}

// Opens a font at its size times density_, so glyphs are rasterised at screen resolution: size 12
// at density 1.5 opens at 18. Returns null for an unknown name or a file that does not open;
// font() turns that null into the fallback.
TTF_Font* SdlCanvas::open_font(const std::string& name) {
    std::string file;
    int size = 0;
    // Fonts loaded by the game are looked up before the built-in table, so load_font() can replace
    // a built-in font under its own name.
    if (auto it = loaded_fonts_.find(name); it != loaded_fonts_.end()) {
        file = font_path(it->second.first);
        size = it->second.second;
    } else if (const FontEntry* f = builtin_font(name)) {
        file = assets_ + "/fonts/" + name + ".ttf";
        // The second spelling matters on file systems that tell upper from lower case.
        if (!readable(file)) file = assets_ + "/fonts/" + name + ".TTF";
        size = f->size;
    } else {
        return nullptr;
    }
    const int pixels = std::max(1, static_cast<int>(std::lround(size * density_)));
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixels);
    // The insert succeeds once per name, which keeps a font used in each frame from repeating its
    // warning.
    if (f == nullptr && warned_fonts_.insert(name).second) {
        err_ << "vimbo: font " << name << ": cannot open " << file << " (" << TTF_GetError()
             << "); "
             << (name == kFallbackFont ? "its text is not drawn"
                                       : std::string("using ") + kFallbackFont)
             << "\n";
    }
    return f;
}

// Returns the open font for a name, opening it on first use and falling back to kFallbackFont. The
// recursion is at most one step deep, because the fallback's own failure yields null instead of
// another call. Callers must therefore handle null.
TTF_Font* SdlCanvas::font(const std::string& name) {
    if (!ttf_ready_) return nullptr;
    auto it = fonts_.find(name);
    if (it == fonts_.end()) {
        // An unknown name is not entered in fonts_, so it is checked again on each call and starts
        // working once load_font() has registered it.
        if (!builtin_font(name) && !loaded_fonts_.contains(name)) {
            if (warned_fonts_.insert(name).second) {
                err_ << "vimbo: unknown font " << name << "; using " << kFallbackFont << "\n";
            }
            return name == kFallbackFont ? nullptr : font(kFallbackFont);
        }
        // A failed open is stored as a null entry. Later calls then go straight to the fallback
        // without touching the disk, until load_font() replaces the entry.
        it = fonts_.emplace(name, FontPtr(open_font(name))).first;
    }
    if (it->second) return it->second.get();
    return name == kFallbackFont ? nullptr : font(kFallbackFont);
}

// Opens the new font before changing any state, so on failure a font already registered under this
// name keeps working and the cached lines stay valid.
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
    // The file is stored as it was given, not as resolved; open_font() runs the search again if it
    // has to reopen the font.
    loaded_fonts_[name] = {file, size};
    fonts_[name] = std::move(f);
    // Forgetting the warning lets a later failure of this name be reported again.
    warned_fonts_.erase(name);
    // The whole cache goes, not just this name's lines: other names may have been drawn with this
    // font as their fallback, and their keys do not show it. Line pointers obtained earlier dangle
    // after this.
    lines_.clear();  // text drawn in the old font
    line_index_.clear();
    return true;
}

// The caller owns the returned surface and must free it; null means the rendering failed. The
// colour is rendered opaque, and transparency is applied at drawing time through the texture's
// alpha.
SDL_Surface* SdlCanvas::render_line(TTF_Font* f, const std::string& s, Align align, Color c) {
    const SDL_Color colour{c.r, c.g, c.b, 255};
    if (s.find('\n') == std::string::npos) return TTF_RenderUTF8_Blended(f, s.c_str(), colour);
    TTF_SetFontWrappedAlign(f, wrapped_align(align));
    // A wrap length of 0 breaks at the newlines in the text and nowhere else.
    return TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), colour, 0);
}

// Puts a line at the front of lines_, which is ordered from most to least recently used, and
// indexes it by key. The caller must have missed in line_index_ first: with a duplicate key,
// evicting the older node would erase the newer one's index entry. The returned pointer holds
// until the line is evicted or the cache is cleared.
const SdlCanvas::Line* SdlCanvas::keep_line(std::string key, Line line) {
    if (line.texture) SDL_SetTextureBlendMode(line.texture.get(), SDL_BLENDMODE_BLEND);
    lines_.emplace_front(key, std::move(line));
    line_index_[std::move(key)] = lines_.begin();
    while (lines_.size() > kTextCacheSize) {
        // The index entry goes first, since its key is read from the node that pop_back()
        // destroys.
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
    // Alignment changes the pixels of multi-line text only, so a single line shares one texture
    // between left, centre and right.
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
        // Splicing moves the node to the front without invalidating its iterator, so the index
        // needs no update.
        lines_.splice(lines_.begin(), lines_, it->second);
        return &it->second->second;
    }
    TTF_Font* f = font(font_name);
    // Nothing is cached without a font, whereas a failed rendering below is kept with a null
    // texture and not retried. Callers have to test both the pointer and the texture.
    if (f == nullptr) return nullptr;
    Line line;
    if (SDL_Surface* surface = render_line(f, s, align, c)) {
        line.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
        // Surface pixels become field units: 90 pixels at density 1.5 are 60 units.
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
    // The offsets are whole pixels and may differ by one with the text's position, so they belong
    // to the key.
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
    // Starting from 0 keeps the text itself inside the bounds. Offsets from -2 to 2 on both axes
    // turn a 50x20 text into a 54x24 surface whose pixel (0, 0) is text pixel (-2, -2).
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
        // Shifted copies read beyond the text's edges, where coverage is zero.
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
            // Multiplies what each copy lets through: two copies covering a pixel by 0.5 leave
            // 0.25, so the ring's alpha is 0.75.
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
    // Width and height describe the text without its ring, in field units, while left and top are
    // in pixels.
    line.width = in->w / density_;
    line.height = in->h / density_;
    line.left = left;
    line.top = top;
    return keep_line(std::move(key), std::move(line));
}

void SdlCanvas::outlined_text(const std::string& font_name, const std::string& s, double x,
                              double y, Align align, Color fill, Color outline, double width) {
    if (s.empty()) return;
    settle();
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
    // Copied out now, because outlined() below adds to the cache and may evict the face.
    const double text_w = face->width;
    // Where each copy would land, in pixels, as text() places it.
    const auto placed = [&](double dx, double dy) {
        double left = x + dx;
        if (align == Align::center) left -= text_w / 2;
        if (align == Align::right) left -= text_w;
        return SDL_Point{pixels::to_pixel(left, sx), pixels::to_pixel(y + dy, sy)};
    };
    const SDL_Point at = placed(0, 0);
    std::array<SDL_Point, kOutlineCopies> around{};
    const auto offsets = outline_offsets(width);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // Each copy is converted to pixels from its own position and then made relative to the
        // text, so the ring lands where separate copies would.
        const SDL_Point p = placed(offsets[i].dx, offsets[i].dy);
        around[i] = {p.x - at.x, p.y - at.y};
    }
    const Line* line = outlined(font_name, s, fill, outline, around);
    if (line == nullptr || !line->texture) return;
    int w = 0, h = 0;
    // The size comes from the texture, since the line's own width and height leave out the ring.
    SDL_QueryTexture(line->texture.get(), nullptr, nullptr, &w, &h);
    SDL_SetTextureAlphaMod(line->texture.get(), SDL_ALPHA_OPAQUE);
    copy_at_pixel(line->texture.get(), nullptr, at.x + line->left, at.y + line->top, w, h);
}

// Renders the line at normal size and stretches it to w by h pixels. On null, text() lets the
// renderer do the scaling instead.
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
    // SDL's linear stretch works on 32-bit surfaces of the same format, hence this check and the
    // matching format of the target.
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
    settle();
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
    // The scale is compared as float because SDL stores it that way; a double such as 1.1 would
    // not match its rounded copy.
    if (k != 1 && sx == static_cast<float>(density_) && sy == static_cast<float>(density_)) {
        // Scaled text is stretched once and kept at the size it is drawn.
        const SDL_Rect px = on_pixels(dst);
        if (const Line* stretched = scaled(font_name, s, align, c, px.w, px.h);
            stretched != nullptr && stretched->texture) {
            SDL_SetTextureAlphaMod(stretched->texture.get(), pixels::alpha_byte(alpha));
            copy_at_pixel(stretched->texture.get(), nullptr, px.x, px.y, px.w, px.h);
            return;
        }
    }
    // Alpha stays set on the cached texture between draws, so it has to be set again here even
    // when opaque.
    SDL_SetTextureAlphaMod(t, pixels::alpha_byte(alpha));
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

// Measures in pixels and converts to field units, without rendering or caching a line. Text counts
// as one line; empty text, a missing font or a failed measurement gives 0.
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
