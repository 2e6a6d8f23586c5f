// The window's frame drawn on pixels of its own and shown straight on the
// window's surface: with SDL's software renderer on the window, the frame is
// scaled into the window's pixels in one pass, where a copy of a frame
// texture would scale it into a fresh picture of the window's size, convert
// that to the window's format and free it again, every frame. The pixels
// shown are the same: the same linear scaling, into the same place.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

namespace vimbo {

class WindowFrame {
public:
    // The frame of `w` x `h` pixels in `format` (the pictures') for this
    // window and its renderer, drawn at `density` pixels per field unit, or null when the window
    // cannot take it (another renderer than the software one, a window surface of another layout
    // than the pictures'): the host then draws into a frame texture.
    static std::unique_ptr<WindowFrame> open(SDL_Window* window, SDL_Renderer* window_renderer,
                                             int w, int h, float density, Uint32 format);
    ~WindowFrame();
    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    // What the frame is drawn with, and the layout of its pixels.
    SDL_Renderer* renderer() const { return renderer_; }
    Uint32 format() const { return pixels_->format->format; }
    const SDL_Surface& pixels() const { return *pixels_; }
    SDL_Surface* surface() { return pixels_; }

    // Shows the frame in the window, where the window's renderer shows the
    // field (its logical size), black around it. `over`, when given, is drawn
    // on the frame for this showing only: the frame stays as it was drawn.
    bool show(const std::function<void()>& over = nullptr);

    // Where the window's renderer puts a copy of the whole field, in the
    // window's pixels.
    static SDL_Rect field_on_window(SDL_Renderer* window_renderer);

private:
    WindowFrame(SDL_Window* window, SDL_Renderer* window_renderer, SDL_Surface* pixels,
                SDL_Renderer* renderer);
    // The frame's pixels seen in the window surface's layout (the same
    // colours: only the fourth byte is read otherwise).
    SDL_Surface* seen_as(const SDL_PixelFormat* f);

    SDL_Window* window_;
    SDL_Renderer* window_renderer_;
    SDL_Surface* pixels_;
    SDL_Renderer* renderer_;
    SDL_Surface* view_ = nullptr;  // pixels_ in the window surface's format
    SDL_Surface* kept_ = nullptr;  // the frame under an overlay, put back after it
};

}  // namespace vimbo
