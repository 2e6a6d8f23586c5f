// The canvas of both hosts: draws sprites (SVG pictures), text (TrueType)
// and rectangles on an SDL renderer, in play-field units. The host decides
// how field units map to pixels (the renderer's scale); `density` says how
// many pixels a field unit covers so that pictures and text are rendered
// sharp at that size.
//
// Its rooms: sdl_canvas.cpp (sprites and rectangles), sdl_picture_store.*
// (the pictures and the threads that decode them), sdl_canvas_shortcuts.cpp
// (the software renderer's fast paths: faded copies, split veils, strips of
// colour), sdl_canvas_scaled.cpp (pictures drawn at another size: a copy at
// that size kept while they are drawn at it), sdl_canvas_text.cpp (fonts and
// text), sdl_pixels.* (pixel work).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/canvas.hpp"
#include "platform/sdl_picture_store.hpp"

namespace vimbo {

// The asset folder: $VIMBO_ASSETS when set, else "assets" next to the
// executable (the build tree), else "../share/games/vimbo" from the
// executable's folder (installed in /usr/games).
std::string find_asset_dir();

// The pixel format of the textures the renderer makes from pictures.
Uint32 picture_format(SDL_Renderer* renderer);
// The texture a host draws a frame into before it is shown, `w` x `h` pixels,
// in the pictures' format.
TexturePtr make_frame_texture(SDL_Renderer* renderer, int w, int h);

class SdlCanvas final : public Canvas {
public:
    // `surface`: the surface the renderer draws on when it is no window's,
    // whose layout the canvas may use and whose pixels it may blend itself
    // when no texture is the renderer's target (null for the screenshots'
    // surface: its frames are drawn as they always were).
    SdlCanvas(SDL_Renderer* renderer, std::string asset_dir, double density,
              std::ostream& err = std::cerr, SDL_Surface* surface = nullptr);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    void clear(Color c) override;
    void sprite(const SpriteInfo& s, int frame, double x, double y, double xscale, double yscale,
                double angle, double alpha) override;
    void sprite_stretched(const SpriteInfo& s, int frame, double x, double y, double w, double h,
                          double alpha) override;
    void rect(double x1, double y1, double x2, double y2, Color c, double alpha,
              bool outline) override;
    void text(const std::string& font, const std::string& s, double x, double y, Align align,
              Color c, double alpha, double scale) override;
    void outlined_text(const std::string& font, const std::string& s, double x, double y,
                       Align align, Color fill, Color outline, double width) override;
    bool load_font(const std::string& name, const std::string& file, int size) override;

    // A frame's clearing waits for what is drawn first: a picture without
    // see-through pixels over the whole frame leaves nothing of it to show,
    // and it is skipped. The host then calls finish() before it shows the
    // frame. Off unless asked for.
    void defer_clears(bool on) { defer_clears_ = on; }
    // Does what the frame still owes (a clearing nothing was drawn over).
    void finish();

    // The pictures (see sdl_picture_store.hpp).
    PictureStore& pictures() { return store_; }
    const PictureStore& pictures() const { return store_; }
    void keep(const std::vector<const SpriteInfo*>& sprites) { store_.keep(sprites); }
    void ready(const std::vector<const SpriteInfo*>& sprites) { store_.ready(sprites); }
    void adopt_decoded(double budget_ms = std::numeric_limits<double>::infinity()) {
        store_.adopt_decoded(budget_ms);
    }
    void prepare(const std::vector<const SpriteInfo*>& sprites) { store_.prepare(sprites); }
    std::size_t pictures_held() const { return store_.pictures_held(); }
    std::size_t bytes_held() const { return store_.bytes_held(); }
    int late_loads() const { return store_.late_loads(); }
    // The pixels held in copies of pictures at the sizes they are drawn at.
    std::size_t scaled_bytes() const { return scaled_bytes_; }

    // Width of one line of text and the font's line height, in field units
    // (0 when the font cannot be used). For the hosts' own panels.
    double text_width(const std::string& font, const std::string& s);
    double line_height(const std::string& font);

private:
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
    struct Line {
        TexturePtr texture;
        double width = 0, height = 0;  // of the text itself, in field units
        // Where the texture's corner lies from the text's, in pixels (an
        // outlined text's texture reaches past the text on every side).
        int left = 0, top = 0;
    };
    // A strip of one colour that translucent rectangles are filled with.
    struct FillStrip {
        Color color;
        Uint8 alpha = SDL_ALPHA_OPAQUE;  // the strength in its pixels
        Uint32 format = 0;
        TexturePtr texture;
        int width = 0;
    };

    // A picture drawn at another size than its texture's, with neither turn
    // nor mirror (see sdl_canvas_scaled.cpp).
    struct ScaledCopy {
        TexturePtr texture;  // null: seen at this size once, not copied yet
        std::size_t bytes = 0;
        std::int64_t last_drawn = 0;  // in frames
    };

