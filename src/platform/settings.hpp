// The scoreboard's settings, read from the settings file's [scoreboard]
// section. The keys are secrets: messages name the file and the key, never
// a value.
#pragma once

#include <iostream>
#include <string>

#include "game/game.hpp"

namespace vimbo {

// Reads the settings; any missing or malformed value leaves `enabled` false,
// with one line on `err` naming the file and the key.
game::ScoreboardSettings load_scoreboard_settings(const std::string& path,
                                                  std::ostream& err = std::cerr);

// $XDG_CONFIG_HOME/vimbo/settings.ini, else $HOME/.config/vimbo/settings.ini
// ("" when neither variable is set).
std::string default_settings_path();

// The forms of the values, one test each.
bool is_base_url(const std::string& v);
bool is_lower_hex(const std::string& v, std::size_t digits);

}  // namespace vimbo
