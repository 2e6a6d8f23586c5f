#include "platform/sdl_host.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/fakes.hpp"
#include "game/game.hpp"
#include "game/replay/playback.hpp"
#include "platform/browser.hpp"
#include "platform/http_curl.hpp"
#include "platform/ini_store.hpp"
#include "platform/openssl_digest.hpp"
#include "platform/replay_files.hpp"
#include "platform/resolver.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_dialogs.hpp"
#include "platform/sdl_pixels.hpp"
#include "platform/sdl_sound.hpp"
#include "platform/sdl_window_frame.hpp"
#include "platform/system_clock.hpp"

namespace vimbo {

namespace {

constexpr const char* kTitle = "Vimbo";
constexpr const char* kNotSavingMessage =
    "NO SE PUEDE GUARDAR: la carpeta de datos del juego no se puede usar.";
// Pixels of the frame picture per field unit: the pictures are drawn at
// build time at these two.
constexpr int kSharpDensity = 2;
constexpr int kPlainDensity = 1;
constexpr int kMaxCatchUp = 4;                            // frames run at once after a stall
constexpr int kFramesAfterReplay = 3 * kFramesPerSecond;  // the end of a replay stays a moment
// The time a frame gives to making textures of pictures decoded ahead.
constexpr double kAdoptingMsPerFrame = 3;
// Blocks at least this large get pages of their own, given back when freed:
// the pictures' pixels, not the many small blocks of a picture's decoding.
constexpr int kOwnPagesBytes = 256 * 1024;
// The pictures' pixels the window holds at most (beyond those drawn in the
// last few frames): what a screen draws now, what it may draw next and how
// the screens it leads to begin.
constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr std::size_t kPictureBudget1x = 28 * kMegabyte;
constexpr std::size_t kPictureBudget2x = 44 * kMegabyte;
// Decoded pictures waiting for their textures (and being decoded) take at
// most this share of the budget on top of it (one in so many).
constexpr std::size_t kWaitingShare = 3;
constexpr double kFitShare = 0.92;
// The pictures' format of SDL's software renderer.
constexpr Uint32 kGuessedFormat = SDL_PIXELFORMAT_ARGB8888;
// The `which` of the mouse events that SDL makes from touches (its
// SDL_TOUCH_MOUSEID).
constexpr Uint32 kTouchMouse = 0xFFFFFFFFU;  // of the screen that the first window may take

InputEvent key_event(bool down, Key k) {
    InputEvent e;
    e.type = down ? InputEvent::Type::key_down : InputEvent::Type::key_up;
    e.key = k;
    return e;
}

std::optional<Key> key_of(SDL_Keycode k) {
    switch (k) {
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return Key::back;
        case SDLK_m:
            return Key::m;
        case SDLK_SPACE:
            return Key::space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::enter;
        default:
            return std::nullopt;
    }
}

class WindowHost final : public DialogScreen {
public:
    WindowHost(const Options& o, WindowDrive* drive) : options_(o), drive_(drive) {}
    ~WindowHost() override;
    int run();

    void present_frozen(const std::function<void(SdlCanvas&)>& overlay) override;
    std::optional<InputEvent> translate(const SDL_Event& e) override;
    void pass_on(const SDL_Event& e) override { handle(e); }
    void close_requested() override { closing_ = true; }

private:
    bool open_window();
    void handle(const SDL_Event& e);
    // Draws the world, then `over` (when given) on top of it.
    void render(const World& world, const std::function<void(Canvas&)>& over = nullptr);
    // Plays a replay at the game's speed, showing the finger, until its run
    // has ended a moment ago, the back key is pressed or the window closes.
    // False (said on stderr) for a text that is no replay. Null `sound`: silent.
    bool show_replay(const std::string& text, Sound* sound);
    int run_replay_file();
    // Keeps the pictures the screen shown and the screens after it draw.
    void keep_pictures(const World& world);
    int run_driven(World& world);

    double since_launch_ms() const;

