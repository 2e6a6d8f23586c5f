// How the drawing is shown to this player, apart from the rules: the game's
// words in the player's language. A world given looks draws through them; the
// trace, the saves and every rule stay as they are.
#pragma once

#include <string>

#include "core/canvas.hpp"

namespace vimbo {

class Looks {
public:
    virtual ~Looks() = default;
    // The words to draw for a text the game draws: `drawn` itself when they
    // are the same.
    virtual std::string text(const std::string& font, const std::string& drawn) const = 0;
    // The sprite to draw for a sprite the game draws (one whose picture holds
    // words, drawn in the player's language): `s` itself by default. What is
    // returned stays valid as long as the looks.
    virtual const SpriteInfo& sprite(const SpriteInfo& s) const { return s; }
};

// A canvas that draws on another through looks.
class LooksCanvas final : public Canvas {
public:
    LooksCanvas(Canvas& to, const Looks& looks) : to_(to), looks_(looks) {}
    void clear(Color c) override { to_.clear(c); }
    void sprite(const SpriteInfo& s, int frame, double x, double y, double xscale, double yscale,
                double angle, double alpha) override {
        to_.sprite(looks_.sprite(s), frame, x, y, xscale, yscale, angle, alpha);
    }
    void sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w, double h,
                          double alpha) override {
        to_.sprite_stretched(looks_.sprite(s), frame, x, y, w, h, alpha);
    }
    void rect(double x1, double y1, double x2, double y2, Color c, double alpha,
              bool outline) override {
        to_.rect(x1, y1, x2, y2, c, alpha, outline);
    }
    void text(const std::string& font, const std::string& s, double x, double y, Align align,
              Color c, double alpha, double scale) override {
        to_.text(font, looks_.text(font, s), x, y, align, c, alpha, scale);
    }
    void outlined_text(const std::string& font, const std::string& s, double x, double y,
                       Align align, Color fill, Color outline, double width) override {
        to_.outlined_text(font, looks_.text(font, s), x, y, align, fill, outline, width);
    }
    bool load_font(const std::string& name, const std::string& file, int size) override {
        return to_.load_font(name, file, size);
    }

private:
    Canvas& to_;
    const Looks& looks_;
};

}  // namespace vimbo
