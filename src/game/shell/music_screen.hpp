// The music screen: a silence button and one button per music slot; the
// slots beyond the first open as the record grows.
#pragma once

#include "game/game.hpp"

namespace vimbo::game {

// Stops the current track, gives it back its full volume and starts slot k looping.
void switch_to_slot(World& w, GlobalState& g, int slot);
// Fades the current track out; it goes on playing silently.
void silence_music(World& w, GlobalState& g);
// The marks of a slot's button: a rim while its track plays, a padlock while
// it is locked.
void draw_slot_marks(Canvas& c, const Entity& button, bool playing, bool locked);

class MusicSong00 final : public Button {
protected:
    void on_create() override;
    void on_release() override;
};

class MusicSong01 final : public Button {
protected:
    void on_create() override;
    void on_release() override;
    void on_draw(Canvas& c) override;
};

// A slot that opens at a record; its opacity is its state (1 open, 0.5 locked).
class MusicSlotButton final : public Button {
public:
    struct Rule {
        int slot = 2;
        double record = 5;         // open when hiscore is at least this
        int lock_frame = 1;        // frame of the lock message
        int open_frame = 2;        // frame shown once open
        bool message_box = false;  // a locked release shows a system message box
    };
    explicit MusicSlotButton(Rule rule) : rule_(rule) {}

protected:
    void on_create() override;
    void on_frame() override;
    void on_release() override;
    void on_draw(Canvas& c) override;

private:
    bool open() const;
    Rule rule_;
};

}  // namespace vimbo::game
