/*
 * Builds health bars and outlined text from the basic calls of a Canvas, and writes the calls made
 * on a RecordingCanvas down as lines of text. draw_outlined_text() goes to the canvas's own
 * outlined_text(), whose default makes nine text() calls; RecordingCanvas keeps that default, so
 * one outlined text leaves nine lines and nine colours. texts() and has_text() read those lines
 * back and depend on the field order that text() writes.
 */
#include "core/canvas.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/number.hpp"

namespace vimbo {

void draw_health_bar(Canvas& c, double x1, double y1, double x2, double y2, double percent,
                     Color empty, Color full, bool border, bool background) {
    const double p = std::clamp(percent, 0.0, 100.0) / 100.0;
    auto mix = [p](std::uint8_t a, std::uint8_t b) {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): a colour channel is never negative
        return static_cast<std::uint8_t>(a + (b - a) * p + 0.5);
    };
    if (background) c.rect(x1, y1, x2, y2, kBlack, 1, false);
    if (p > 0) {
        const Color col{mix(empty.r, full.r), mix(empty.g, full.g), mix(empty.b, full.b)};
        // From x1 = 10 to x2 = 110, 25 % fills up to 35. The border comes last so that the fill
        // can't cover it.
        c.rect(x1, y1, x1 + (x2 - x1) * p, y2, col, 1, false);
    }
    if (border) c.rect(x1, y1, x2, y2, kBlack, 1, true);
}

bool SpriteInfo::drawn_on(std::string_view screen) const {
    // Checked first, because a mask with an empty screen list would otherwise count as drawn
    // everywhere.
    if (mask_only) return false;
    return screens.empty() || std::find(screens.begin(), screens.end(), screen) != screens.end();
}

std::array<OutlineOffset, kOutlineCopies> outline_offsets(double width) {
    constexpr double kDiagonal = 0.7071;
    // About width / sqrt(2) on each axis puts the diagonal copies as far out as the straight ones:
    // a width of 2 gives 1.414.
    const double d = width * kDiagonal;
    return {{{-width, 0}, {width, 0}, {0, -width}, {0, width}, {-d, -d}, {d, -d}, {-d, d}, {d, d}}};
}

void Canvas::outlined_text(const std::string& font, const std::string& s, double x, double y,
                           Align align, Color fill, Color outline, double width) {
    for (const auto& o : outline_offsets(width)) {
        text(font, s, x + o.dx, y + o.dy, align, outline, 1, 1);
    }
    // The fill must come last, or the outline copies would cover it.
    text(font, s, x, y, align, fill, 1, 1);
}

void draw_outlined_text(Canvas& c, const std::string& font, const std::string& s, double x,
                        double y, Align align, Color fill, Color outline, double width) {
    c.outlined_text(font, s, x, y, align, fill, outline, width);
}

namespace {
std::string n(double v) {
    return number_text(v);
}
}  // namespace

void RecordingCanvas::clear(Color c) {
    lines.push_back("clear " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                    std::to_string(c.b));
}

void RecordingCanvas::sprite(const SpriteInfo& s, int frame, double x, double y, double xscale,
                             double yscale, double angle, double alpha) {
    lines.push_back("sprite " + s.name + " " + std::to_string(frame) + " " + n(x) + " " + n(y) +
                    " " + n(xscale) + " " + n(yscale) + " " + n(angle) + " " + n(alpha));
}

void RecordingCanvas::sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w,
                                       double h, double alpha) {
    lines.push_back("stretched " + s.name + " " + std::to_string(frame) + " " + n(x) + " " + n(y) +
                    " " + n(w) + " " + n(h) + " " + n(alpha));
}

void RecordingCanvas::rect(double x1, double y1, double x2, double y2, Color c, double alpha,
                           bool outline) {
    lines.push_back(std::string(outline ? "outline " : "rect ") + n(x1) + " " + n(y1) + " " +
                    n(x2) + " " + n(y2) + " " + std::to_string(c.r) + "," + std::to_string(c.g) +
                    "," + std::to_string(c.b) + " " + n(alpha));
}

void RecordingCanvas::text(const std::string& font, const std::string& s, double x, double y,
                           Align align, Color c, double alpha, double) {
    // The colour is kept only here, at the same index as this text has in texts(). The scale isn't
    // recorded at all, so calls that differ only in scale leave equal lines.
    text_colors.push_back(c);
    const char* a = align == Align::left ? "left" : align == Align::center ? "center" : "right";
    lines.push_back("text " + font + " " + n(x) + " " + n(y) + " " + a + " " + n(alpha) + " " + s);
}

bool RecordingCanvas::load_font(const std::string& name, const std::string& file, int size) {
    lines.push_back("font " + name + " " + file + " " + std::to_string(size));
    // Reports success without opening the file.
    return true;
}

std::vector<std::string> RecordingCanvas::texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        // Matches only at index 0, so other lines that contain "text " are skipped.
        if (l.rfind("text ", 0) != 0) continue;
        // "text FONT X Y ALIGN ALPHA <text>": the text is everything after the 6th space.
        std::size_t pos = 0;
        // In "text f 1 2 left 1 Hi there" the sixth space is at index 17, so the result is "Hi
        // there", its own space intact. A font name with a space in it would shift the count.
        for (int i = 0; i < 6 && pos != std::string::npos; ++i) pos = l.find(' ', pos + 1);
        out.push_back(pos == std::string::npos ? "" : l.substr(pos + 1));
    }
    return out;
}

bool RecordingCanvas::has_text(const std::string& s) const {
    const auto t = texts();
    // Compares whole strings: a part of a drawn text isn't found.
    return std::find(t.begin(), t.end(), s) != t.end();
}

}  // namespace vimbo
