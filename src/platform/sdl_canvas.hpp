// The canvas of both hosts: draws sprites (SVG pictures), text (TrueType)
// and rectangles on an SDL renderer, in play-field units. The host decides
// how field units map to pixels (the renderer's scale); `density` says how
// many pixels a field unit covers so that pictures and text are rendered
// sharp at that size.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <iostream>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/canvas.hpp"

namespace vimbo {

// The asset folder: $VIMBO_ASSETS when set, else "assets" next to the
// executable (the build tree), else "../share/games/vimbo" from the
// executable's folder (installed in /usr/games).
std::string find_asset_dir();

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The pixel format of the textures the renderer makes from pictures.
Uint32 picture_format(SDL_Renderer* renderer);
// The texture a host draws a frame into before it is shown, `w` x `h` pixels,
// in the pictures' format.
TexturePtr make_frame_texture(SDL_Renderer* renderer, int w, int h);

// A sprite frame's picture file without its folder and extension:
// "<name>" for one frame, "<name>_<frame>" for several.
std::string picture_file(const SpriteInfo& s, int frame);

class SdlCanvas final : public Canvas {
public:
    SdlCanvas(SDL_Renderer* renderer, std::string asset_dir, double density,
              std::ostream& err = std::cerr);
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

    // Keeps the pictures of these sprites and frees every other one. Those
    // not ready yet are decoded on worker threads; nothing waits for them.
    void keep(const std::vector<const SpriteInfo*>& sprites);
    // Waits until every frame of these kept sprites is ready to draw, this
    // thread decoding whatever no worker has started.
    void ready(const std::vector<const SpriteInfo*>& sprites);
    // Makes the textures of the pictures the workers have decoded so far
    // (textures belong to the renderer's thread), for about `budget_ms` at
    // most (the rest wait for the next call); the hosts call it once a frame.
    void adopt_decoded(double budget_ms = std::numeric_limits<double>::infinity());
    // Keeps these sprites (and no other) and waits for them.
    void prepare(const std::vector<const SpriteInfo*>& sprites);
    // Frames of pictures held as textures (for the tests).
    std::size_t pictures_held() const { return pictures_.size(); }
    // Pictures loaded because a frame drew them unprepared (0: no frame waited).
    int late_loads() const { return late_loads_; }

    // Width of one line of text and the font's line height, in field units
    // (0 when the font cannot be used). For the hosts' own panels.
    double text_width(const std::string& font, const std::string& s);
    double line_height(const std::string& font);

private:
    // A large picture whose see-through part is mostly one colour (a panel,
    // a banner's veil): rectangles of that colour, filled the way translucent
    // rectangles are, and the rest of its pixels.
    struct Piece {
        SDL_Rect at;         // in the picture's pixels
        SurfacePtr pixels;   // a see-through piece's own pixels
        TexturePtr texture;  // them at the split's `rest_alpha`; an opaque piece's without alpha
    };
    struct Split {
        Color colour;
        Uint8 alpha = 0;
        int width = 0, height = 0;    // of the picture's texture
        std::vector<SDL_Rect> areas;  // of the colour, in the texture's pixels
        std::vector<Piece> pieces;    // the rest where it has see-through pixels
        std::vector<Piece> solid;     // and where it has opaque ones only
        int rest_alpha = -1;
    };
    struct Picture {
        TexturePtr texture;  // null: the file is missing or broken
        double width = 0, height = 0;
        // Where the texture lies in the picture, in field units: the
        // picture's fully transparent margins are not kept.
        double part_x = 0, part_y = 0, part_w = 0, part_h = 0;
        bool opaque = false;  // every pixel opaque: copied without blending
        // A large picture drawn faded: its pixels, and a copy of them with
        // the fade multiplied into their alpha (for `faded_alpha`), which
        // the software renderer blends on its fast path.
        SurfacePtr pixels;
        TexturePtr faded;
        int faded_alpha = -1;
        bool fade_failed = false;      // no copy could be made: faded by the renderer
        std::unique_ptr<Split> split;  // null: not worth it, or not tried yet
        bool split_tried = false;
    };
    // A decoded picture: the part of it that is not fully transparent, and
    // where that part lies in the whole picture, in pixels.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        int left = 0, top = 0, full_w = 0, full_h = 0;
    };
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

