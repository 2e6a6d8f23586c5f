// The tutorial's frame: the director with its drill steps, the course menu's
// buttons, the score line, the instruction banner, the success display, the
// failure sequence, the hit effects and popup, and the in-course back button.
#pragma once

#include <string_view>

#include "core/random.hpp"
#include "game/game.hpp"

namespace vimbo::game::tutorial {

// What a drill step of a course creates and where.
struct DrillSpawn {
    std::string_view kind;
    double x = 0, y = 0;
};
// The last `azar` of each course's drill table (the draw runs from 0).
int last_drill_draw(int course);
// The drill table of `course` for the draw `azar`; positions that the table
// gives as ranges are drawn from `random` here.
DrillSpawn drill_spawn(int course, int azar, Random& random);
// True while a piece of a drill challenge of `course` is still in play.
bool challenge_in_play(const World& world, int course);

class TutoMaster final : public Actor {
public:
    double azar = 0;  // the last drill draw

protected:
    void on_create() override;
    void on_timer(int i) override;

private:
    void drill_step(int course);
    void start_course(int course);
};

// A course button: its course follows from its height.
class TutoButtons final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_release() override;

private:
    int course() const;  // 0 outside the three bands
};

class TutoScoreDraw final : public Actor {
protected:
    void on_create() override;
    void on_draw(Canvas& c) override;
};

class TutoBanners final : public Actor {
protected:
    void on_create() override;
};

// The success display, and the display of a course passed before (its own
// picture, nothing saved): each leads back to the course menu.
class TutoSuccess final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;

private:
    void close();
};

class TutoGameover final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class TutoGameoverBanner final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
};

// The hit effect; the pointed one also shows the one-point popup.
class TutoHitNopoint : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class TutoHit final : public TutoHitNopoint {
protected:
    void on_create() override;
};

class TutoPoints final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_frame() override;
};

// The in-course back button: its own picture says it leads to the courses.
class TutoBack final : public Actor {
protected:
    void on_create() override;
    void on_release() override;
};

// Leaving a failure or a success: their jingles stop and the music goes on.
void back_to_the_music(World& world, GlobalState& g);

}  // namespace vimbo::game::tutorial
