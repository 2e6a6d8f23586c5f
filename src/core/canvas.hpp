// What the world draws on. The SDL host draws for real; the null canvas
// counts calls (benchmarks) and the recording canvas keeps them (tests).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vimbo {

struct Color {
    std::uint8_t r = 255, g = 255, b = 255;
    static constexpr Color rgb(std::uint32_t hex) {
        return Color{static_cast<std::uint8_t>((hex >> 16) & 0xFF),
                     static_cast<std::uint8_t>((hex >> 8) & 0xFF),
                     static_cast<std::uint8_t>(hex & 0xFF)};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kWhite = Color::rgb(0xFFFFFF);
inline constexpr Color kBlack = Color::rgb(0x000000);

// A sprite's shape, known to the logic: its size, its origin (the point that
// sits at the entity's x, y) and how many frames it has. The picture itself
// is the host's business: it loads "<name>.svg" (one frame) or
// "<name>_<frame>.svg" (several frames) from the sprite folder.
struct SpriteInfo {
    std::string name;
    int frames = 1;
    double width = 0, height = 0;
    double origin_x = 0, origin_y = 0;
    // The screens that draw it; empty: any screen. A host keeps the pictures
    // only while one of these screens, or a screen leading to one, is shown.
    std::vector<std::string> screens{};
    // Only a box for presses and collisions: never drawn, so that a host
    // holds no picture for it (drawing it counts as drawing an unkept sprite).
    bool mask_only = false;
    bool drawn_on(std::string_view screen) const;
};

enum class Align { left, center, right };

class Canvas {
public:
    virtual ~Canvas() = default;
    // Begins a frame: clears to the colour.
    virtual void clear(Color c) = 0;
    // The sprite's frame with its origin at (x, y), scaled, rotated by
    // `angle` degrees counter-clockwise about the origin.
    virtual void sprite(const SpriteInfo& s, int frame, double x, double y, double xscale,
                        double yscale, double angle, double alpha) = 0;
    // The sprite's frame stretched into the rectangle (x, y, w, h).
    virtual void sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w,
                                  double h, double alpha) = 0;
    virtual void rect(double x1, double y1, double x2, double y2, Color c, double alpha,
                      bool outline) = 0;
    // Text with its top edge at y, aligned on x. `font` is a font name that
    // the host knows ("fnt_stats") or one loaded with load_font().
    virtual void text(const std::string& font, const std::string& s, double x, double y,
                      Align align, Color c, double alpha, double scale) = 0;
    // Text in `fill` ringed by an outline `width` units thick in `outline`:
    // eight copies of the text around it, then the text itself. A canvas
    // may draw the whole in one go; it must look the same.
    virtual void outlined_text(const std::string& font, const std::string& s, double x, double y,
                               Align align, Color fill, Color outline, double width);
    // A TrueType font from a file, at a size, known afterwards as `name`.
    // Returns false when the file cannot be used; text in that font is then
    // drawn in a fallback.
    virtual bool load_font(const std::string& name, const std::string& file, int size) = 0;
};

// A canvas that passes every call on to another: a canvas that changes a
// few calls on their way derives from it and overrides only those.
class ForwardingCanvas : public Canvas {
public:
    explicit ForwardingCanvas(Canvas& to) : to_(to) {}
    void clear(Color c) override { to_.clear(c); }
    void sprite(const SpriteInfo& s, int frame, double x, double y, double xscale, double yscale,
                double angle, double alpha) override {
        to_.sprite(s, frame, x, y, xscale, yscale, angle, alpha);
    }
    void sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w, double h,
                          double alpha) override {
        to_.sprite_stretched(s, frame, x, y, w, h, alpha);
    }
    void rect(double x1, double y1, double x2, double y2, Color c, double alpha,
              bool outline) override {
        to_.rect(x1, y1, x2, y2, c, alpha, outline);
    }
    void text(const std::string& font, const std::string& s, double x, double y, Align align,
              Color c, double alpha, double scale) override {
        to_.text(font, s, x, y, align, c, alpha, scale);
    }
    void outlined_text(const std::string& font, const std::string& s, double x, double y,
                       Align align, Color fill, Color outline, double width) override {
        to_.outlined_text(font, s, x, y, align, fill, outline, width);
    }
    bool load_font(const std::string& name, const std::string& file, int size) override {
        return to_.load_font(name, file, size);
    }

private:
    Canvas& to_;
};

// Draws a health bar from (x1, y1) to (x2, y2) filled from the left to
// `percent`, its colour running from `empty` to `full`.
void draw_health_bar(Canvas& c, double x1, double y1, double x2, double y2, double percent,
                     Color empty, Color full, bool border, bool background);

// Where the outline's copies of a text lie around it, `width` units away.
struct OutlineOffset {
    double dx = 0, dy = 0;
};
inline constexpr int kOutlineCopies = 8;
std::array<OutlineOffset, kOutlineCopies> outline_offsets(double width);

// Text ringed by a dark outline `width` pixels thick (eight copies around
// it), so that it reads on light and dark ground alike.
void draw_outlined_text(Canvas& c, const std::string& font, const std::string& s, double x,
                        double y, Align align, Color fill, Color outline, double width);

// Counts calls and draws nothing.
class NullCanvas final : public Canvas {
public:
    long calls = 0;
    void clear(Color) override { ++calls; }
    void sprite(const SpriteInfo&, int, double, double, double, double, double, double) override {
        ++calls;
    }
    void sprite_stretched(const SpriteInfo&, int, double, double, double, double, double) override {
        ++calls;
    }
    void rect(double, double, double, double, Color, double, bool) override { ++calls; }
    void text(const std::string&, const std::string&, double, double, Align, Color, double,
              double) override {
        ++calls;
    }
    bool load_font(const std::string&, const std::string&, int) override { return true; }
};

// Keeps every call as one line of text, for tests that check what was drawn.
class RecordingCanvas final : public Canvas {
public:
    std::vector<std::string> lines;
    std::vector<Color> text_colors;  // the colour of every text, in order
    void clear(Color c) override;
    void sprite(const SpriteInfo& s, int frame, double x, double y, double xscale, double yscale,
                double angle, double alpha) override;
    void sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w, double h,
                          double alpha) override;
    void rect(double x1, double y1, double x2, double y2, Color c, double alpha,
              bool outline) override;
    void text(const std::string& font, const std::string& s, double x, double y, Align align,
              Color c, double alpha, double scale) override;
    bool load_font(const std::string& name, const std::string& file, int size) override;
    // Every text drawn, in order.
    std::vector<std::string> texts() const;
    bool has_text(const std::string& s) const;
};

}  // namespace vimbo
