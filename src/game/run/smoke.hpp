// The smoke can and the toxic can: a tap on the upper part (the valve) pays a
// point; a tap lower down, or no tap in time, lets out two clouds that drift
// across the screen. The toxic gas also drains the score while it lasts.
// Nothing here ends the run.
#pragma once

#include <string_view>

#include "game/game.hpp"

namespace vimbo::game::run {

// Presses at this height or above (smaller y) hit the valve.
inline constexpr double kValveLowestY = 464;

// Every piece of a smoke or toxic can draws the can's colour over itself.
class SmokePiece : public Actor {
protected:
    void on_draw(Canvas& c) override;
};

class SmokeCan : public SmokePiece {
protected:
    SmokeCan(int patience, std::string_view release) : patience_(patience), release_(release) {}
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;

private:
    int patience_;
    std::string_view release_;
};

class GameSmokeCan final : public SmokeCan {
public:
    GameSmokeCan();
};

class GameToxicCan final : public SmokeCan {
public:
    GameToxicCan();
};

// The valve was hit: the point comes a moment later.
class GameSmokeOk final : public SmokePiece {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

// The can lets out its gas: two clouds 480 pixels apart at the top of the
// screen, whatever the can's place.
class GasRelease : public SmokePiece {
protected:
    GasRelease(std::string_view left, std::string_view right) : left_(left), right_(right) {}
    void on_create() override;
    void on_animation_end() override;

private:
    std::string_view left_, right_;
    bool done_ = false;
};

class GameSmokeOut final : public GasRelease {
public:
    GameSmokeOut();
};

class GameToxicOut final : public GasRelease {
public:
    GameToxicOut();
};

// A cloud builds up, holds, then fades out, drifting right and wrapping round.
class GasCloud : public Actor {
public:
    double fade = 0;  // 0 building up and holding, 1 fading out

protected:
    explicit GasCloud(int hold) : hold_(hold) {}
    void on_create() override;
    void on_timer(int i) override;
    void on_frame() override;

private:
    int hold_;
};

class GameSmokegas final : public GasCloud {
public:
    GameSmokegas();
};

// The toxic cloud that costs: a point at once, then one every 30 frames.
class GameToxicgas1 final : public GasCloud {
public:
    GameToxicgas1();

protected:
    void on_create() override;
    void on_timer(int i) override;
};

class GameToxicgas2 final : public GasCloud {
public:
    GameToxicgas2();
};

}  // namespace vimbo::game::run
