// Message boxes and the text prompt of the window host, drawn by the game
// itself over the play field.
//
// show() queues a box that the host draws over the running game; a release
// on its OK button closes it and that click does not reach the game.
// show_and_wait() and prompt() are modal: they run their own small loop over
// the frozen last frame until answered.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ports.hpp"
#include "core/world.hpp"
#include "platform/sdl_canvas.hpp"

namespace vimbo {

// What the dialogs need from the window that shows them.
class DialogScreen {
public:
    virtual ~DialogScreen() = default;
    // Shows the game's last frame with `overlay` drawn over it (field units).
    virtual void present_frozen(const std::function<void(SdlCanvas&)>& overlay) = 0;
    // The touch or key event that an SDL event stands for, if any.
    virtual std::optional<InputEvent> translate(const SDL_Event& e) = 0;
    // Hands an event that the dialog does not use back to the game (a
    // release that began before the dialog opened, the window losing focus).
    virtual void pass_on(const SDL_Event& e) = 0;
    // The window was closed while a dialog waited.
    virtual void close_requested() = 0;
};

class SdlDialogs final : public Dialogs {
public:
    explicit SdlDialogs(DialogScreen& screen);
    ~SdlDialogs() override;
    SdlDialogs(const SdlDialogs&) = delete;
    SdlDialogs& operator=(const SdlDialogs&) = delete;

    void show(const std::string& text) override;
    void show_and_wait(const std::string& text) override;
    std::string prompt(const std::string& question, const std::string& fallback) override;

    // The box of show(): true when the event belongs to it and must not
    // reach the game.
    bool consume(const InputEvent& e);
    bool showing() const { return !queue_.empty(); }
    Box ok_button() const { return ok_box_; }  // as last drawn
    void draw(SdlCanvas& c);
    // How many modal dialogs have run; the host restarts its frame clock
    // after one.
    std::uint64_t modal_count() const { return modal_count_; }
    // How many times a box's text has been laid out: once per box shown,
    // however many frames it stays.
    std::uint64_t layouts_made() const { return layouts_made_; }

    struct Layout;  // where a box's lines and buttons go

private:
    enum class Answer { none, ok, cancel, closed };
    // Runs one modal loop; `on_key` sees key presses and text typed.
    // The layout of the box with this text, made once and kept while the
    // same box is drawn.
    const Layout& layout_for(SdlCanvas& c, const std::string& text, bool with_field);
    Answer run_modal(const std::function<void(SdlCanvas&)>& draw_box,
                     const std::function<Answer(const SDL_Event&)>& on_key);

    DialogScreen& screen_;
    std::deque<std::string> queue_;
    bool pressing_ok_ = false;
    static constexpr Box kNoBox{1, 1, 0, 0};  // holds no point
    Box ok_box_ = kNoBox;                     // the OK button as last drawn
    std::uint64_t modal_count_ = 0;
    std::unique_ptr<Layout> layout_;
    std::string layout_text_;
    bool layout_field_ = false;
    std::uint64_t layouts_made_ = 0;
};

// Lays text out in lines no wider than `width` (field units), breaking at
// spaces and line breaks, and inside a word wider than a line. With
// `max_lines` (0: no bound), text beyond it is left out and the last line is
// an ellipsis; the text is read only as far as those lines need. Exposed for
// tests.
std::vector<std::string> wrap_text(const std::string& text, double width,
                                   const std::function<double(const std::string&)>& measure,
                                   std::size_t max_lines = 0);

// Removes the last UTF-8 character of `s`.
void erase_last_character(std::string& s);

}  // namespace vimbo
