// The game's words in the player's language. Every text the game draws is
// written in Spanish, the game's own language; this table gives each its
// English version. The language changes only what is drawn: the game keeps
// its Spanish texts for its rules, its trace and its saves.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/looks.hpp"

namespace vimbo::game {

enum class Language { spanish, english };

// "es" or "en" and their regional forms ("en_GB.UTF-8", "en-US"): the
// language they name, English for en*, Spanish for anything else.
Language language_named(std::string_view name);

// One text of the game: its Spanish original and its English version. A
// "#" stands for a number filled in as the game draws it ("CONSIGUE # PUNTOS").
struct Words {
    std::string_view spanish;
    std::string_view english;
};

// Every text of the game.
const std::vector<Words>& all_words();

// Fonts whose texts are the player's own or bare numbers, never the game's words.
bool is_free_text_font(std::string_view font);

// The English for a text the game draws, or nothing when the table lacks it.
// Numbers in the text stand for the table's "#".
bool find_english(const std::string& spanish, std::string& english);

// Draws the game's texts in English.
class EnglishLooks final : public Looks {
public:
    std::string text(const std::string& font, const std::string& drawn) const override;

private:
    mutable std::unordered_map<std::string, std::string> known_;  // drawn before
};

}  // namespace vimbo::game
