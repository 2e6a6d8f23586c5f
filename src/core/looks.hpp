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
class LooksCanvas final : public ForwardingCanvas {
public:
    LooksCanvas(Canvas& to, const Looks& looks) : ForwardingCanvas(to), looks_(looks) {}
    void sprite(const SpriteInfo& s, int frame, double x, double y, double xscale, double yscale,
                double angle, double alpha) override {
        ForwardingCanvas::sprite(looks_.sprite(s), frame, x, y, xscale, yscale, angle, alpha);
    }
    void sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w, double h,
                          double alpha) override {
        ForwardingCanvas::sprite_stretched(looks_.sprite(s), frame, x, y, w, h, alpha);
    }
    void text(const std::string& font, const std::string& s, double x, double y, Align align,
              Color c, double alpha, double scale) override {
        ForwardingCanvas::text(font, looks_.text(font, s), x, y, align, c, alpha, scale);
    }
    void outlined_text(const std::string& font, const std::string& s, double x, double y,
                       Align align, Color fill, Color outline, double width) override {
        ForwardingCanvas::outlined_text(font, looks_.text(font, s), x, y, align, fill, outline,
                                        width);
    }

private:
    const Looks& looks_;
};

}  // namespace vimbo
