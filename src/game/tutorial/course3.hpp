// Course 3: the seven elaborate challenges. A can hidden under a cat that
// must be dragged aside, a camouflaged can, three cans to be tapped to one
// colour, a sum with two answers, a smoke can tapped on its top, a droppings
// can and a countdown can that shows itself three times. The demonstration
// (course3_demo.cpp) walks through them with the banner; the drill
// (course3_drill.cpp) spawns them with shorter limits.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::tutorial {

// ---------------------------------------------------------------- shared looks and rules
// The cat over the can: dragged sideways by the pointer, held between 100
// and 380. `uncovered` says whether the can is clear of it.
class DraggedCat : public Actor {
public:
    double mouse_on = 0;

protected:
    void on_press() override;
    void on_release() override;
    // Follows the pointer and stops at the edges; true while dragged.
    bool follow_pointer();
    virtual bool takes_hold() const = 0;
};

// A colour can: frame 5 bare, 0..4 the colours. A tap paints it: the first a
// colour at random, the later ones the next colour.
class ColourCan : public Actor {
public:
    double color = 0;   // 1 once the three matched
    double change = 1;  // 0 once the three matched: no more taps

protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
    virtual bool accepts() const = 0;
};

// True when the three colour cans of kinds a, b, c show one colour.
bool colours_match(const World& world, const char* a, const char* b, const char* c);
// Ends a match: each can leaves 10 frames later and takes no more taps.
void colours_done(World& world, const char* a, const char* b, const char* c);

// The smoke can and its later forms: their own picture with the can's colour
// over it, while `draw_on` is 1.
class SmokeLook : public Actor {
public:
    double draw_on = 1;

protected:
    void on_draw(Canvas& c) override;
};

// The countdown can's badge: frame 1, 2, 3 for the counts 3, 2, 1 of the
// first countdown can of `owner`.
class CountBadge : public Actor {
public:
    explicit CountBadge(const char* owner) : owner_(owner) {}

protected:
    void on_create() override;
    void on_frame() override;

private:
    const char* owner_;
};

// A tapped droppings can: a droppings sound and two points, the droppings
// thrown in 5 frames (timer 0); once its splash has played it rests on its
// last picture for `rest` frames (timer 1). The course says what timers 0
// and 1 do.
class DroppingsCan : public Actor {
protected:
    explicit DroppingsCan(int rest) : rest_(rest) {}
    void on_create() override;
    void on_animation_end() override;

private:
    int rest_;
    bool rested_ = false;
};

// ---------------------------------------------------------------- demonstration
class TutoAway3a0 final : public DraggedCat {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
    bool takes_hold() const override;
};

class TutoAway3b0 final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoCamo3a0 final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoCamo3b0 final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

class TutoCamo3c0 final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

class TutoColours3a0 final : public Actor {
public:
    double colours_tuto_on = 0;

protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

class DemoColourCan final : public ColourCan {
protected:
    bool accepts() const override;
};

class TutoMaths3a0 final : public Actor {
public:
    double azar = 0;

protected:
    void on_create() override;
    void on_timer(int i) override;
};

// The demonstration's two answers: `right` earns a point, the other costs one.
class DemoAnswer final : public Actor {
public:
    explicit DemoAnswer(bool right) : right_(right) {}

protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;

private:
    bool right_;
};

class TutoSmoke3a0 final : public SmokeLook {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoSmoke3b0 final : public SmokeLook {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_animation_end() override;
};

class TutoSmoke3c0 final : public SmokeLook {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class TutoSmoke3d0 final : public Actor {
public:
    double fade = 0;

protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

class TutoShit3a0 final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoShit3b0 final : public DroppingsCan {
public:
    TutoShit3b0();

protected:
    void on_timer(int i) override;
};

class TutoShit3c0 final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

class TutoTimer3a0 final : public Actor {
public:
    double touch = 0, count = 3;

protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;

private:
    void show(double which, int next_timer);
    void hide();
};

// ---------------------------------------------------------------- drill
class TutoAway3a final : public DraggedCat {
protected:
    void on_create() override;
    void on_press() override;
    void on_frame() override;
    void on_timer(int i) override;
    bool takes_hold() const override;
};

class TutoAway3b final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoCamo3a final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoCamo3b final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

class TutoCamo3c final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

class TutoColours3a final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

class DrillColourCan final : public ColourCan {
protected:
    bool accepts() const override;
};

class TutoMaths3a final : public Actor {
public:
    double azar = 0;

protected:
    void on_create() override;
    void on_timer(int i) override;
};

class DrillAnswer final : public Actor {
public:
    explicit DrillAnswer(bool right) : right_(right) {}

protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;

private:
    bool right_;
};

class TutoSmoke3a final : public SmokeLook {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoSmoke3b final : public SmokeLook {
protected:
    void on_create() override;
    void on_animation_end() override;

private:
    bool done_ = false;
};

class TutoSmoke3c final : public SmokeLook {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class TutoShit3a final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoShit3b final : public DroppingsCan {
public:
    TutoShit3b();

protected:
    void on_timer(int i) override;
};

class TutoTimer3a final : public Actor {
public:
    double touch = 0, count = 3;

protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;

private:
    void show(double which);
    void hide();
};

}  // namespace vimbo::game::tutorial
