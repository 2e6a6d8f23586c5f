// Course 2: the disguises. A can dressed as a cat (the false cat) is tapped;
// a can that hides a cat, betrayed by its tail, by the cat inside it or by
// eyes peeking out, is left alone; a nesting can is opened by tapping the big
// can and then the two small cans it splits into. The drill mixes them with
// plain cans, cats and pairs side by side.
#pragma once

#include "game/game.hpp"
#include "game/tutorial/pieces.hpp"

namespace vimbo::game::tutorial {

// Looks drawn with a can colour: the can'n'cat's band over it, the tail's
// and the reveal's band under it, the eyes' can under them.
class CatncanLook : public Actor {
protected:
    void on_draw(Canvas& c) override;
};
class BandUnderLook : public Actor {
protected:
    void on_draw(Canvas& c) override;
};
class TailLook : public Actor {
public:
    double image_index_tail = 0;

protected:
    void on_draw(Canvas& c) override;
};
class EyesLook : public Actor {
protected:
    void on_draw(Canvas& c) override;
};

// ---------------------------------------------------------------- demonstration
class TutoFalsecat20 final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoTail20 final : public TailLook {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoCatncan20a final : public CatncanLook {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoEyes20a final : public EyesLook {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
    void on_animation_end() override;
};

class TutoCatncan20b final : public BandUnderLook {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_animation_end() override;

private:
    bool revealed_ = false;
};

class TutoEyes20b final : public EyesLook {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class TutoRussian20a final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

// The nesting cans, demonstration and drill alike: the big can splits into
// two small cans; every can opened counts in `russian`.
class NestingBig : public Actor {
public:
    explicit NestingBig(const char* split) : split_(split) {}

protected:
    void on_create() override;
    void on_press() override;

private:
    const char* split_;
};

class NestingSplit : public Actor {
public:
    explicit NestingSplit(const char* small) : small_(small) {}

protected:
    void on_create() override;
    void on_timer(int i) override;

private:
    const char* small_;
};

class NestingSmall : public Actor {
protected:
    void on_create() override;
    void on_press() override;
};

// ---------------------------------------------------------------- drill
// A can that must be tapped in 40 frames: the plain can, and the false cat
// with its own look.
class TappedCan2 : public DrillCan {
public:
    TappedCan2();

protected:
    void on_create() override;
};
class TutoCan2 final : public TappedCan2 {
protected:
    void on_create() override;
};
class TutoFalsecat2 final : public TappedCan2 {};

class TutoCat2 final : public DrillCat {
public:
    TutoCat2();
};

class TutoPairsMaster2 final : public Actor {
public:
    double azar_left = 0, azar_right = 0;

protected:
    void on_create() override;
};

class TutoCatncan2a final : public CatncanLook {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

class TutoCatncan2b final : public BandUnderLook {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_animation_end() override;

private:
    bool revealed_ = false;
};

class TutoEyes2a final : public EyesLook {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
    void on_animation_end() override;
};

class TutoEyes2b final : public EyesLook {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class TutoTail2 final : public TailLook {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;

private:
    bool pressed_ = false;
};

class TutoRussian2a final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

// A pair's half stands 120 pixels from the other: a picture wider than that
// is drawn narrower, so that the two press areas never overlap.
void fit_pair_half(Entity& half);

}  // namespace vimbo::game::tutorial