    const Options& options_;
    WindowDrive* drive_;
    int density_ = kSharpDensity;  // chosen for the window's pixels when it opens
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // The last frame, kept for the modal dialogs: on pixels of its own shown
    // straight in the window, or else in a texture of the window's renderer.
    std::unique_ptr<WindowFrame> window_frame_;
    TexturePtr frame_;
    std::unique_ptr<SdlCanvas> canvas_;
    std::string pictures_for_, pictures_next_;  // the screens whose pictures are kept
    std::unique_ptr<SdlDialogs> dialogs_;
    FrameInput input_;
    bool closing_ = false;
    bool finger_down_ = false;
    SDL_FingerID finger_ = 0;
    unsigned shift_keys_ = 0;  // bit 0 left, bit 1 right
    bool sdl_started_ = false;
    // The first screen's pictures, decoded while the window opens.
    std::unique_ptr<PictureHeadStart> head_start_;
};

WindowHost::~WindowHost() {
    canvas_.reset();
    window_frame_.reset();
    frame_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (sdl_started_) SDL_Quit();
}

bool WindowHost::open_window() {
    int w = kFieldWidth, h = kFieldHeight;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double fit = std::min(
            {1.0, usable.w * kFitShare / kFieldWidth, usable.h * kFitShare / kFieldHeight});
        w = static_cast<int>(kFieldWidth * fit);
        h = static_cast<int>(kFieldHeight * fit);
    }
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        std::cerr << "vimbo: cannot open a window (" << SDL_GetError() << ")\n";
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kFieldWidth / 4, kFieldHeight / 4);
    const double before = since_launch_ms();
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (drive_ != nullptr) drive_->renderer_ms = since_launch_ms() - before;
    if (renderer_ == nullptr) {
        std::cerr << "vimbo: cannot draw in the window (" << SDL_GetError() << ")\n";
        return false;
    }
    SDL_RenderSetLogicalSize(renderer_, kFieldWidth, kFieldHeight);
    // A window that can never show the field at more than one pixel per unit,
    // even maximized, gains nothing from sharper pictures but four times their
    // memory (a high density display gives the window more pixels than it
    // says, so the display's room is counted in the renderer's pixels).
    int pixels_w = 0, pixels_h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &pixels_w, &pixels_h) == 0 && pixels_w > 0) {
        int points_w = 0, points_h = 0;
        SDL_GetWindowSize(window_, &points_w, &points_h);
        const double pixels_per_point =
            points_w > 0 ? static_cast<double>(pixels_w) / points_w : 1.0;
        double room_w = pixels_w, room_h = pixels_h;
        if (usable.w > 0 && usable.h > 0) {
            room_w = std::max(room_w, usable.w * pixels_per_point);
            room_h = std::max(room_h, usable.h * pixels_per_point);
        }
        if (std::min(room_w / kFieldWidth, room_h / kFieldHeight) <= 1.0) {
            density_ = kPlainDensity;
        }
    }
    const int frame_w = kFieldWidth * density_, frame_h = kFieldHeight * density_;
    window_frame_ = WindowFrame::open(window_, renderer_, frame_w, frame_h,
                                      static_cast<float>(density_), picture_format(renderer_));
    if (!window_frame_ && SDL_RenderTargetSupported(renderer_) == SDL_TRUE) {
        frame_ = make_frame_texture(renderer_, frame_w, frame_h);
    }
    if (window_frame_) {
        canvas_ = std::make_unique<SdlCanvas>(window_frame_->renderer(), find_asset_dir(), density_,
                                              std::cerr, window_frame_->surface());
    } else {
        canvas_ = std::make_unique<SdlCanvas>(renderer_, find_asset_dir(), density_);
    }
    // Every frame begins with the screen's background over the whole field:
    // the clearing under it is skipped (render() finishes each frame).
    canvas_->defer_clears(true);
    const std::size_t budget = density_ == kSharpDensity ? kPictureBudget2x : kPictureBudget1x;
    canvas_->pictures().set_budget(budget);
    canvas_->pictures().set_most_waiting(budget / kWaitingShare);
    if (head_start_) {
        if (density_ == kSharpDensity) {
            canvas_->pictures().take_head_start(*head_start_);
            head_start_.reset();
        } else {
            head_start_->cancel();  // what it is decoding now is dropped after the first frame
        }
    }
    return true;
}

