/*
 * Draws message boxes and a text prompt over the play field and turns touches and keys into their
 * answers. Queued boxes are driven by the host, which passes touches to consume() and calls draw()
 * per frame; modal boxes run their own event loop in run_modal(). Both kinds share one cached
 * layout and one OK rectangle, which is written when a box is drawn and read when a touch arrives.
 * A box must therefore be drawn before its button can be hit, and the rectangle is reset when
 * another box takes over.
 */
#include "platform/sdl_dialogs.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace vimbo {

namespace {

constexpr const char* kFont = "fnt_ui";
constexpr double kPanelLeft = 40, kPanelRight = 440;
constexpr double kPadding = 20;
constexpr double kButtonWidth = 120, kButtonHeight = 50;
constexpr double kFieldBoxPadding = 8;
// Counted in UTF-8 bytes, so accented or non-Latin answers hold fewer characters.
constexpr std::size_t kMaxAnswerBytes = 200;
constexpr Uint32 kModalFrameMs = 16;
constexpr Color kPanelColor = Color::rgb(0x1E2630);
constexpr Color kButtonColor = Color::rgb(0x3A7BD5);
constexpr Color kFieldColor = Color::rgb(0x0E1218);
constexpr double kPanelAlpha = 0.94;
constexpr double kDimAlpha = 0.45;
// The box stays this far inside the field, however long its text.
constexpr double kFieldMargin = 20;
// The newline is absent because wrap_text() splits on it first; '\r' is included so that CRLF text
// leaves no stray character.
constexpr const char* kBlanks = " \t\r\v\f";
constexpr const char* kMoreText = "\xE2\x80\xA6";  // an ellipsis: the text goes on

}  // namespace

struct SdlDialogs::Layout {
    std::vector<std::string> lines;
    double line_height = 0;
    double top = 0, bottom = 0;
    double text_top = 0;
    double field_top = 0, field_bottom = 0;  // the answer box of a prompt
    Box ok;
};

namespace {

using Layout = SdlDialogs::Layout;

// Computes the box from the text's height outwards, in field units, and centres it. With a line
// height of 20, two lines need 20 + 40 + 20 + 50 + 20 = 150; a prompt adds 20 + 16 + 20 = 56 for
// its field and the gap below it.
Layout lay_out(SdlCanvas& c, const std::string& text, bool with_field) {
    Layout l;
    const double width = kPanelRight - kPanelLeft - 2 * kPadding;
    // line_height() is 0 without a font; the minimum of 1 prevents a division by zero below.
    l.line_height = std::max(c.line_height(kFont), 1.0);
    const double field_h = with_field ? l.line_height + 2 * kFieldBoxPadding + kPadding : 0;
    const double room_for_text =
        kFieldHeight - 2 * kFieldMargin - (3 * kPadding + field_h + kButtonHeight);
    // At least one line is requested, also because wrap_text() reads 0 as "no bound".
    const auto max_lines =
        static_cast<std::size_t>(std::max(1.0, std::floor(room_for_text / l.line_height)));
    l.lines = wrap_text(
        text, width, [&](const std::string& s) { return c.text_width(kFont, s); }, max_lines);
    const double text_h = static_cast<double>(l.lines.size()) * l.line_height;
    const double height = kPadding + text_h + kPadding + field_h + kButtonHeight + kPadding;
    l.top = std::max(0.0, (kFieldHeight - height) / 2);
    l.bottom = l.top + height;
    l.text_top = l.top + kPadding;
    // Filled in for plain messages too, where no field is drawn and the values mean nothing.
    l.field_top = l.text_top + text_h + kPadding;
    l.field_bottom = l.field_top + l.line_height + 2 * kFieldBoxPadding;
    const double button_top = l.bottom - kPadding - kButtonHeight;
    l.ok = Box{kFieldWidth / 2.0 - kButtonWidth / 2, button_top,
               kFieldWidth / 2.0 + kButtonWidth / 2, button_top + kButtonHeight};
    return l;
}

void draw_panel(SdlCanvas& c, const Layout& l, bool dim) {
    if (dim) c.rect(0, 0, kFieldWidth, kFieldHeight, kBlack, kDimAlpha, false);
    c.rect(kPanelLeft, l.top, kPanelRight, l.bottom, kPanelColor, kPanelAlpha, false);
    c.rect(kPanelLeft, l.top, kPanelRight, l.bottom, kWhite, 1, true);
    double y = l.text_top;
    for (const auto& line : l.lines) {
        c.text(kFont, line, kFieldWidth / 2.0, y, Align::center, kWhite, 1, 1);
        y += l.line_height;
    }
    c.rect(l.ok.left, l.ok.top, l.ok.right, l.ok.bottom, kButtonColor, 1, false);
    c.rect(l.ok.left, l.ok.top, l.ok.right, l.ok.bottom, kWhite, 1, true);
    c.text(kFont, "OK", kFieldWidth / 2.0, l.ok.top + (kButtonHeight - l.line_height) / 2,
           Align::center, kWhite, 1, 1);
}

bool is_touch(const InputEvent& e) {
    return e.type == InputEvent::Type::down || e.type == InputEvent::Type::up ||
           e.type == InputEvent::Type::move;
}

}  // namespace

