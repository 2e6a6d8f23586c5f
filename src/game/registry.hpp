// Where each subsystem registers its kinds, screens and scripts, one line
// per kind, and where the art tables register the sprites.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/world.hpp"

namespace vimbo::game {

// Registers sprites that only these screens draw (see SpriteInfo::screens).
class SpritesFor {
public:
    SpritesFor(World& world, std::vector<std::string> screens)
        : world_(world), screens_(std::move(screens)) {}
    void add(SpriteInfo s) {
        s.screens = screens_;
        world_.add_sprite(std::move(s));
    }

private:
    World& world_;
    std::vector<std::string> screens_;
};

void add_run_sprites(World& world);       // run/sprites.cpp
void add_ui_sprites(World& world);        // shell/sprites.cpp
void add_tutorial_sprites(World& world);  // tutorial/sprites.cpp
void add_minigame_sprites(World& world);  // minigames/sprites.cpp

void add_screen_ways(World& world);  // game.cpp: which screen leads to which

void register_saved_data(World& world);  // shell/saved_data.cpp: the three loaders
void register_run(World& world);         // run/kinds.cpp: rm_game and its kinds
void register_shell(World& world);       // shell/kinds.cpp: title, menu, overlays, music, clues
void register_scores(World& world);      // scores/kinds.cpp: rm_score, the scoreboard
void register_screens(World& world);     // screens/kinds.cpp: statistics, credits, bare screens
void register_tutorial(World& world);  // tutorial/kinds.cpp: rm_tutorial, the director, the courses
void register_minigames(World& world);  // minigames/kinds.cpp: rm_minigames and the three games

}  // namespace vimbo::game