double WindowHost::since_launch_ms() const {
    if (drive_ == nullptr) return 0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                     drive_->launched)
        .count();
}

std::optional<InputEvent> WindowHost::translate(const SDL_Event& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse copies are skipped.
            if (e.button.which == kTouchMouse || e.button.button != SDL_BUTTON_LEFT) break;
            return InputEvent::touch(e.type == SDL_MOUSEBUTTONDOWN ? T::down : T::up, e.button.x,
                                     e.button.y);
        case SDL_MOUSEMOTION:
            if (e.motion.which == kTouchMouse) break;
            return InputEvent::touch(T::move, e.motion.x, e.motion.y);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger is the touch; others are ignored while it is down.
            if (e.type == SDL_FINGERDOWN && !finger_down_) {
                finger_down_ = true;
                finger_ = e.tfinger.fingerId;
            } else if (!finger_down_ || e.tfinger.fingerId != finger_ || e.type == SDL_FINGERDOWN) {
                break;
            }
            // With a logical size set, SDL gives finger positions relative
            // to the letterboxed field already.
            const double x = e.tfinger.x * kFieldWidth, y = e.tfinger.y * kFieldHeight;
            if (e.type == SDL_FINGERUP) finger_down_ = false;
            return InputEvent::touch(e.type == SDL_FINGERDOWN ? T::down
                                     : e.type == SDL_FINGERUP ? T::up
                                                              : T::move,
                                     x, y);
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.repeat != 0) break;
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_LSHIFT || k == SDLK_RSHIFT) {
                // Either shift key holds the one shift of the game.
                const unsigned bit = k == SDLK_LSHIFT ? 1U : 2U;
                const unsigned before = shift_keys_;
                shift_keys_ = down ? (shift_keys_ | bit) : (shift_keys_ & ~bit);
                if ((before == 0) != (shift_keys_ == 0)) return key_event(down, Key::shift);
                break;
            }
            if (const auto key = key_of(k)) return key_event(down, *key);
            break;
        }
        case SDL_TEXTINPUT: {
            // A physical letter or digit key; one character at a time, as
            // keys are typed (a longer text, as from an input method, is not).
            const char* text = e.text.text;
            if (text[0] == '\0' || text[1] != '\0') break;
            if (const auto c = typed_character(text[0])) return typed_event(*c);
            break;
        }
        default:
            break;
    }
    return std::nullopt;
}

void WindowHost::handle(const SDL_Event& e) {
    InputEvent away;
    away.type = InputEvent::Type::background;
    switch (e.type) {
        case SDL_QUIT:
            closing_ = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            input_.push(away);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                input_.push(away);
            }
            return;
        default:
            break;
    }
    if (const auto ev = translate(e)) {
        if (dialogs_ && dialogs_->consume(*ev)) return;
        input_.push(*ev);
    }
}

