// The two drill pieces every course has: a can to tap before it times out,
// and a cat to leave alone until it goes. A course gives each its patience
// and how long a failed piece stays on screen.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::tutorial {

struct DrillRule {
    int course = 1;
    int patience = 0;  // frames until the piece times out
    int removal = 0;   // frames a failed piece stays before it goes
};

// Tapped in time: a point, the hit effect and the next drill step. Timed
// out: the gate shuts, the can dims and the failure starts.
class DrillCan : public Actor {
protected:
    explicit DrillCan(DrillRule rule) : rule_(rule) {}
    void on_create() override;  // the look (frame) is the course's own
    void on_press() override;
    void on_timer(int i) override;

private:
    DrillRule rule_;
};

// Left alone: the next drill step. Tapped: it turns angry and the failure
// starts.
class DrillCat : public Actor {
protected:
    explicit DrillCat(DrillRule rule) : rule_(rule) {}
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;

private:
    DrillRule rule_;
};

}  // namespace vimbo::game::tutorial
