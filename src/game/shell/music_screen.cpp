/*
 * Lets the player pick the background track or silence it. A release on an open slot ends in
 * switch_to_slot, which stops the old song, stores the new one in g.current_song and loops it. The
 * silence button only lowers the volume and leaves current_song set. The drawing code keeps no
 * note of its own: it compares the slot's song with current_song whenever a button is drawn. A
 * locked slot checks the record in on_frame and answers a release with a message until it opens.
 */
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

constexpr Color kPlayingRim = Color::rgb(0xFFD23F);
constexpr double kRimGap = 4;
constexpr const char* kPlayingMark = "spr_music_playing";
constexpr const char* kLockMark = "spr_music_lock";
constexpr double kMarkInset = 8;  // a badge on the button's top right corner

// An empty current_song matches no slot; without that test, a slot that has no track would count
// as playing before any song has started.
bool plays(const GlobalState& g, int slot) {
    return !g.current_song.empty() && slot >= 1 && slot < static_cast<int>(g.song.size()) &&
           g.song[static_cast<std::size_t>(slot)] == g.current_song;
}

}  // namespace

void switch_to_slot(World& w, GlobalState& g, int slot) {
    // Slot 0 is refused along with numbers past the table, so the slots that can be chosen start
    // at 1.
    if (slot < 1 || slot >= static_cast<int>(g.song.size())) return;
    if (!g.current_song.empty()) {
        w.sound().stop(g.current_song);
        // silence_music may have left this song at volume 0, so it gets volume 1 back at once and
        // is heard when it is next chosen.
        w.sound().fade(g.current_song, 1, 0);
    }
    g.current_song = g.song[static_cast<std::size_t>(slot)];
    if (!g.current_song.empty()) w.sound().play(g.current_song, kMusicPriority, true);
}

void silence_music(World& w, GlobalState& g) {
    // current_song stays set, so the slot keeps its rim and the next switch_to_slot knows which
    // song to stop.
    if (!g.current_song.empty()) w.sound().fade(g.current_song, 0, kSilenceFadeMs);
}

void draw_slot_marks(Canvas& c, const Entity& button, bool playing, bool locked) {
    const Box b = button.box();
    const double mark_x = b.right - kMarkInset, mark_y = b.top + kMarkInset;
    if (playing) {
        c.rect(b.left - kRimGap, b.top - kRimGap, b.right + kRimGap, b.bottom + kRimGap,
               kPlayingRim, 1, true);
        c.rect(b.left - kRimGap - 1, b.top - kRimGap - 1, b.right + kRimGap + 1,
               b.bottom + kRimGap + 1, kPlayingRim, 0.5, true);
        // If the sprite is not found, the rim stands alone without the badge.
        if (const SpriteInfo* s = button.world().find_sprite(kPlayingMark)) {
            c.sprite(*s, 0, mark_x, mark_y, 1, 1, 0, 1);
        }
    }
    if (locked) {
        if (const SpriteInfo* s = button.world().find_sprite(kLockMark)) {
            c.sprite(*s, 0, mark_x, mark_y, 1, 1, 0, 1);
        }
    }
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

void MusicSong01::on_draw(Canvas& c) {
    Button::on_draw(c);
    draw_slot_marks(c, *this, plays(g(), 1), false);
}

void MusicSlotButton::on_draw(Canvas& c) {
    Button::on_draw(c);
    draw_slot_marks(c, *this, open() && plays(g(), rule_.slot), !open());
}

void MusicSlotButton::on_create() {
    anim_speed = 0;
    // While locked, the button shows the frame with its slot's number; on_frame replaces it with
    // open_frame.
    frame = rule_.slot;
    alpha = kLockedAlpha;
}

bool MusicSlotButton::open() const {
    // Alpha doubles as the lock state, so changing it for a visual effect would also lock or
    // unlock the slot.
    return near(alpha, 1);
}

void MusicSlotButton::on_frame() {
    // There is no way back to locked here: once the record has opened the slot, it stays open for
    // this button's life. With a record rule of 5, a hiscore of 5 is enough.
    if (reached(g().hiscore, rule_.record)) {
        alpha = 1;
        frame = rule_.open_frame;
    }
}

void MusicSlotButton::on_release() {
    // Only a release on the message itself is ignored; one on this button beside the message still
    // acts, unlike on the silence button and slot 1.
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