namespace {

// How a screen begins: the sprites of its backgrounds and its layout's
// kinds (each of them whole), and the frames its pieces make as they are
// created draw.
struct Opening {
    std::vector<const SpriteInfo*> sprites;
    PictureStore::Frames made;
    // Every sprite named, and the frames to decode: the sprites' first
    // frames, what is made, then the sprites' other frames.
    std::vector<const SpriteInfo*> all_sprites() const;
    PictureStore::Frames first_frames() const;
    PictureStore::Frames frames() const;
};

std::vector<const SpriteInfo*> Opening::all_sprites() const {
    std::vector<const SpriteInfo*> out = sprites;
    for (const auto& [sprite, frame] : made) out.push_back(sprite);
    return out;
}

PictureStore::Frames Opening::first_frames() const {
    PictureStore::Frames out;
    for (const SpriteInfo* sprite : sprites) out.emplace_back(sprite, 0);
    out.insert(out.end(), made.begin(), made.end());
    return out;
}

PictureStore::Frames Opening::frames() const {
    PictureStore::Frames out = first_frames();
    for (const SpriteInfo* sprite : sprites) {
        for (int f = 1; f < sprite->frames; ++f) out.emplace_back(sprite, f);
    }
    return out;
}

// The sprites as the world's looks draw them (an English picture for one
// that holds words).
const SpriteInfo* as_shown(const World& world, const SpriteInfo* sprite) {
    const Looks* looks = world.looks();
    return looks != nullptr ? &looks->sprite(*sprite) : sprite;
}

std::vector<const SpriteInfo*> as_shown(const World& world,
                                        std::vector<const SpriteInfo*> sprites) {
    for (const SpriteInfo*& s : sprites) s = as_shown(world, s);
    return sprites;
}

PictureStore::Frames as_shown(const World& world, PictureStore::Frames frames) {
    for (auto& [sprite, frame] : frames) sprite = as_shown(world, sprite);
    return frames;
}

Opening opening_of(const World& world, const std::string& screen) {
    Opening out;
    const Screen* s = world.find_screen(screen);
    if (s == nullptr) return out;
    const auto add = [&](const std::string& name) {
        const SpriteInfo* sprite = name.empty() ? nullptr : world.find_sprite(name);
        if (sprite != nullptr && !sprite->mask_only &&
            std::find(out.sprites.begin(), out.sprites.end(), sprite) == out.sprites.end()) {
            out.sprites.push_back(sprite);
        }
    };
    for (const std::string& layer : s->backgrounds) add(layer);
    for (const auto& placed : s->layout) add(world.kind_sprite(placed.kind));
    for (const SpriteFrame& made : s->opening) {
        if (const SpriteInfo* sprite = world.find_sprite(made.sprite)) {
            out.made.emplace_back(sprite, made.frame);
        }
    }
    out.sprites = as_shown(world, out.sprites);
    out.made = as_shown(world, out.made);
    return out;
}

void append(PictureStore::Frames& to, const PictureStore::Frames& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

void WindowHost::keep_pictures(const World& world) {
    // Before its first step the world shows nothing yet: the first screen
    // is the one to prepare.
    const std::string& screen =
        world.screen_name().empty() ? world.upcoming_screen() : world.screen_name();
    const std::string& upcoming = world.upcoming_screen();
    PictureStore& store = canvas_->pictures();
    if (screen != pictures_for_ || upcoming != pictures_next_) {
        const bool launching = pictures_for_.empty();
        const bool fresh = screen != pictures_for_;
        pictures_for_ = screen;
        pictures_next_ = upcoming;
        // Held: what this screen and a screen about to begin may draw, and
        // how the screens it leads to begin. Decoded ahead, in this order
        // and within the budget: what the screen draws now (at launch, how
        // it begins), how the next screens begin, the rest of what this one
        // may draw, and last what any screen may draw (the overlays). What
        // is left is decoded when first drawn.
        std::vector<const SpriteInfo*> kept = as_shown(world, world.sprites_drawn_on(screen));
        const auto next = as_shown(world, world.sprites_drawn_on(upcoming));
        kept.insert(kept.end(), next.begin(), next.end());
        // What the screen draws now: at launch, how it begins; later, the
        // frames its drawing shows.
        PictureStore::Frames now, ahead;
        if (fresh && launching) {
            const Opening begins = opening_of(world, screen);
            now = begins.first_frames();
            ahead = begins.frames();
        } else if (fresh) {
            now = as_shown(world, world.frames_in_drawing());
            ahead = now;
            std::vector<const SpriteInfo*> drawn;
            for (const auto& [sprite, frame] : now) drawn.push_back(sprite);
            append(ahead, PictureStore::frames_of(drawn));  // their other frames next
        }
        for (const std::string& s : world.screens_after(screen)) {
            const Opening begins = opening_of(world, s);
            const auto named = begins.all_sprites();
            kept.insert(kept.end(), named.begin(), named.end());
            append(ahead, begins.frames());
        }
        std::vector<const SpriteInfo*> own, anywhere;
        for (const SpriteInfo* sprite : kept) {
            (sprite->screens.empty() ? anywhere : own).push_back(sprite);
        }
        append(ahead, PictureStore::frames_of(own));
        append(ahead, PictureStore::frames_of(anywhere));
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        store.keep(kept, ahead);
        // The first frame of a screen waits for the first pictures of what it
        // draws (at launch this thread decodes too; later the workers do,
        // while the game thread waits).
        store.ready(now, launching);
    }
    store.adopt_decoded(kAdoptingMsPerFrame);
}

void WindowHost::render(const World& world, const std::function<void(Canvas&)>& over) {
    canvas_->pictures().frame_done();
    keep_pictures(world);
    const auto draw_frame = [&] {
        world.draw(*canvas_);
        if (over) over(*canvas_);
        dialogs_->draw(*canvas_);
        canvas_->finish();
    };
    if (window_frame_) {
        draw_frame();
        window_frame_->show();
    } else if (frame_) {
        SDL_SetRenderTarget(renderer_, frame_.get());
        SDL_RenderSetScale(renderer_, density_, density_);
        draw_frame();
        SDL_SetRenderTarget(renderer_, nullptr);
        present_frozen(nullptr);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        draw_frame();
        SDL_RenderPresent(renderer_);
    }
    // A head start for another density goes once its threads have ended.
    if (head_start_ && head_start_->ended()) head_start_.reset();
}

bool WindowHost::show_replay(const std::string& text, Sound* sound) {
    auto reading = game::replay::read_replay(text);
    if (!reading.replay) {
        std::cerr << "vimbo: this is not a replay the game can play: " << reading.error << "\n";
        return false;
    }
    game::replay::Playback playback(std::move(*reading.replay), sound);
    const Uint64 tick = SDL_GetPerformanceFrequency() / kFramesPerSecond;
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 owed = tick;
    int after_end = 0;
    bool stop = false;
    while (!closing_ && !stop && after_end < kFramesAfterReplay) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            if (e.type == SDL_QUIT) closing_ = true;
            const auto ev = translate(e);
            // The back key ends it; so does a tap once its run is over.
            if (ev && ((ev->type == InputEvent::Type::key_down && ev->key == Key::back) ||
                       (ev->type == InputEvent::Type::down && after_end > 0))) {
                stop = true;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        owed = std::min(owed + (now - last), tick * kMaxCatchUp);
        last = now;
        bool stepped = false;
        while (owed >= tick) {
            if (!playback.step()) ++after_end;
            owed -= tick;
            stepped = true;
        }
        if (stepped) {
            render(playback.world(), [&playback](Canvas& c) { playback.draw_finger(c); });
        } else {
            SDL_Delay(1);
        }
    }
    // What the player did meanwhile reaches nothing of the game.
    input_ = FrameInput{};
    finger_down_ = false;
    return true;
}

int WindowHost::run_replay_file() {
    std::string why;
    const auto text = read_replay_file(options_.replay, why);
    if (!text) {
        std::cerr << "vimbo: cannot read the replay \"" << options_.replay << "\" (" << why
                  << ")\n";
        return 2;
    }
    if (!game::replay::read_replay(*text).replay) return show_replay(*text, nullptr) ? 0 : 2;
    const std::string assets = find_asset_dir();
    SdlSound sound(assets + "/sounds", game::sound_lengths());
    dialogs_ = std::make_unique<SdlDialogs>(*this);
    if (!open_window()) return 1;
    return show_replay(*text, &sound) ? 0 : 2;
}

void WindowHost::present_frozen(const std::function<void(SdlCanvas&)>& overlay) {
    if (window_frame_) {
        window_frame_->show(overlay ? std::function<void()>([&] { overlay(*canvas_); }) : nullptr);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (frame_) SDL_RenderCopy(renderer_, frame_.get(), nullptr, nullptr);
    if (overlay) overlay(*canvas_);
    SDL_RenderPresent(renderer_);
}

int WindowHost::run() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL's own software renderer, as the headless host draws (the same
    // pixels, the canvas's fast paths), shown through the window system's
    // shared memory: no OpenGL library is loaded for it. The environment
    // (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION) may still ask for
    // another.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    const auto start_video = [this] {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::cerr << "vimbo: cannot start SDL (" << SDL_GetError() << ")\n";
            return false;
        }
        sdl_started_ = true;
        return true;
    };
    if (!options_.replay.empty()) return start_video() ? run_replay_file() : 1;
    // A folder that cannot be used does not stop the game: it plays on and
    // keeps this session's saves in memory only.
    const auto save_dir = prepare_save_dir(options_, std::cerr, "; playing on without saving");
    std::unique_ptr<IniStore> ini;
    if (save_dir) {
        ini = std::make_unique<SimpleIniStore>(*save_dir, std::cerr, Commits::in_background);
    } else {
        ini = std::make_unique<FakeIniStore>();
    }

