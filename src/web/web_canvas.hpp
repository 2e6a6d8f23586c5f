// The field drawn on the page's 2D canvas: SVG sprites as images, the
// game's TrueType fonts as web fonts, in field units (the page scales them
// to the letterboxed, high-density canvas).
#pragma once

#include <iostream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "core/canvas.hpp"

namespace vimbo::web {

class WebCanvas final : public Canvas {
public:
    explicit WebCanvas(std::ostream& err = std::cerr) : err_(err) {}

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

private:
    struct Picture {
        int image = 0;
        double width = 0, height = 0;  // 0 until the picture is known
    };
    struct Face {
        std::string family;
        int size = 0;
    };
    Picture picture(const SpriteInfo& s, int frame);
    const Face* face(const std::string& name);

    std::ostream& err_;
    std::map<std::pair<std::string, int>, int> images_;  // (sprite, frame) -> image
    std::map<std::string, Face> loaded_;                 // fonts from load_font
    std::set<std::string> warned_;
};

}  // namespace vimbo::web
