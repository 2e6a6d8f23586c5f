#include "game/shell/music_screen.hpp"

#include "core/number.hpp"
#include "game/shell/menu.hpp"

namespace vimbo::game {

namespace {

constexpr int kMusicPriority = 10;
constexpr int kSilenceFadeMs = 500;
constexpr double kLockedAlpha = 0.5;
constexpr int kSilenceFrame = 0;
constexpr int kSlot1Frame = 1;
constexpr const char* kLockedBox = "BLOQUEADO, CONSIGUE 40 PUNTOS";

}  // namespace

void switch_to_slot(World& w, GlobalState& g, int slot) {
    if (slot < 1 || slot >= static_cast<int>(g.song.size())) return;
    if (!g.current_song.empty()) {
        w.sound().stop(g.current_song);
        w.sound().fade(g.current_song, 1, 0);
    }
    g.current_song = g.song[static_cast<std::size_t>(slot)];
    if (!g.current_song.empty()) w.sound().play(g.current_song, kMusicPriority, true);
}

void silence_music(World& w, GlobalState& g) {
    if (!g.current_song.empty()) w.sound().fade(g.current_song, 0, kSilenceFadeMs);
}

void MusicSong00::on_create() {
    anim_speed = 0;
    frame = kSilenceFrame;
}

void MusicSong00::on_release() {
    if (no_lock_message(world())) silence_music(world(), g());
}

void MusicSong01::on_create() {
    anim_speed = 0;
    frame = kSlot1Frame;
}

void MusicSong01::on_release() {
    if (no_lock_message(world())) switch_to_slot(world(), g(), 1);
}

void MusicSlotButton::on_create() {
    anim_speed = 0;
    frame = rule_.slot;
    alpha = kLockedAlpha;
}

bool MusicSlotButton::open() const {
    return near(alpha, 1);
}

void MusicSlotButton::on_frame() {
    if (reached(g().hiscore, rule_.record)) {
        alpha = 1;
        frame = rule_.open_frame;
    }
}

void MusicSlotButton::on_release() {
    if (touch_on_lock_message(world())) return;
    if (open()) {
        switch_to_slot(world(), g(), rule_.slot);
    } else if (rule_.message_box) {
        world().dialogs().show(kLockedBox);
    } else {
        show_lock(*this, rule_.lock_frame);
    }
}

}  // namespace vimbo::game