    const std::string assets = find_asset_dir();
    SdlSound sound(assets + "/sounds", game::sound_lengths());
    CurlHttp http;
    SystemResolver resolver(std::cerr, /*background=*/true);  // no lookup freezes the window
    XdgBrowser browser;
    dialogs_ = std::make_unique<SdlDialogs>(*this);
    SystemClock clock;
    OpenSslDigest digest;
    DiskReplays replays(save_dir ? *save_dir : "", std::cerr);
    Ports ports{&sound,         ini.get(), &http,   &resolver, &browser,
                dialogs_.get(), &clock,    &digest, &replays};
    if (!save_dir) dialogs_->show(kNotSavingMessage);

    game::Game game;
    World world(ports, &game);
    // The pictures' workers (and a head start's) decode the world's sprites:
    // they stop before the world goes.
    struct StopPictures {
        WindowHost& host;
        ~StopPictures() {
            host.head_start_.reset();
            if (host.canvas_) host.canvas_->pictures().stop();
        }
    } stop_pictures{*this};
    if (!launch(world, game, options_, clock, std::cerr)) return 2;
    // The decoded pictures are freed as soon as their textures are made; by
    // default the C library would raise its threshold for own pages after the
    // first such free and keep the memory of later ones.
    mallopt(M_MMAP_THRESHOLD, kOwnPagesBytes);
    // Starting the video and opening the window take a while: the first
    // screen's first pictures are decoded meanwhile, for the density of most
    // desktops and the software renderer's format (dropped if the window
    // picks others).
    PictureStore::Frames first_pictures = opening_of(world, world.upcoming_screen()).first_frames();
    head_start_ = std::make_unique<PictureHeadStart>(assets, kSharpDensity, kGuessedFormat,
                                                     pixels::without_alpha(kGuessedFormat),
                                                     std::move(first_pictures));
    if (!start_video() || !open_window()) return 1;
    // Letter and digit keys type (the name keyboard); a phone's own screen
    // keyboard is not brought up for it.
    if (SDL_HasScreenKeyboardSupport() == SDL_FALSE) SDL_StartTextInput();
    keep_pictures(world);

