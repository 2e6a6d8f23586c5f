#include "platform/sdl_picture_store.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "platform/sdl_pixels.hpp"

namespace vimbo {

namespace {

// The densities the build draws the pictures at (the headless screenshots'
// and the window's frame).
constexpr int kPreparedDensities[] = {1, 2};
constexpr unsigned kMaxPreparingThreads = 4;
// Pictures drawn in this many of the last frames are never freed for room
// (the frame being drawn: the budget is exceeded only by what one frame draws).
constexpr std::int64_t kRecentFrames = 1;
// Nor, for a picture decoded ahead, those drawn in the last second.
constexpr std::int64_t kInUseFrames = 30;
constexpr double kPlaceholderSize = 16;
// A picture decoded ahead takes at most this share of the budget (one in so
// many).
constexpr std::size_t kMostOfTheBudget = 4;

std::size_t surface_bytes(const SDL_Surface* s) {
    return s != nullptr ? pixels::bytes(s->w, s->h) : 0;
}

// What a decoded picture holds: its pixels and its split's.
std::size_t decoded_bytes(const PictureStore::Decoded& d) {
    return surface_bytes(d.surface) + (d.veil ? d.veil->bytes() : 0);
}

// The size of the whole picture in field units: the sprite's, else its
// pixels' at the density.
std::pair<double, double> picture_size(const SpriteInfo& s, double density, int full_w,
                                       int full_h) {
    if (s.width <= 0 || s.height <= 0) return {full_w / density, full_h / density};
    return {s.width, s.height};
}

}  // namespace

std::string picture_file(const SpriteInfo& s, int frame) {
    std::string file = s.name;
    if (s.frames > 1) {
        file += '_';
        file += std::to_string(frame);
    }
    return file;
}

PictureStore::PictureStore(SDL_Renderer* renderer, std::string asset_dir, double density,
                           Uint32 format, Uint32 opaque_format, std::ostream& err)
    : renderer_(renderer),
      assets_(std::move(asset_dir)),
      density_(density),
      format_(format),
      opaque_format_(opaque_format),
      err_(err) {}

PictureStore::~PictureStore() {
    stop_workers();
}

namespace {

// The SVG drawn at `density` (null when there is none).
SDL_Surface* rasterized(const std::string& assets, double density, const SpriteInfo& s,
                        const std::string& file) {
    const bool sized = s.width > 0 && s.height > 0;
    SDL_Surface* surface = nullptr;
    const std::string svg = assets + "/sprites/" + file + ".svg";
    if (SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb")) {
        surface = sized ? IMG_LoadSizedSVG_RW(rw, static_cast<int>(std::lround(s.width * density)),
                                              static_cast<int>(std::lround(s.height * density)))
                        : IMG_LoadSizedSVG_RW(rw, 0, 0);
        SDL_RWclose(rw);
    }
    return surface;
}

}  // namespace

PictureStore::Decoded PictureStore::decode(const std::string& asset_dir, double density,
                                           Uint32 format, Uint32 opaque_format, const SpriteInfo& s,
                                           int frame) {
    const std::string file = picture_file(s, frame);
    SDL_Surface* surface = nullptr;
    // The build draws the pictures at the densities of the hosts' frames.
    for (const int d : kPreparedDensities) {
        if (density != d || surface != nullptr) continue;
        const std::string png = asset_dir + "/sprites/" + std::to_string(d) + "x/" + file + ".png";
        surface = IMG_Load(png.c_str());
    }
    if (surface == nullptr) surface = rasterized(asset_dir, density, s, file);
    Decoded d;
    if (surface == nullptr) return d;
    d.full_w = surface->w;
    d.full_h = surface->h;
    SDL_Rect part{};
    d.surface = pixels::visible_in_texture_format(surface, format, opaque_format, part);
    d.left = part.x;
    d.top = part.y;
    if (d.surface == nullptr || d.surface->format->Amask == 0) return d;
    // The visible part's area in field units, as its picture will have it.
    const auto [w, h] = picture_size(s, density, d.full_w, d.full_h);
    const double kx = w / d.full_w, ky = h / d.full_h;
    if (d.surface->w * kx * (d.surface->h * ky) >= kSplitMinArea) {
        d.veil = pixels::split_veil(d.surface);
    }
    return d;
}

PictureHeadStart::PictureHeadStart(std::string asset_dir, double density, Uint32 format,
                                   Uint32 opaque_format, PictureStore::Frames frames)
    : assets_(std::move(asset_dir)),
      density_(density),
      format_(format),
      opaque_format_(opaque_format),
      frames_(std::move(frames)),
      decoded_(frames_.size()) {
    const unsigned cores = std::max(2U, std::thread::hardware_concurrency());
    const std::size_t n = std::min<std::size_t>({cores - 1, kMaxPreparingThreads, frames_.size()});
    started_ = n;
    for (std::size_t i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
}

PictureHeadStart::~PictureHeadStart() {
    cancel();
    finish();
    for (PictureStore::Decoded& d : decoded_) SDL_FreeSurface(d.surface);
}

void PictureHeadStart::work() {
    for (std::size_t i = next_++; i < frames_.size(); i = next_++) {
        const auto& [sprite, frame] = frames_[i];
        decoded_[i] =
            PictureStore::decode(assets_, density_, format_, opaque_format_, *sprite, frame);
    }
    ++ended_;
}

void PictureHeadStart::finish() {
    for (auto& t : threads_) t.join();
    threads_.clear();
}

void PictureStore::take_head_start(PictureHeadStart& head_start) {
    head_start.finish();
    const bool fits = head_start.density_ == density_ && head_start.format_ == format_ &&
                      head_start.opaque_format_ == opaque_format_;
    for (std::size_t i = 0; i < head_start.frames_.size(); ++i) {
        Decoded d = std::exchange(head_start.decoded_[i], Decoded{});
        const auto& [sprite, frame] = head_start.frames_[i];
        // A picture not decoded (cancelled, or missing) is decoded as usual.
        if (fits && d.surface != nullptr && !holds(*sprite, frame)) {
            adopt(pictures_[{sprite->name, frame}], *sprite, frame, std::move(d));
        } else {
            SDL_FreeSurface(d.surface);
        }
    }
}

void PictureStore::adopt(Picture& pic, const SpriteInfo& s, int frame, Decoded&& decoded) {
    pic.width = s.width;
    pic.height = s.height;
    pic.last_drawn = frame_;
    if (SDL_Surface* surface = decoded.surface) {
        std::tie(pic.width, pic.height) = picture_size(s, density_, decoded.full_w, decoded.full_h);
        // Field units per pixel of the whole picture.
        const double kx = pic.width / decoded.full_w, ky = pic.height / decoded.full_h;
        pic.part_x = decoded.left * kx;
        pic.part_y = decoded.top * ky;
        pic.part_w = surface->w * kx;
        pic.part_h = surface->h * ky;
        const bool opaque = surface->format->Amask == 0;
        pic.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
        if (pic.texture) {
            pic.veil = std::move(decoded.veil);
            pic.bytes += pixels::bytes(surface->w, surface->h) + (pic.veil ? pic.veil->bytes() : 0);
            bytes_ += pic.bytes;
            peak_bytes_ = std::max(peak_bytes_, bytes_);
        }
        let_go(surface);
        pic.opaque = opaque && pic.texture;
        if (pic.texture) SDL_SetTextureBlendMode(pic.texture.get(), SDL_BLENDMODE_BLEND);
    }
    if (!pic.texture && warned_sprites_.insert(s.name).second) {
        err_ << "vimbo: sprite " << s.name << ": cannot use " << assets_ << "/sprites/"
             << picture_file(s, frame)
             << ".svg (missing or not an SVG picture); drawing a placeholder\n";
    }
    if (pic.width <= 0 || pic.height <= 0) {
        pic.width = std::max(pic.width, kPlaceholderSize);
        pic.height = std::max(pic.height, kPlaceholderSize);
    }
    if (!pic.texture) {  // the placeholder covers the whole picture
        pic.part_x = pic.part_y = 0;
        pic.part_w = pic.width;
        pic.part_h = pic.height;
    }
}

void PictureStore::grew(Picture& pic, std::size_t more) {
    pic.last_drawn = frame_;  // not freed for its own room
    make_room(more);
    pic.bytes += more;
    bytes_ += more;
    peak_bytes_ = std::max(peak_bytes_, bytes_);
}

void PictureStore::shrank(Picture& pic, std::size_t less) {
    less = std::min(less, pic.bytes);
    pic.bytes -= less;
    bytes_ -= less;
}

void PictureStore::forget(std::map<Key, Picture>::iterator it) {
    bytes_ -= it->second.bytes;
    pictures_.erase(it);
}

std::size_t PictureStore::decoding_bytes(const SpriteInfo& s) const {
    // The file's pixels and their copy in the texture's format, at most.
    const auto side = [this](double units) {
        return static_cast<int>(std::lround(std::max(0.0, units) * density_));
    };
    return 2 * pixels::bytes(side(s.width), side(s.height));
}

std::size_t PictureStore::rank_of(const Key& key) const {
    const auto it = ahead_rank_.find(key);
    return it != ahead_rank_.end() ? it->second : std::numeric_limits<std::size_t>::max();
}

bool PictureStore::make_room(std::size_t more, std::optional<std::size_t> ahead_rank) {
    const std::int64_t kept_frames = ahead_rank ? kInUseFrames : kRecentFrames;
    while (bytes_ + more > budget_) {
        // For a picture wanted now, the one drawn longest ago goes; for one
        // decoded ahead, the one that comes last in the order decoded ahead
        // (never one before it).
        auto victim = pictures_.end();
        std::size_t victim_rank = 0;
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
            const Picture& pic = it->second;
            if (!pic.only_ahead && pic.last_drawn + kept_frames > frame_) continue;
            const std::size_t rank = rank_of(it->first);
            if (ahead_rank && rank <= *ahead_rank) continue;
            const bool older =
                victim == pictures_.end() || pic.last_drawn < victim->second.last_drawn;
            const bool better = ahead_rank ? victim == pictures_.end() || rank > victim_rank ||
                                                 (rank == victim_rank && older)
                                           : older;
            if (better) {
                victim = it;
                victim_rank = rank;
            }
        }
        if (victim == pictures_.end()) return false;
        forget(victim);
    }
    return true;
}

bool PictureStore::holds(const SpriteInfo& s, int frame) const {
    return pictures_.contains({s.name, frame});
}

Picture& PictureStore::get(const SpriteInfo& s, int frame) {
    const int frames = std::max(1, s.frames);
    frame = ((frame % frames) + frames) % frames;
    const Key key{s.name, frame};
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.last_drawn = frame_;
        it->second.only_ahead = false;
        return it->second;
    }
    // A frame waits for this picture: a kept one is decoded by the workers
    // (first in line, the sprite's other frames next) while this thread
    // waits, any other is decoded here.
    ++late_loads_;
    std::vector<Job> jobs{{&s, frame, false}};
    for (int f = 0; f < frames; ++f) {
        if (f != frame && !holds(s, f)) jobs.push_back({&s, f, true});
    }
    {
        const std::lock_guard hold(queue_lock_);
        if (kept_.contains(key)) queue(jobs, true);
    }
    start_workers();
    queue_changed_.notify_all();
    wanted_.insert(key);
    wait_for(s, frame, false);
    wanted_.erase(key);
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        Decoded d = decode(s, frame);
        make_room(decoded_bytes(d));
        it = pictures_.try_emplace(key).first;
        adopt(it->second, s, frame, std::move(d));
    }
    it->second.last_drawn = frame_;
    return it->second;
}

