// The picture store of the SDL canvas: the sprites' pictures as textures,
// decoded from the PNG files the build draws (or from the SVG) on worker
// threads ahead of the frames that draw them, within a memory budget.
//
// The host says which sprites may be held (`keep`), which of them to decode
// ahead and in what order; a frame that draws a picture not held waits for
// it (a late load). Past the budget, the pictures drawn longest ago go
// first, never one the frame being drawn has drawn (nor, for a picture
// decoded ahead, one drawn in the last second or one before it in the
// order); what is left of the decoding ahead then waits until there is room
// again.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/canvas.hpp"
#include "platform/sdl_pixels.hpp"

namespace vimbo {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// A sprite frame's picture file without its folder and extension:
// "<name>" for one frame, "<name>_<frame>" for several.
std::string picture_file(const SpriteInfo& s, int frame);

// A large picture whose see-through part is mostly one colour (a panel,
// a banner's veil): rectangles of that colour, filled the way translucent
// rectangles are, and the rest of its pixels (made on the canvas's thread
// from the `pixels::VeilSplit` found when the picture was decoded).
struct PicturePiece {
    SDL_Rect at;         // in the picture's pixels
    SurfacePtr pixels;   // a see-through piece's own pixels
    TexturePtr texture;  // them at the split's `rest_alpha`; an opaque piece's without alpha
};
struct PictureSplit {
    Color colour;
    Uint8 alpha = 0;
    int width = 0, height = 0;         // of the picture's texture
    std::vector<SDL_Rect> areas;       // of the colour, in the texture's pixels
    std::vector<PicturePiece> pieces;  // the rest where it has see-through pixels
    std::vector<PicturePiece> solid;   // and where it has opaque ones only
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
    bool fade_failed = false;             // no copy could be made: faded by the renderer
    std::unique_ptr<PictureSplit> split;  // null: not worth it, or not tried yet
    bool split_tried = false;
    // The split found when the picture was decoded, until it is made (null:
    // none worth it).
    std::unique_ptr<pixels::VeilSplit> veil;
    std::size_t bytes = 0;        // the pixels held for it: textures and copies
    std::int64_t last_drawn = 0;  // the store's frame count when it was last drawn
    bool only_ahead = false;      // decoded ahead and not drawn yet
};

class PictureHeadStart;

class PictureStore {
public:
    // A decoded picture: the part of it that is not fully transparent, and
    // where that part lies in the whole picture, in pixels; for a large
    // picture with see-through pixels, its split, found from the same pixels.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        int left = 0, top = 0, full_w = 0, full_h = 0;
        std::unique_ptr<pixels::VeilSplit> veil;
    };

    // `format` and `opaque_format` are the textures' formats (with alpha, and
    // for wholly opaque pictures without).
    PictureStore(SDL_Renderer* renderer, std::string asset_dir, double density, Uint32 format,
                 Uint32 opaque_format, std::ostream& err = std::cerr);
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // The frame's picture, for drawing now: when it is not held, a kept one
    // is decoded first in line by the workers while this thread waits (the
    // sprite's other frames queued next), any other here. Only it is adopted
    // then: the others decoded meanwhile wait for `adopt_decoded`.
    Picture& get(const SpriteInfo& s, int frame);

    using Frames = std::vector<std::pair<const SpriteInfo*, int>>;
    // Every frame of these sprites: each one's first, then the others.
    static Frames frames_of(const std::vector<const SpriteInfo*>& sprites);
    // Holds the pictures of these sprites and frees every other one; the
    // frames of `ahead` (in the order given) not held yet are decoded on
    // worker threads while the budget allows, except a picture that alone
    // would take more than a quarter of the budget (it is decoded when
    // drawn). Nothing waits.
    void keep(const std::vector<const SpriteInfo*>& kept, const Frames& ahead);
    void keep(const std::vector<const SpriteInfo*>& sprites) { keep(sprites, frames_of(sprites)); }
    // Waits until every frame of these kept sprites is ready to draw. With
    // `help`, this thread decodes whatever no worker has started.
    void ready(const std::vector<const SpriteInfo*>& sprites, bool help = true);
    // The same for these frames only.
    void ready(const Frames& frames, bool help = true);
    // Keeps these sprites (and no other) and waits for them.
    void prepare(const std::vector<const SpriteInfo*>& sprites);
    // Makes the textures of the pictures the workers have decoded so far
    // (textures belong to the renderer's thread), for about `budget_ms` at
    // most (the rest wait for the next call).
    void adopt_decoded(double budget_ms = std::numeric_limits<double>::infinity());
    // Stops the workers (what they were decoding is dropped); the store
    // decodes on this thread from then on.
    void stop() { stop_workers(); }
    // Waits until the workers have decoded everything queued (for tests that
    // give the workers all the time they need between frames).
    void settle();
    // The end of a frame: pictures drawn from now on count as newer.
    void frame_done() { ++frame_; }

    // Bytes of pixels the pictures may hold (unlimited by default).
    void set_budget(std::size_t bytes) { budget_ = bytes; }
    std::size_t budget() const { return budget_; }
    // Bytes of decoded pictures waiting for their textures, and of those
    // being decoded, beyond which the workers wait before decoding ahead
    // (a picture wanted now is decoded at once; one picture may exceed it
    // alone).
    void set_most_waiting(std::size_t bytes);
    // Bytes of the decoded pictures waiting for their textures now.
    std::size_t decoded_waiting();

