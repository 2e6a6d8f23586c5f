// The main menu and the pieces other screens reuse: the back button, the
// name label and the lock message.
#pragma once

#include <string>

#include "game/game.hpp"

namespace vimbo::game {

inline constexpr double kLockX = 240, kLockY = 400;

// True when no lock message is up: the navigation buttons act only then.
bool no_lock_message(const World& w);
// True when the touch point lies on a lock message: a release there only
// hides the message and reaches nothing under it.
bool touch_on_lock_message(const World& w);
// Puts up the lock message with the frame of its lock, unless one is up.
void show_lock(Entity& from, int lock_frame);
// Puts up a message of another picture that looks and behaves as the lock
// message does (dimmed screen, 90 frames or a tap), unless one is up.
void show_message(Entity& from, std::string_view sprite, int frame);

class MenuCanStart final : public Actor {
public:
    double appear_buttons = 0;

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_frame() override;
};

// True for a newcomer: course 1 not passed and fewer than three runs played.
bool newcomer(const GlobalState& g);

// For a newcomer, the tutorial button glows in a slow pulse and a line near
// the top of the menu points there. It draws only; it takes no touch.
class MenuTutoHint final : public Actor {
public:
    static constexpr const char* kLine = "¿NUEVO? EMPIEZA POR EL TUTORIAL";

protected:
    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& c) override;

private:
    int age_ = 0;  // frames since it appeared: the pulse's clock
};

// A navigation button of the menu: a release leads to its screen.
class MenuNavButton final : public Button {
public:
    explicit MenuNavButton(std::string target) : target_(std::move(target)) {}

protected:
    void on_create() override;
    void on_release() override;

private:
    std::string target_;
};

class MenuButtonCredits final : public Button {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_release() override;
};

// The way to the challenge sheet: a tap on it, or the M key held.
class MenuClues final : public Actor {
protected:
    void on_create() override;
    void on_key_held(Key k) override;
    void on_release() override;
};

// Shows a field that nothing sets; a release on it does nothing.
class MenuBackgroundButton final : public Actor {
protected:
    void on_draw(Canvas& c) override;
};

class BackRoom final : public Button {
protected:
    void on_release() override;
};

class DrawName final : public Actor {
protected:
    void on_draw(Canvas& c) override;
};

class LockedMessages final : public Actor {
public:
    double hide = 0;

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_release() override;
    void on_frame() override;
    void on_draw(Canvas& c) override;

private:
    void start_hiding();
};

}  // namespace vimbo::game