    Picture& picture(const SpriteInfo& s, int frame);
    // The picture's pixels at this canvas's density: the PNG drawn at build
    // time when there is one, else the SVG, already in the pixel format of
    // its texture. Safe on any thread.
    Decoded decode(const SpriteInfo& s, int frame) const;
    // The SVG drawn at this canvas's density (null when there is none).
    SDL_Surface* rasterized(const SpriteInfo& s, const std::string& file, bool sized) const;
    void adopt(Picture& pic, const SpriteInfo& s, int frame, Decoded decoded);
    SDL_Texture* placeholder();
    // The picture's texture to draw at this strength: its faded copy for a
    // large picture with transparent pixels, else the texture itself.
    SDL_Texture* at_strength(Picture& pic, Uint8 alpha);
    SurfacePtr read_back(SDL_Texture* t);
    // The picture split in one colour's rectangles and the rest (null when
    // that would not pay).
    Split* split(Picture& pic);
    // Draws the split picture unscaled on these pixels; false when it cannot.
    bool draw_split(Picture& pic, const SDL_Rect& at, Uint8 alpha);
    // Draws the picture (scaled by `sx`, `sy`, mirrored about its origin when
    // they are negative) with its origin at `x`, `y`.
    void draw(Picture& pic, double x, double y, double origin_x, double origin_y, double sx,
              double sy, double angle, double alpha);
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
    // Copies `part` of the texture (all of it when null), `w` x `h` pixels,
    // unscaled onto the drawing's pixels from `x`, `y`.
    void copy_at_pixel(SDL_Texture* t, const SDL_Rect* part, int x, int y, int w, int h);
    std::string font_path(const std::string& file) const;

    SDL_Renderer* renderer_;
    std::string assets_;
    double density_;
    Uint32 format_;         // the pictures' textures
    Uint32 opaque_format_;  // the same without alpha, for opaque pictures
    std::ostream& err_;
    bool ttf_ready_ = false;

    using Key = std::pair<std::string, int>;  // sprite name, frame
    std::map<Key, Picture> pictures_;

    // The workers that decode pictures in the background.
    struct Job {
        const SpriteInfo* sprite;
        int frame;
    };
    struct Done {
        Job job;
        Decoded decoded;
    };
    void start_workers();
    void work();
    void stop_workers();
    // Waits for one kept frame on its way (returns at once for any other).
    void wait_for(const SpriteInfo& s, int frame);
    // Adopts a decoded picture if it is still kept, else frees it.
    void take(const Done& done);
    std::set<Key> kept_;
    std::mutex queue_lock_;
    std::condition_variable queue_changed_;  // a job was queued, or stop
    std::condition_variable job_done_;
    std::deque<Job> queue_;
    std::set<Key> in_flight_;  // queued or being decoded
    std::vector<Done> done_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::set<std::string> warned_sprites_;
    int late_loads_ = 0;
    TexturePtr placeholder_;

    std::map<std::string, std::pair<std::string, int>> loaded_fonts_;  // name -> file, size
    std::map<std::string, FontPtr> fonts_;                             // null: unusable
    std::set<std::string> warned_fonts_;

    // Rendered text, most recently used first.
    static constexpr std::size_t kTextCacheSize = 256;
    std::list<std::pair<std::string, Line>> lines_;
    std::unordered_map<std::string, std::list<std::pair<std::string, Line>>::iterator> line_index_;

    static constexpr std::size_t kFillStrips = 8;
    std::list<FillStrip> fill_strips_;  // most recently used first
};

}  // namespace vimbo