void PictureStore::start_workers() {
    if (!workers_.empty() || stopping_) return;
    // One core is left to the game; the thread that waits for pictures
    // decodes too.
    const unsigned cores = std::max(2U, std::thread::hardware_concurrency());
    const unsigned n = std::min(cores - 1, kMaxPreparingThreads);
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
}

void PictureStore::stop_workers() {
    {
        const std::lock_guard hold(queue_lock_);
        stopping_ = true;
        queue_.clear();
        in_flight_.clear();
    }
    queue_changed_.notify_all();
    for (auto& t : workers_) t.join();
    workers_.clear();
    for (Done& d : done_) SDL_FreeSurface(d.decoded.surface);
    done_.clear();
    for (SDL_Surface* s : std::exchange(to_free_, {})) SDL_FreeSurface(s);
    waiting_bytes_ = 0;
}

void PictureStore::let_go(SDL_Surface* s) {
    {
        const std::lock_guard hold(queue_lock_);
        if (!workers_.empty() && !stopping_) {
            to_free_.push_back(s);
            s = nullptr;
        }
    }
    if (s == nullptr) {
        queue_changed_.notify_one();
    } else {
        SDL_FreeSurface(s);
    }
}

void PictureStore::work() {
    std::unique_lock hold(queue_lock_);
    for (;;) {
        // Not too far ahead of the game thread, which makes the textures:
        // what waits for it and what is being decoded stay within a bound
        // (one picture at a time may exceed it alone).
        queue_changed_.wait(hold, [this] {
            if (stopping_ || !to_free_.empty()) return true;
            if (queue_.empty()) return false;
            const Job& next = queue_.front();
            return !next.ahead || waiting_bytes_ == 0 ||
                   waiting_bytes_ + decoding_bytes(*next.sprite) <= most_waiting_;
        });
        if (stopping_) return;
        if (!to_free_.empty()) {
            const std::vector<SDL_Surface*> gone = std::exchange(to_free_, {});
            hold.unlock();
            for (SDL_Surface* s : gone) SDL_FreeSurface(s);
            hold.lock();
            continue;
        }
        const Job job = queue_.front();
        queue_.pop_front();
        const std::size_t reserved = decoding_bytes(*job.sprite);
        waiting_bytes_ += reserved;
        hold.unlock();
        Done done{job, decode(*job.sprite, job.frame)};
        const std::size_t decoded = decoded_bytes(done.decoded);
        hold.lock();
        waiting_bytes_ -= reserved;
        waiting_bytes_ += decoded;
        done_.push_back(std::move(done));
        job_done_.notify_all();
        if (decoded < reserved) queue_changed_.notify_all();
    }
}

