// The camouflaged can starts almost invisible against the wall or the
// pavement and slowly shows itself; it must be found in time. The
// camouflaged cat fades in the same way and must be left alone. Each turns
// into an outcome kind that shows the result for a moment before it counts.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

// A look that grows fully opaque after the decisive moment.
class CamoOutcome : public Actor {
protected:
    void on_frame() override;
};

class GameCamo final : public Actor {
public:
    static constexpr int kMissedLook = 1;

protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
    void on_press() override;
};

class GameCamoYes final : public CamoOutcome {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class GameCamoNo final : public CamoOutcome {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class GameCatCamo final : public Actor {
public:
    double click_on = 1;  // 1 while a press still fails the player

protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
    void on_press() override;
};

class GameCatCamoYes final : public CamoOutcome {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class GameCatCamoNo final : public CamoOutcome {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

}  // namespace vimbo::game::run
