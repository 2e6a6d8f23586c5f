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

// The sprites whose pictures hold words: each has its English pictures under
// the name "en_<name>" (drawn by tools/art/build_all.py, which writes this
// list in pictures.cpp).
const std::vector<std::string_view>& english_pictures();
inline constexpr std::string_view kEnglishPicture = "en_";

// Draws the game's texts in English, and the sprites of english_pictures()
// with their English pictures.
class EnglishLooks final : public Looks {
public:
    std::string text(const std::string& font, const std::string& drawn) const override;
    const SpriteInfo& sprite(const SpriteInfo& s) const override;

private:
    mutable std::unordered_map<std::string, std::string> known_;  // drawn before
    // The English sprites given so far, by the name of the Spanish one (a
    // map's entries stay where they are as it grows).
    mutable std::unordered_map<std::string, SpriteInfo> sprites_;
};

}  // namespace vimbo::game