void PictureStore::queue(const std::vector<Job>& jobs, bool first) {
    std::vector<Job> fresh;
    for (const Job& j : jobs) {
        Key key{j.sprite->name, j.frame};
        if (in_flight_.insert(key).second) {
            fresh.push_back(j);
            continue;
        }
        if (!first) continue;
        // Already queued: moved to the front, as wanted as asked now.
        const auto at = std::find_if(queue_.begin(), queue_.end(), [&](const Job& q) {
            return q.sprite->name == key.first && q.frame == key.second;
        });
        if (at != queue_.end()) {
            Job moved = *at;
            moved.ahead = moved.ahead && j.ahead;
            queue_.erase(at);
            fresh.push_back(moved);
        }
    }
    if (first) {
        queue_.insert(queue_.begin(), fresh.begin(), fresh.end());
    } else {
        queue_.insert(queue_.end(), fresh.begin(), fresh.end());
    }
}

void PictureStore::take(Done done) {
    const Key key{done.job.sprite->name, done.job.frame};
    bool wanted = false;
    {
        const std::lock_guard hold(queue_lock_);
        in_flight_.erase(key);
        wanted = kept_.contains(key);
    }
    const std::size_t size = decoded_bytes(done.decoded);
    const bool now = wanted_.contains(key) || !done.job.ahead;
    const auto ahead_rank = now ? std::nullopt : std::optional<std::size_t>(rank_of(key));
    if (!wanted || pictures_.contains(key) || (!make_room(size, ahead_rank) && !now)) {
        SDL_FreeSurface(done.decoded.surface);
        if (wanted && !pictures_.contains(key) && !now) {
            // Full: the rest of the decoding ahead waits for room.
            const std::lock_guard hold(queue_lock_);
            std::erase_if(queue_, [this](const Job& j) {
                if (!j.ahead) return false;
                in_flight_.erase({j.sprite->name, j.frame});
                return true;
            });
        }
        return;
    }
    Picture& pic = pictures_[key];
    adopt(pic, *done.job.sprite, done.job.frame, std::move(done.decoded));
    // Not drawn yet: the first to go for room after those drawn long ago.
    if (!now) {
        pic.last_drawn = frame_ - kRecentFrames;
        pic.only_ahead = true;
    }
}

