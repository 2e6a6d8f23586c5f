/*
 * Scrolls one block of text upwards over its own song and then offers the way back. A single y,
 * lowered every frame, places the whole block, since the title and the headings are drawn at fixed
 * offsets from it. When the scroll is over the block creates the back button and removes itself;
 * the button resumes the music that was paused at the start and returns to the menu.
 */
#include "game/screens/credits.hpp"

#include <array>
#include <vector>

namespace vimbo::game {

namespace {

constexpr double kStartX = 240, kStartY = 1250;  // the title starts at the bottom edge
constexpr double kEndY = -5250;                  // reached after 2600 frames
constexpr double kScrollStep = 2.5;
constexpr double kNameStep = 50;
// Relative to the block's y, so the title starts at 1250 - 450 = 800.
constexpr double kTitleOffset = -450;
constexpr int kSongPriority = 1;
constexpr const char* kSong = "snd_song_discochino";
constexpr double kBackRoomProbeX = 470, kBackRoomProbeY = 790;
constexpr double kBackX = 240, kBackY = 400;

struct Heading {
    double offset;
    const char* text;
    std::vector<const char*> names;
};

// Built on the first call and kept, so drawing every frame does not allocate the lists again.
const std::vector<Heading>& headings() {
    static const std::vector<Heading> list{
        {0, "produced by", {"The Vimbo team"}},
        {500, "programmed by", {"The Vimbo team"}},
        {1000, "music by", {"Our own synthesizer"}},
        {1500, "sound effects by", {"Our own synthesizer"}},
        {2000, "designed by", {"The Vimbo team"}},
        {2500, "tested by", {"GoogleTest", "AddressSanitizer", "Players like you"}},
        {3000, "special thanks to", {"SDL2", "libcurl & OpenSSL", "DejaVu & FreeFont"}},
        {3600, "written by", {"The Vimbo team"}},
        {4200, "directed by", {"The Vimbo team"}},
        {4700, "created by", {"The Vimbo team"}},
    };
    return list;
}

}  // namespace

void Credits::on_create() {
    const GlobalState& s = g();
    if (!s.current_song.empty()) world().sound().pause(s.current_song);
    world().sound().play(kSong, kSongPriority, false);
    x = kStartX;
    y = kStartY;
}

void Credits::on_frame() {
    if (y > kEndY) {
        y -= kScrollStep;
        return;
    }
    // A back_room already at the probe point takes the place of the button. The block is removed
    // in either case, so this step runs once.
    if (!world().find_at("back_room", kBackRoomProbeX, kBackRoomProbeY)) {
        create("back_credits", kBackX, kBackY);
    }
    remove();
}

void Credits::on_draw(Canvas& c) {
    c.text("fnt_credits_title", "VIMBO!", x, y + kTitleOffset, Align::center, kWhite, 1, 1);
    for (const Heading& h : headings()) {
        const double top = y + h.offset;
        c.text("fnt_credits_up", h.text, x, top, Align::center, kWhite, 1, 1);
        // Names start one step below their heading: the third under "tested by" is drawn at y +
        // 2500 + 150.
        for (std::size_t i = 0; i < h.names.size(); ++i) {
            c.text("fnt_credits_down", h.names[i], x, top + kNameStep * static_cast<double>(i + 1),
                   Align::center, kWhite, 1, 1);
        }
    }
}

void BackCredits::on_release() {
    const GlobalState& s = g();
    if (!s.current_song.empty()) world().sound().resume(s.current_song);
    world().goto_screen("rm_menu");
}

}  // namespace vimbo::game
