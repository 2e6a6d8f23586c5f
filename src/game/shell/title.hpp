// The title screen: start-up, the background switch, the intro with its
// jingles and music, the two animation stages and the version label.
#pragma once

#include "game/game.hpp"

namespace vimbo::game {

// The start-up shared by the title screen and a launch on another screen:
// reseeds the generator from the clock and creates the three loaders.
void start_up_loaders(Entity& from);
// Music set-up: sound on, nothing playing yet, slots 1..8 filled.
void set_up_music(GlobalState& g);
// Starts slot 1 looping unless a track was already chosen.
void start_first_track(World& w, GlobalState& g);
// Background pictures 2 and 3 take turns on the fifth layer.
void switch_title_background(World& w);

// Switches the title background every half second, from its creation on.
class BackgroundSwitcher : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

// The title screen's switcher, which also performs the start-up.
class TitleBkgRandomize final : public BackgroundSwitcher {
protected:
    void on_create() override;
};

// The menu's switcher.
class TitleMenuBkgControl final : public BackgroundSwitcher {};

class TitleTitle final : public Actor {
public:
    double title_start = 0;

    // Everything the intro would do before the last stage is ready, done at
    // once: the title at full size, the music started, the jingles silenced
    // and the last stage in place (with the name keyboard on a first launch).
    void skip_intro();

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_frame() override;
};

class TitleAnimation1 final : public Actor {
public:
    double animation = 0;

    // Straight to the end of its second picture: the last stage appears.
    void skip_to_last_stage();

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_animation_end() override;
};

class TitleAnimation2 final : public Button {
public:
    double keyboard = 0;  // 1 while the name keyboard is open

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_release() override;
};

// A press anywhere during the intro skips it; that touch does nothing else.
// It covers the field unseen and goes when the last stage appears.
class TitleSkip final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_draw(Canvas&) override {}
};

// Drawn over the screen, so that the name keyboard's band never hides it.
class DrawVersion final : public Actor {
protected:
    void on_draw(Canvas&) override {}
    void on_draw_over(Canvas& c) override;
};

}  // namespace vimbo::game
