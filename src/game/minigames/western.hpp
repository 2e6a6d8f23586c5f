// Western: keep a can in the air by tapping it; the game ends when it lands.
// Also the game's stopwatch displays.
#pragma once

#include <string>

#include "game/minigames/shared.hpp"

namespace vimbo::game::mini {

class MiniWesternMaster final : public MiniDirector {
public:
    MiniWesternMaster() : MiniDirector(Minigame::western) {}

protected:
    void start() override;
    void on_timer(int i) override;
};

class MiniCanWestern final : public Actor {
public:
    double gravity_on = 0;  // 1 from the first tap until it lands

protected:
    void on_create() override;
    void on_press() override;
    void on_frame() override;
    void on_touch(Entity& other) override;
    void on_frame_end() override;

private:
    void reflect_off(const Entity& wall);
    void land();
};

// The fallen can, lying on its side until the end.
class MiniCanOver final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class MiniWesternover final : public MiniGameOver {
public:
    double& western_draw = draw_state;  // 1 "GAME OVER" and the score in red, 2 a record

protected:
    void on_create() override;
    void on_draw(Canvas& c) override;
    double shown_state() const override { return new_record() ? 2 : 1; }
};

// A barrier or the ground: a shape without behaviour, drawn by the screen's
// background.
class MiniShape final : public Actor {
protected:
    void on_draw(Canvas&) override {}
};

// The stopwatch display M:SS:T. Its tenths digit runs 0 to 9 in 31 frames,
// counted in whole frames; its seconds come from timer 0.
class MiniWesternTimer : public Actor {
public:
    double western_minutes = 0;
    double western_seconds_a = 0;  // tens of seconds
    double western_seconds_b = 0;  // units of seconds
    double western_decimals = 0;   // the tenths counter, 0 to 9.9
    double chrono = 0;

    // The reading as text, e.g. "0:07:3".
    std::string reading() const;
    int tenths_digit() const;

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_frame() override;
    void on_draw(Canvas& c) override;
    // Whether the tenths counter moves this frame.
    virtual bool tenths_running() const { return chrono == 1; }
    void draw_box(Canvas& c) const;
    void draw_reading(Canvas& c) const;
    const std::string& font() const { return font_; }

private:
    int tenths_frames_ = 0;  // frames since the counter was last 0
    std::string font_;
};

// The stopwatch with capture keys: Space shows the time it was pressed at
// (kept in chronowestern), Enter the running clock again.
class Object202 final : public MiniWesternTimer {
protected:
    void on_create() override;
    void on_key_pressed(Key k) override;
    void on_draw(Canvas& c) override;
    bool tenths_running() const override { return true; }
};

}  // namespace vimbo::game::mini
