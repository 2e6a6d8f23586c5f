// The rule card each mini-game opens with: a picture and one line saying
// what to do, over the field until the first touch, which only dismisses
// it and starts the game. And the marker that carries a wish for another
// play across the restart of the screen.
#pragma once

#include <string>
#include <vector>

#include "game/minigames/shared.hpp"

namespace vimbo::game::mini {

// Its frame is the game's (0 basket, 1 letters, 2 western); its picture
// covers the field, so that a touch anywhere dismisses it.
class MiniRules final : public Actor {
public:
    // The rule line of a game.
    static const char* rule_of(Minigame m);
    // The sprite frames the card of a game draws: its panel and its picture.
    static std::vector<SpriteFrame> pictures_of(Minigame m);

protected:
    void on_create() override;
    void on_press() override;
    void on_draw(Canvas& c) override;

private:
    Minigame minigame() const;
    void draw_picture(Canvas& c, Minigame m) const;
};

// Left by "OTRA VEZ" for the director of the restarted screen: play at once.
class MiniReplay final : public Actor {};

}  // namespace vimbo::game::mini