// Greedy wrapping: words join the current line while the measured result fits. Measured in bytes
// with a width of 10, "hello big world" becomes "hello big" and "world". Runs of blanks shrink to
// one space and leading blanks vanish.
std::vector<std::string> wrap_text(const std::string& text, double width,
                                   const std::function<double(const std::string&)>& measure,
                                   std::size_t max_lines) {
    std::vector<std::string> out;
    bool cut = false;  // more text than lines
    const auto emit = [&](std::string line) {
        // Refusing a line sets cut, which ends all the loops. It happens only once max_lines lines
        // exist, so out.back() is valid when the ellipsis replaces it.
        if (max_lines != 0 && out.size() >= max_lines) {
            cut = true;
            return;
        }
        out.push_back(std::move(line));
    };
    const std::string_view all = text;
    std::size_t pos = 0;
    while (pos < all.size() && !cut) {
        const std::size_t end = std::min(all.find('\n', pos), all.size());
        const std::string_view paragraph = all.substr(pos, end - pos);
        // Skips the newline. "a\n\nb" gives three lines with an empty one in the middle, while a
        // newline at the very end adds none.
        pos = end + 1;
        std::string line;
        std::size_t at = 0;
        while (!cut) {
            at = paragraph.find_first_not_of(kBlanks, at);
            if (at == std::string_view::npos) break;
            const std::size_t word_end =
                std::min(paragraph.find_first_of(kBlanks, at), paragraph.size());
            const std::string word(paragraph.substr(at, word_end - at));
            at = word_end;
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (measure(candidate) <= width) {
                line = candidate;
                continue;
            }
            // std::exchange leaves the line reliably empty, which a plain move would not promise.
            if (!line.empty()) emit(std::exchange(line, {}));
            if (measure(word) <= width) {
                line = word;
                continue;
            }
            // A word wider than the box is broken between its characters.
            for (std::size_t i = 0; i < word.size() && !cut;) {
                std::size_t next = i + 1;
                // Bytes of the form 10xxxxxx continue a UTF-8 character, so they stay with the
                // byte before them.
                while (next < word.size() &&
                       (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) {
                    ++next;
                }
                const std::string piece = word.substr(i, next - i);
                // An empty line takes the piece even if it is too wide, so the loop always
                // advances. Whatever remains stays in `line`: at three characters per line,
                // "abcdefgh" emits "abc" and "def", and the next word may join "gh".
                if (!line.empty() && measure(line + piece) > width) emit(std::exchange(line, {}));
                line += piece;
                i = next;
            }
        }
        if (!cut) emit(line);
    }
    if (cut) out.back() = kMoreText;
    // Empty text still yields one empty line.
    if (out.empty()) out.emplace_back();
    return out;
}

// Drops continuation bytes until the leading byte is gone: for "é" (C3 A9) it removes A9, then C3,
// and stops. An empty string is left alone.
void erase_last_character(std::string& s) {
    while (!s.empty()) {
        const auto byte = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((byte & 0xC0) != 0x80) break;  // not a continuation byte: a whole character
    }
}

SdlDialogs::SdlDialogs(DialogScreen& screen) : screen_(screen) {}
// Defined here, where Layout is complete; the header only declares it, and unique_ptr needs the
// full type to delete it.
SdlDialogs::~SdlDialogs() = default;

// Keeps a single layout, so a modal box displaces that of a queued one, which is then made again
// at its next draw. The returned reference is good until a call with a different text or field
// flag.
const SdlDialogs::Layout& SdlDialogs::layout_for(SdlCanvas& c, const std::string& text,
                                                 bool with_field) {
    if (!layout_ || layout_field_ != with_field || layout_text_ != text) {
        layout_ = std::make_unique<Layout>(lay_out(c, text, with_field));
        layout_text_ = text;
        layout_field_ = with_field;
        ++layouts_made_;
    }
    return *layout_;
}

// ------------------------------------------------------------------ show
void SdlDialogs::show(const std::string& text) {
    queue_.push_back(text);
}

// Claims a touch only if it went down on OK; other touches go through to the game while the box is
// up. Once claimed, moves and the release are swallowed too, and a release off the button cancels
// the press without closing the box.
bool SdlDialogs::consume(const InputEvent& e) {
    if (queue_.empty() || !is_touch(e)) return false;
    // Where the box's button is, as laid out the last time it was drawn.
    const bool on_ok = ok_box_.contains(e.x, e.y);
    if (e.type == InputEvent::Type::down && on_ok) {
        pressing_ok_ = true;
        return true;
    }
    if (e.type == InputEvent::Type::up && pressing_ok_) {
        pressing_ok_ = false;
        if (on_ok) {
            queue_.pop_front();
            // Without this, a press arriving before the next draw would be tested against the
            // closed box's button.
            ok_box_ = kNoBox;  // the next box is laid out when drawn
        }
        return true;
    }
    return pressing_ok_;
}

void SdlDialogs::draw(SdlCanvas& c) {
    if (queue_.empty()) return;
    // The oldest text is shown until it is dismissed, then the next one takes its place.
    const Layout& l = layout_for(c, queue_.front(), false);
    ok_box_ = l.ok;
    draw_panel(c, l, false);
}

// ------------------------------------------------------------------ modal
SdlDialogs::Answer SdlDialogs::run_modal(const std::function<void(SdlCanvas&)>& draw_box,
                                         const std::function<Answer(const SDL_Event&)>& on_key) {
    // Counted on entry, so a dialog ended by closing the window counts as well.
    ++modal_count_;
    bool pressed_ok = false;
    // Keys that went down during this dialog; their releases stay here, and the others are passed
    // on.
    std::vector<SDL_Keycode> keys_pressed_here;
    while (true) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            if (e.type == SDL_QUIT) {
                screen_.close_requested();
                return Answer::closed;
            }
            if (e.type == SDL_KEYDOWN) {
                // Auto-repeat is not recorded: a key held since before the dialog also sends
                // repeats, and its release still has to reach the game.
                if (e.key.repeat == 0) keys_pressed_here.push_back(e.key.keysym.sym);
                if (const Answer a = on_key(e); a != Answer::none) return a;
                continue;
            }
            if (e.type == SDL_TEXTINPUT) {
                // The result is ignored, so typed text cannot end the dialog.
                on_key(e);
                continue;
            }
            if (e.type == SDL_KEYUP) {
                // A key held since before the dialog: its release belongs to the game.
                auto it =
                    std::find(keys_pressed_here.begin(), keys_pressed_here.end(), e.key.keysym.sym);
                if (it == keys_pressed_here.end()) {
                    screen_.pass_on(e);
                } else {
                    keys_pressed_here.erase(it);
                }
                continue;
            }
            if (e.type == SDL_WINDOWEVENT) {
                screen_.pass_on(e);
                continue;
            }
            const auto t = screen_.translate(e);
            if (!t || !is_touch(*t)) continue;
            const bool on_ok = ok_box_.contains(t->x, t->y);
            if (t->type == InputEvent::Type::down) {
                pressed_ok = on_ok;
            } else if (t->type == InputEvent::Type::up) {
                // OK needs both the press and the release on the button; sliding off cancels it.
                if (pressed_ok && on_ok) return Answer::ok;
                if (!pressed_ok) screen_.pass_on(e);  // the game's own touch ends
                pressed_ok = false;
            }
        }
        // Runs after the event queue is drained. draw_box also stores the OK rectangle that the
        // next round of touches is tested against.
        screen_.present_frozen(draw_box);
        SDL_Delay(kModalFrameMs);
    }
}