    if (drive_ != nullptr) return run_driven(world);

    const Uint64 tick = SDL_GetPerformanceFrequency() / kFramesPerSecond;
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 owed = tick;  // the first frame at once
    while (!closing_ && !world.quit_requested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) handle(e);
        if (closing_) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        owed = std::min(owed + (now - last), tick * kMaxCatchUp);
        last = now;
        bool stepped = false;
        while (owed >= tick && !closing_ && !world.quit_requested()) {
            const auto modals = dialogs_->modal_count();
            world.step(input_.take());
            owed -= tick;
            stepped = true;
            if (dialogs_->modal_count() != modals) {
                // The game waited for a dialog: carry on from now.
                last = SDL_GetPerformanceCounter();
                owed = 0;
                break;
            }
        }
        if (const auto name = replays.take_show_request()) {
            // The game waits where it was while the replay plays.
            if (const auto text = replays.find(*name)) show_replay(*text, nullptr);
            last = SDL_GetPerformanceCounter();
            owed = 0;
        }
        if (stepped && !closing_) {
            render(world);
        } else {
            const Uint64 wait_ms =
                (tick - std::min(owed, tick)) * 1000 / SDL_GetPerformanceFrequency();
            SDL_Delay(wait_ms > 1 ? static_cast<Uint32>(wait_ms - 1) : 0);
        }
    }
    return 0;
}