    // The clearing owed, done now unless `hidden` (what comes next covers it).
    void settle(bool hidden = false);
    // Whether these pixels cover all of what is drawn on.
    bool covers_drawing(const SDL_Rect& px) const;
    SDL_Texture* placeholder();
    // The picture's texture to draw at this strength: its faded copy for a
    // large picture with transparent pixels, else the texture itself.
    SDL_Texture* at_strength(Picture& pic, Uint8 alpha);
    SurfacePtr read_back(SDL_Texture* t);
    // The picture split in one colour's rectangles and the rest (null when
    // that would not pay).
    PictureSplit* split(Picture& pic);
    // Draws the split picture unscaled on these pixels; false when it cannot.
    bool draw_split(Picture& pic, const SDL_Rect& at, Uint8 alpha);
    // Draws the picture (scaled by `sx`, `sy`, mirrored about its origin when
    // they are negative) with its origin at `x`, `y`.
    void draw(const SpriteInfo& s, int frame, Picture& pic, double x, double y, double origin_x,
              double origin_y, double sx, double sy, double angle, double alpha);
    // Draws the picture's texture, at full strength or faded by the
    // renderer, on the pixels `px` from its copy at their size (what the
    // renderer would scale it to); false when it draws nothing.
    bool draw_scaled(const SpriteInfo& s, int frame, Picture& pic, const SDL_Rect& px, Uint8 alpha);
    // The copy of the texture at `w` x `h` pixels (null while not worth it).
    SDL_Texture* scaled_copy(const std::string& key, SDL_Texture* t, int w, int h);
    // Lets go of copies not drawn for a while (at a frame's beginning).
    void forget_scaled();
    void copy(SDL_Texture* t, bool opaque, double x, double y, double w, double h, double origin_x,
              double origin_y, bool flip_x, bool flip_y, double angle, Uint8 alpha);
    TTF_Font* font(const std::string& name);
    TTF_Font* open_font(const std::string& name);
    // The text rendered in its colour (kept, most recently used first).
    const Line* rendered(const std::string& font, const std::string& s, Align align, Color c);
    // The text stretched to `w` x `h` pixels, as the renderer stretches it.
    const Line* scaled(const std::string& font, const std::string& s, Align align, Color c, int w,
                       int h);
    SDL_Surface* render_line(TTF_Font* f, const std::string& s, Align align, Color c);
    const Line* keep_line(std::string key, Line line);
    // The text's outline and the text in one texture, for this placement of
    // the outline's copies in pixels around the text.
    const Line* outlined(const std::string& font, const std::string& s, Color fill, Color outline,
                         const std::array<SDL_Point, kOutlineCopies>& around);
    // The pixel format of what is drawn on (unknown for a bare surface).
    Uint32 drawing_format() const;
    // The pixels the renderer fills for `r`.
    SDL_Rect on_pixels(const SDL_FRect& r) const;
    // These pixels covered at `alpha` with the colour, in strips of it;
    // false when no strip can be made.
    bool fill_pixels(const SDL_Rect& px, Color c, Uint8 alpha);
    // The same blended straight on the surface's pixels, as the renderer
    // blends a strip of the colour; false when it cannot be.
    bool blend_on_surface(const SDL_Rect& px, Color c, Uint8 alpha);
    // Copies `part` of the texture (all of it when null), `w` x `h` pixels,
    // unscaled onto the drawing's pixels from `x`, `y`.
    void copy_at_pixel(SDL_Texture* t, const SDL_Rect* part, int x, int y, int w, int h);
    std::string font_path(const std::string& file) const;

    SDL_Renderer* renderer_;
    std::string assets_;
    double density_;
    Uint32 format_;         // the pictures' textures
    Uint32 opaque_format_;  // the same without alpha, for opaque pictures
    SDL_Surface* surface_;
    std::ostream& err_;
    bool ttf_ready_ = false;

    PictureStore store_;
    TexturePtr placeholder_;

    std::map<std::string, std::pair<std::string, int>> loaded_fonts_;  // name -> file, size
    std::map<std::string, FontPtr> fonts_;                             // null: unusable
    std::set<std::string> warned_fonts_;

    // Rendered text, most recently used first.
    static constexpr std::size_t kTextCacheSize = 256;
    std::list<std::pair<std::string, Line>> lines_;
    std::unordered_map<std::string, std::list<std::pair<std::string, Line>>::iterator> line_index_;

    bool defer_clears_ = false;
    bool clear_owed_ = false;
    Color clear_colour_;
    std::int64_t frames_ = 0;  // frames begun (clearings asked for)

    std::unordered_map<std::string, ScaledCopy> scaled_;
    std::size_t scaled_bytes_ = 0;

    static constexpr std::size_t kFillStrips = 8;
    std::list<FillStrip> fill_strips_;  // most recently used first
};

}  // namespace vimbo
