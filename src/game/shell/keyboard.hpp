// The player-name keyboard of the first launch: the dimmed screen with its
// hint, the name typed so far, the key field and the Enter key.
#pragma once

#include <string>

#include "game/game.hpp"

namespace vimbo::game {

inline constexpr std::size_t kNameMin = 5;
inline constexpr std::size_t kNameMax = 12;
// Whether the keyboard has a key for this character.
bool is_name_character(char c);

class TitleKbMaster final : public Actor {
protected:
    void on_create() override;
    void on_draw(Canvas& c) override;
};

class TitleKbShow final : public Actor {
protected:
    void on_create() override;
    void on_draw(Canvas& c) override;
};

class TitleKbFull final : public Actor {
public:
    double click = 0;  // the key lock: 1 for 5 frames after a key was hit

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_release() override;
    void on_draw(Canvas& c) override;
};

class TitleKbEnter final : public Button {
protected:
    void on_create() override;
    void on_frame() override;
    void on_release() override;
    void on_timer(int i) override;

private:
    bool name_fits() const;
    void show_when_long_enough();
};

}  // namespace vimbo::game