namespace {

// The calling thread's processor time, in microseconds.
double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    constexpr double kUsPerS = 1e6, kNsPerUs = 1e3;
    return static_cast<double>(t.tv_sec) * kUsPerS + static_cast<double>(t.tv_nsec) / kNsPerUs;
}

constexpr std::size_t kKilobyte = 1024;

// The process's resident memory in kilobytes (0 when unknown).
long resident_kb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / static_cast<long>(kKilobyte));
}

std::int64_t monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    constexpr std::int64_t kNsPerS = 1000000000;
    return static_cast<std::int64_t>(t.tv_sec) * kNsPerS + t.tv_nsec;
}

}  // namespace

int WindowHost::run_driven(World& world) {
    using Ms = std::chrono::duration<double, std::milli>;
    const std::vector<InputEvent> nothing;
    const double frame_ms = 1000.0 / kFramesPerSecond;
    const auto tick = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::milli>(frame_ms));
    drive_->density = density_;
    auto next = std::chrono::steady_clock::now();
    int first_frame_loads = 0;
    for (std::int64_t f = 0; f < drive_->frames && !closing_ && !world.quit_requested(); ++f) {
        const double cpu0 = thread_cpu_us();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) handle(e);
        const auto t0 = std::chrono::steady_clock::now();
        const std::vector<InputEvent>* events = &nothing;
        if (drive_->script != nullptr) {
            if (const auto it = drive_->script->find(f); it != drive_->script->end()) {
                events = &it->second;
            }
        }
        if (drive_->settle) canvas_->pictures().settle();
        const std::string before = world.screen_name();
        world.step(*events);
        const auto t1 = std::chrono::steady_clock::now();
        const int late = canvas_->late_loads();
        render(world);
        const auto t2 = std::chrono::steady_clock::now();
        if (f > 0 && world.screen_name() != before) {
            drive_->screen_entry_late_loads += canvas_->late_loads() - late;
        }
        if (drive_->keep_frames) {
            drive_->frame_cpu_us.push_back(thread_cpu_us() - cpu0);
            drive_->frame_screens.push_back(world.screen_name());
            drive_->frame_resident_kb.push_back(resident_kb());
            drive_->frame_picture_kb.push_back(
                static_cast<long>(canvas_->pictures().bytes_held() / kKilobyte));
        }
        if (f == 0) {
            first_frame_loads = canvas_->late_loads();  // the launch waits for its pictures
            drive_->first_present_ms = since_launch_ms();
            drive_->first_present_monotonic_ns = monotonic_ns();
            next = std::chrono::steady_clock::now();
        }
        if (drive_->paced) {
            next += tick;
            std::this_thread::sleep_until(next);
        }
        if (f == 0) continue;
        drive_->worst_logic_ms = std::max(drive_->worst_logic_ms, Ms(t1 - t0).count());
        const double whole = Ms(t2 - t0).count();
        drive_->worst_frame_ms = std::max(drive_->worst_frame_ms, whole);
        if (whole > frame_ms) ++drive_->slow_frames;
    }
    drive_->late_picture_loads = canvas_->late_loads() - first_frame_loads;
    drive_->picture_budget = canvas_->pictures().budget();
    drive_->peak_picture_bytes = canvas_->pictures().peak_bytes();
    return 0;
}

}  // namespace

int run_window(const Options& options, WindowDrive* drive) {
    if (drive == nullptr) {
        EnvironmentDrive from_env;
        if (drive_from_environment(from_env, std::cerr)) {
            int rc = 0;
            {
                WindowHost host(options, &from_env.drive);
                rc = host.run();
            }
            write_drive_report(from_env, std::cerr);
            return rc;
        }
    }
    WindowHost host(options, drive);
    return host.run();
}

}  // namespace vimbo