// Returns on OK, Enter, Escape or the window closing, without telling the caller which.
void SdlDialogs::show_and_wait(const std::string& text) {
    run_modal(
        [&](SdlCanvas& c) {
            const Layout& l = layout_for(c, text, false);
            ok_box_ = l.ok;
            draw_panel(c, l, true);
        },
        [](const SDL_Event& e) {
            // Typed text arrives through the same callback, and the key fields of the event are
            // valid for key events only.
            if (e.type != SDL_KEYDOWN) return Answer::none;
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE) return Answer::ok;
            return Answer::none;
        });
    // The box of show() may have been laid out differently.
    if (!queue_.empty()) ok_box_ = kNoBox;
}

// Starts with the fallback as editable text. Enter or OK returns what is in the field, even if it
// is empty; Escape or closing the window returns the fallback, whatever was typed.
std::string SdlDialogs::prompt(const std::string& question, const std::string& fallback) {
    std::string answer = fallback;
    // Remembered so that text input stays on afterwards if the game was already using it.
    const bool typing_before = SDL_IsTextInputActive() == SDL_TRUE;
    SDL_StartTextInput();
    const Answer a = run_modal(
        [&](SdlCanvas& c) {
            const Layout& l = layout_for(c, question, true);
            ok_box_ = l.ok;
            draw_panel(c, l, true);
            c.rect(kPanelLeft + kPadding, l.field_top, kPanelRight - kPadding, l.field_bottom,
                   kFieldColor, 1, false);
            c.rect(kPanelLeft + kPadding, l.field_top, kPanelRight - kPadding, l.field_bottom,
                   kWhite, 1, true);
            // Toggles every 500 ms: at 1200 ms the quotient is 2 and the caret shows, at 1700 ms
            // it is 3 and hidden.
            const bool caret_on = (SDL_GetTicks() / 500) % 2 == 0;
            c.text(kFont, answer + (caret_on ? "|" : " "), kPanelLeft + kPadding + kFieldBoxPadding,
                   l.field_top + kFieldBoxPadding, Align::left, kWhite, 1, 1);
        },
        [&](const SDL_Event& e) {
            if (e.type == SDL_TEXTINPUT) {
                // Input that would pass the limit is dropped whole, so no character is cut in
                // half. With 198 bytes held, a two-byte character fits and a three-byte one does
                // not.
                if (answer.size() + SDL_strlen(e.text.text) <= kMaxAnswerBytes) {
                    answer += e.text.text;
                }
                return Answer::none;
            }
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return Answer::ok;
            if (k == SDLK_ESCAPE) return Answer::cancel;
            if (k == SDLK_BACKSPACE) erase_last_character(answer);
            if (k == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) != 0) {
                if (char* clip = SDL_GetClipboardText()) {
                    std::string pasted = clip;
                    // SDL allocated the clipboard text, so SDL has to free it, once it has been
                    // copied.
                    SDL_free(clip);
                    // The field is a single line, so pasted line breaks become spaces.
                    std::replace(pasted.begin(), pasted.end(), '\n', ' ');
                    if (answer.size() + pasted.size() <= kMaxAnswerBytes) answer += pasted;
                }
            }
            return Answer::none;
        });
    if (!typing_before) SDL_StopTextInput();
    // A queued box may still be waiting, and its button is not where the prompt's was; the next
    // draw() sets it again.
    if (!queue_.empty()) ok_box_ = kNoBox;
    return a == Answer::ok ? answer : fallback;
}

}  // namespace vimbo
