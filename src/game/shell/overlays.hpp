// The overlays that freeze a screen: the exit question on the back key, the
// pause after the operating system sent the game away, and the music switch.
#pragma once

#include "game/game.hpp"

namespace vimbo::game {

class ExitGame final : public Actor {
public:
    double activation = 0;  // 1 asks the question to close

protected:
    void on_create() override;
    void on_key_held(Key k) override;
    void on_frame() override;

private:
    bool asking_ = false;  // its pair of buttons is up
};

class ExitYes final : public Button {
protected:
    void on_create() override;
    void on_release() override;
};

class ExitNo final : public Button {
protected:
    void on_create() override;
    void on_release() override;
};

class MasterPause final : public Actor {
public:
    double pause_on = 0;

protected:
    void on_create() override;
    void on_frame() override;
};

class Pause final : public Actor {
protected:
    void on_create() override;
    void on_release() override;
};

class MusicOnOff final : public Button {
protected:
    void on_create() override;
    void on_release() override;
};

}  // namespace vimbo::game