    std::size_t pictures_held() const { return pictures_.size(); }
    // Bytes of pixels held for the pictures: their textures, faded copies and
    // pieces.
    std::size_t bytes_held() const { return bytes_; }
    // The most bytes held at once since the store began.
    std::size_t peak_bytes() const { return peak_bytes_; }
    bool holds(const SpriteInfo& s, int frame) const;
    // Pictures decoded because a frame drew them before they were ready.
    int late_loads() const { return late_loads_; }
    // A picture changed its bytes (a faded copy or pieces were made, or its
    // split's pixels let go).
    void grew(Picture& pic, std::size_t more);
    void shrank(Picture& pic, std::size_t less);

    // Holds the pictures a head start has decoded, when they were decoded for
    // this store's density and formats (else they are dropped); waits for
    // the head start to end first.
    void take_head_start(PictureHeadStart& head_start);

    // The picture's pixels at `density`: the PNG drawn at build time when
    // there is one, else the SVG, already in the pixel format of its
    // texture; and the split of a picture at least `kSplitMinArea` large
    // (in field units squared) that is not wholly opaque. Safe on any thread.
    static Decoded decode(const std::string& asset_dir, double density, Uint32 format,
                          Uint32 opaque_format, const SpriteInfo& s, int frame);

    static constexpr std::size_t kMostWaiting = std::size_t{16} * 1024 * 1024;
    // Pictures at least this large are looked at for a veil of one colour to
    // split off: the panels and banners over the screen.
    static constexpr double kSplitMinArea = 100000;

private:
    using Key = std::pair<std::string, int>;  // sprite name, frame
    struct Job {
        const SpriteInfo* sprite;
        int frame;
        bool ahead;  // decoded ahead: adopted only when there is room
    };
    struct Done {
        Job job;
        Decoded decoded;
    };

    // The picture's pixels at this store's density and in its formats.
    Decoded decode(const SpriteInfo& s, int frame) const {
        return decode(assets_, density_, format_, opaque_format_, s, frame);
    }
    void adopt(Picture& pic, const SpriteInfo& s, int frame, Decoded&& decoded);
    // Makes room for `more` bytes: frees the pictures drawn longest ago and
    // not in the last few frames. False when there is not room enough.
    // `ahead_rank`: for a picture decoded ahead at that place in the order,
    // which never takes the room of one drawn lately nor of one before it,
    // and frees those that come last first.
    bool make_room(std::size_t more, std::optional<std::size_t> ahead_rank = std::nullopt);
    // A picture's place in the order of the decoding ahead (the last place
    // for one not in it).
    std::size_t rank_of(const Key& key) const;
    // The most bytes decoding this sprite's picture holds at once.
    std::size_t decoding_bytes(const SpriteInfo& s) const;
    void forget(std::map<Key, Picture>::iterator it);
    // Queues these jobs (`first`: before the others); the lock is held.
    void queue(const std::vector<Job>& jobs, bool first);

    void start_workers();
    void work();
    // Frees the decoded pixels whose texture is made: on a worker when there
    // is one (handing back so much memory takes a while).
    void let_go(SDL_Surface* s);
    void stop_workers();
    // Waits for one kept frame on its way (returns at once for any other).
    void wait_for(const SpriteInfo& s, int frame, bool help);
    // Adopts a decoded picture if it is still kept and there is room (or
    // it is wanted now), else frees it.
    void take(Done done);

    SDL_Renderer* renderer_;
    std::string assets_;
    double density_;
    Uint32 format_, opaque_format_;
    std::ostream& err_;

    std::map<Key, Picture> pictures_;
    std::size_t bytes_ = 0, peak_bytes_ = 0;
    std::size_t budget_ = std::numeric_limits<std::size_t>::max();
    std::size_t most_waiting_ = kMostWaiting;
    std::int64_t frame_ = 0;
    int late_loads_ = 0;
    std::set<std::string> warned_sprites_;
    std::set<Key> wanted_;  // waited for by this thread: adopted whatever the budget
    std::map<Key, std::size_t> ahead_rank_;  // the order of the decoding ahead

    std::set<Key> kept_;
    std::mutex queue_lock_;
    std::condition_variable queue_changed_;  // a job was queued, or stop
    std::condition_variable job_done_;
    std::deque<Job> queue_;
    std::set<Key> in_flight_;  // queued or being decoded
    std::vector<Done> done_;
    std::vector<SDL_Surface*> to_free_;  // for a worker to free
    // Of the pictures in `done_` and those being decoded (at most their
    // `decoding_bytes`).
    std::size_t waiting_bytes_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// The first screen's pictures decoded while the window and its renderer are
// being made (which takes a while on a desktop), on threads of its own, for
// a density and formats guessed before the window says which: a store made
// later takes them when they match (`PictureStore::take_head_start`).
class PictureHeadStart {
public:
    PictureHeadStart(std::string asset_dir, double density, Uint32 format, Uint32 opaque_format,
                     PictureStore::Frames frames);
    ~PictureHeadStart();
    PictureHeadStart(const PictureHeadStart&) = delete;
    PictureHeadStart& operator=(const PictureHeadStart&) = delete;

    // The pictures not started yet are not decoded (the guess was wrong).
    void cancel() { next_.store(frames_.size()); }
    // Waits until the threads have ended.
    void finish();
    // Whether they have (nothing would wait for them).
    bool ended() const { return ended_.load() == started_; }

private:
    friend class PictureStore;
    void work();

    std::string assets_;
    double density_;
    Uint32 format_, opaque_format_;
    PictureStore::Frames frames_;
    std::vector<PictureStore::Decoded> decoded_;  // one per frame, in their order
    std::atomic<std::size_t> next_{0};            // the next frame to decode
    std::atomic<std::size_t> ended_{0};           // threads that have ended
    std::size_t started_ = 0;                     // of them
    std::vector<std::thread> threads_;
};

}  // namespace vimbo
