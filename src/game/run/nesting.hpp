// Nesting cans: a big can splits into two medium cans when tapped, and each
// medium can into two small pieces, any of which may be a small cat instead.
// The player must tap all seven pieces' cans in time and leave the cats
// alone; the whole nest is worth one point.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

inline constexpr int kNestPieces = 7;  // one big, two medium, four small

class GameRussianMaster final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_timer(int i) override;
};

// A can of the nest: tapped, it counts as finished and makes way for what
// comes out of it.
class NestCan : public Actor {
protected:
    virtual double scale() const = 0;
    virtual void open() = 0;  // what the tap leaves behind
    void on_create() override;
    void on_press() override;
};

class GameRussianBig final : public NestCan {
protected:
    double scale() const override { return 2; }
    void open() override;
};

class GameRussianMed final : public NestCan {
protected:
    double scale() const override { return 1; }
    void open() override;
};

class GameRussianSma final : public NestCan {
protected:
    double scale() const override { return 0.6; }
    void open() override;
};

class GameRussianCat final : public Actor {
public:
    double pichi = 0;

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;
};

// The splits between the layers: a splash, and 5 frames later the next layer.
class NestSplit : public Actor {
protected:
    virtual void land() = 0;
    void on_create() override;
    void on_timer(int i) override;
};

class GameRussianHit1 final : public NestSplit {
protected:
    void land() override;  // two medium cans
};

class GameRussianHit2 final : public NestSplit {
protected:
    void land() override;  // two small pieces
};

}  // namespace vimbo::game::run
