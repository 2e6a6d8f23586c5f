// How the player wants the game shown, from the command line, the settings
// file's [game] section and the device:
//   language       --lang, else [game] language=es|en, else the device's
//                  (LC_ALL, then LC_MESSAGES, then LANG; English for en*)
//   reduced_motion [game] reduced_motion=1, or a device that asks for it
//   vibration      [game] vibration=0 turns the buzz off
#pragma once

#include <ostream>
#include <string>

#include "game/game.hpp"
#include "platform/cli.hpp"

namespace vimbo {

// The device's language from the locale variables ("" when none is set).
std::string locale_language();

// A missing file or section leaves the defaults; a value not of its form
// leaves its default, with one line on `err` naming the file and the key.
game::Presentation load_presentation(const std::string& settings_path, const Options& o,
                                     std::ostream& err);

}  // namespace vimbo
