// The tutorial's own sprite table: the course buttons, the banner sets, the
// success display, the failure picture and the two answer cans of the sums.
// The courses' cans and cats are the arcade's (run/sprites.cpp). The SVG
// files live in assets/sprites/ and are written by
// tools/art/tutorial/make_tutorial_sprites.py.
#include "game/registry.hpp"

namespace vimbo::game {

void add_tutorial_sprites(World& world) {
    SpritesFor tutorial(world, {"rm_tutorial"});
    // Course buttons, one frame per course: open, then passed.
    tutorial.add({"spr_tuto_buttons_1", 3, 360, 90, 180, 45});
    tutorial.add({"spr_tuto_buttons_2", 3, 360, 90, 180, 45});

    // Instruction banners, one set per course; frame 0 rests and is empty.
    tutorial.add({"spr_tuto_banners_1", 8, 440, 170, 220, 85});
    tutorial.add({"spr_tuto_banners_2", 8, 440, 170, 220, 85});
    tutorial.add({"spr_tuto_banners_3", 10, 440, 170, 220, 85});

    // The success display, the display of a course passed before, and the
    // failure picture.
    tutorial.add({"spr_tuto_success", 4, 400, 280, 200, 140});
    tutorial.add({"spr_tuto_done", 4, 400, 280, 200, 140});
    tutorial.add({"spr_tuto_gameover_banner", 1, 480, 800, 0, 0});

    // The in-course back button, the size of the menu's: back to the courses.
    tutorial.add({"spr_tuto_back", 1, 130, 70, 65, 35});

    // The sums' two answers, the size of the arcade's maths cans.
    tutorial.add({"spr_tuto_maths_right", 1, 100, 120, 50, 60});
    tutorial.add({"spr_tuto_maths_wrong", 1, 100, 120, 50, 60});
}

}  // namespace vimbo::game