PictureStore::Frames PictureStore::frames_of(const std::vector<const SpriteInfo*>& sprites) {
    Frames frames;
    for (const SpriteInfo* s : sprites) frames.emplace_back(s, 0);
    for (const SpriteInfo* s : sprites) {
        for (int f = 1; f < s->frames; ++f) frames.emplace_back(s, f);
    }
    return frames;
}

void PictureStore::keep(const std::vector<const SpriteInfo*>& kept_sprites, const Frames& ahead) {
    std::set<Key> kept;
    for (const SpriteInfo* s : kept_sprites) {
        for (int f = 0; f < std::max(1, s->frames); ++f) kept.emplace(s->name, f);
    }
    ahead_rank_.clear();
    for (const auto& [s, f] : ahead) {
        kept.emplace(s->name, f);
        ahead_rank_.try_emplace({s->name, f}, ahead_rank_.size());
    }
    // What no longer serves goes now, before the next pictures arrive.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (kept.contains(it->first)) {
            ++it;
        } else {
            const auto gone = it++;
            forget(gone);
        }
    }
    std::vector<Job> missing;
    for (const auto& [s, f] : ahead) {
        // A picture that would push out many others is not decoded ahead.
        const bool too_big = decoding_bytes(*s) / 2 > budget_ / kMostOfTheBudget;
        if (!holds(*s, f) && !too_big) missing.push_back({s, f, true});
    }
    {
        const std::lock_guard hold(queue_lock_);
        kept_ = std::move(kept);
        std::erase_if(queue_, [this](const Job& j) {
            const Key key{j.sprite->name, j.frame};
            if (kept_.contains(key)) return false;
            in_flight_.erase(key);
            return true;
        });
        queue(missing, false);
        // What was queued before takes its place in the new order (a
        // picture wanted now stays first).
        std::stable_sort(queue_.begin(), queue_.end(), [this](const Job& x, const Job& y) {
            const auto place = [this](const Job& j) {
                return j.ahead ? rank_of({j.sprite->name, j.frame}) + 1 : 0;
            };
            return place(x) < place(y);
        });
    }
    if (!missing.empty()) {
        start_workers();
        queue_changed_.notify_all();
    }
}

