/*
 * Turns the game's drawing calls into calls to the page's script, which does the painting. Sprites
 * go through picture(), which finds the page's image number for a name and frame, and text goes
 * through face(), which finds a font family and size; both keep their answers in maps, so later
 * calls reuse them. Drawing with an alpha of 0 or less stops before it reaches the page, and an
 * alpha above 1 is cut to 1.
 */
#include "web/web_canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/font_table.hpp"
#include "web/js_bridge.hpp"

namespace vimbo::web {

void WebCanvas::clear(Color c) {
    vimbo_js_begin_frame(c.r, c.g, c.b);
}

WebCanvas::Picture WebCanvas::picture(const SpriteInfo& s, int frame) {
    const int frames = std::max(1, s.frames);
    // Wraps into 0..frames-1 even for negative frames, since % keeps the sign: with 4 frames, -1
    // gives (-1 + 4) % 4 = 3.
    frame = ((frame % frames) + frames) % frames;
    auto [it, fresh] = images_.try_emplace({s.name, frame}, 0);
    if (fresh) {
        std::string file = s.name;
        if (frames > 1) file += "_" + std::to_string(frame);
        it->second = vimbo_js_image(file.c_str());
    }
    Picture p{it->second, s.width, s.height};
    // Asked again on each call and not kept, because the page may not know the size yet; while the
    // width is 0, sprite() draws nothing.
    if (p.width <= 0 || p.height <= 0) {
        p.width = vimbo_js_image_width(p.image);
        p.height = vimbo_js_image_height(p.image);
    }
    return p;
}

void WebCanvas::sprite(const SpriteInfo& s, int frame, double x, double y, double xscale,
                       double yscale, double angle, double alpha) {
    const Picture pic = picture(s, frame);
    if (pic.width <= 0 || alpha <= 0) return;
    const double sx = std::abs(xscale), sy = std::abs(yscale);
    // Mirroring happens about the origin, as on the desktop.
    const double ox = (xscale < 0 ? pic.width - s.origin_x : s.origin_x) * sx;
    // With height 40, origin_y 10 and yscale -2, the origin lies (40 - 10) * 2 = 60 into the 80
    // units drawn.
    const double oy = (yscale < 0 ? pic.height - s.origin_y : s.origin_y) * sy;
    vimbo_js_draw_image(pic.image, x, y, pic.width * sx, pic.height * sy, ox, oy, xscale < 0,
                        yscale < 0, angle, std::min(alpha, 1.0));
}

void WebCanvas::sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w,
                                 double h, double alpha) {
    const Picture pic = picture(s, frame);
    if (alpha <= 0 || w == 0 || h == 0) return;
    // A negative size reaches back from x or y: x 100 with w -30 covers 70 to 100, mirrored.
    const double left = std::min(x, x + w), top = std::min(y, y + h);
    vimbo_js_draw_image(pic.image, left, top, std::abs(w), std::abs(h), 0, 0, w < 0, h < 0, 0,
                        std::min(alpha, 1.0));
}

void WebCanvas::rect(double x1, double y1, double x2, double y2, Color c, double alpha,
                     bool outline) {
    if (alpha <= 0) return;
    vimbo_js_rect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1), c.r,
                  c.g, c.b, std::min(alpha, 1.0), outline ? 1 : 0);
}

// Fonts from load_font win over built-in ones of the same name. The pointer stays good as more
// fonts are added, since map entries do not move.
const WebCanvas::Face* WebCanvas::face(const std::string& name) {
    if (const auto it = loaded_.find(name); it != loaded_.end()) return &it->second;
    if (const FontEntry* f = builtin_font(name)) {
        return &loaded_.emplace(name, Face{name, f->size}).first->second;
    }
    if (warned_.insert(name).second) {
        err_ << "vimbo: unknown font " << name << "; using " << kFallbackFont << "\n";
    }
    // Ends the recursion when the fallback itself is unknown; text() then draws nothing.
    return name == kFallbackFont ? nullptr : face(kFallbackFont);
}

void WebCanvas::text(const std::string& font, const std::string& s, double x, double y, Align align,
                     Color c, double alpha, double scale) {
    if (s.empty() || alpha <= 0 || scale == 0) return;
    const Face* f = face(font);
    if (f == nullptr) return;
    const int a = align == Align::left ? 0 : align == Align::center ? 1 : 2;
    vimbo_js_text(f->family.c_str(), f->size * std::abs(scale), s.c_str(), x, y, a, c.r, c.g, c.b,
                  std::min(alpha, 1.0));
}

bool WebCanvas::load_font(const std::string& name, const std::string& file, int size) {
    // The page serves every font as "fonts/<name>.woff" under the family of
    // its file's name: "fnt_digitnumber.TTF" is the family fnt_digitnumber.
    std::string family = file.substr(file.find_last_of('/') + 1);
    // A name without a dot stays whole, as npos then serves as the length.
    family = family.substr(0, family.find_last_of('.'));
    if (family.empty() || vimbo_js_load_font(family.c_str(), file.c_str()) == 0) {
        err_ << "vimbo: font " << name << ": cannot use " << file << "; using " << kFallbackFont
             << "\n";
        return false;
    }
    // Loading a name again replaces its face, while a failed load above leaves the earlier one in
    // use.
    loaded_[name] = Face{family, std::max(size, 1)};
    return true;
}

}  // namespace vimbo::web
