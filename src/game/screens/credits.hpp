// The credits: a scrolling block of headings and names over a song of its
// own, and the button back to the menu once the scroll has ended.
#pragma once

#include "game/game.hpp"

namespace vimbo::game {

class Credits final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& c) override;
};

class BackCredits final : public Button {
protected:
    void on_release() override;
};

}  // namespace vimbo::game