void PictureStore::adopt_decoded(double budget_ms) {
    std::vector<Done> done;
    {
        const std::lock_guard hold(queue_lock_);
        done.swap(done_);
    }
    const auto start = std::chrono::steady_clock::now();
    std::size_t i = 0;
    std::size_t taken = 0;  // bytes no longer waiting
    while (i < done.size()) {
        taken += decoded_bytes(done[i].decoded);
        take(std::move(done[i++]));
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        if (spent.count() >= budget_ms) break;
    }
    const std::lock_guard hold(queue_lock_);
    waiting_bytes_ -= taken;
    queue_changed_.notify_all();
    if (i == done.size()) return;
    // The rest wait for the next frame, first in line (and still count).
    done_.insert(done_.begin(),
                 std::make_move_iterator(done.begin() + static_cast<std::ptrdiff_t>(i)),
                 std::make_move_iterator(done.end()));
}

void PictureStore::ready(const std::vector<const SpriteInfo*>& sprites, bool help) {
    ready(frames_of(sprites), help);
}

void PictureStore::ready(const Frames& frames, bool help) {
    // Wanted now: first in line, and adopted whatever the budget.
    std::vector<Job> jobs;
    for (const auto& [s, f] : frames) {
        if (holds(*s, f)) continue;
        wanted_.emplace(s->name, f);
        jobs.push_back({s, f, false});
    }
    if (jobs.empty()) return;
    {
        const std::lock_guard hold(queue_lock_);
        std::erase_if(jobs, [this](const Job& j) {
            return !kept_.contains({j.sprite->name, j.frame});
        });
        queue(jobs, true);
    }
    start_workers();
    queue_changed_.notify_all();
    for (const auto& [s, f] : frames) wait_for(*s, f, help);
    wanted_.clear();
}

void PictureStore::wait_for(const SpriteInfo& s, int frame, bool help) {
    const Key key{s.name, frame};
    while (!pictures_.contains(key)) {
        std::unique_lock hold(queue_lock_);
        // Not kept (or lost): the caller decodes it.
        if (!kept_.contains(key) || !in_flight_.contains(key)) return;
        const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) {
            return j.sprite == &s && j.frame == frame;
        });
        if (queued != queue_.end() && (help || stopping_)) {
            // No worker has started it: this thread decodes it.
            Job job = *queued;
            job.ahead = false;
            queue_.erase(queued);
            hold.unlock();
            take({job, decode(s, frame)});
            continue;
        }
        if (help) {
            job_done_.wait(hold, [this] { return !done_.empty(); });
            hold.unlock();
            adopt_decoded();
            continue;
        }
        // A frame that draws it waits for this picture alone: what else
        // arrives meanwhile is adopted in the frames after.
        const auto arrived = [&] {
            return std::find_if(done_.begin(), done_.end(), [&](const Done& d) {
                return d.job.sprite->name == s.name && d.job.frame == frame;
            });
        };
        job_done_.wait(hold, [&] { return arrived() != done_.end(); });
        const auto it = arrived();
        Done done = std::move(*it);
        done_.erase(it);
        waiting_bytes_ -= decoded_bytes(done.decoded);
        hold.unlock();
        queue_changed_.notify_all();
        take(std::move(done));
    }
}

void PictureStore::set_most_waiting(std::size_t bytes) {
    {
        const std::lock_guard hold(queue_lock_);
        most_waiting_ = bytes;
    }
    queue_changed_.notify_all();
}

std::size_t PictureStore::decoded_waiting() {
    const std::lock_guard hold(queue_lock_);
    std::size_t bytes = 0;
    for (const Done& d : done_) bytes += decoded_bytes(d.decoded);
    return bytes;
}

void PictureStore::settle() {
    for (;;) {
        adopt_decoded();
        std::unique_lock hold(queue_lock_);
        if (in_flight_.empty() && done_.empty()) return;
        job_done_.wait_for(hold, std::chrono::milliseconds(10), [this] { return !done_.empty(); });
    }
}

void PictureStore::prepare(const std::vector<const SpriteInfo*>& sprites) {
    keep(sprites);
    ready(sprites);
}

}  // namespace vimbo
