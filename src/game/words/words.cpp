/*
 * Finds the English for the Spanish texts the game draws and swaps sprites for their English
 * pictures. EnglishLooks::text() lets free-text fonts through unchanged, then tries the texts it
 * remembers, then find_english(), which looks up the whole text first and its shape with "#" for
 * numbers second. The table and the set of sprite names are built on first use and kept for the
 * rest of the run.
 */
#include "game/words/words.hpp"

#include <cctype>
#include <unordered_set>

namespace vimbo::game {
namespace {

constexpr std::size_t kMostRemembered = 512;  // drawn texts kept translated

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The text with each run of digits as "#", and the runs in order.
std::string as_template(const std::string& text, std::vector<std::string>& numbers) {
    // "CONSIGUE 250 PUNTOS" gives "CONSIGUE # PUNTOS" and the run "250". Runs are kept as text, so
    // leading zeros survive, and "1.5" counts as two runs with the shape "#.#".
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (!is_digit(text[i])) {
            out += text[i++];
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        numbers.push_back(text.substr(start, i - start));
        out += '#';
    }
    return out;
}

bool has_english_pictures(std::string_view sprite) {
    static const auto* names = [] {
        auto* set = new std::unordered_set<std::string_view>();
        for (const std::string_view n : english_pictures()) set->insert(n);
        return set;
    }();
    return names->contains(sprite);
}

const std::unordered_map<std::string_view, std::string_view>& table() {
    // The map holds views, so the strings behind all_words() must outlive it. Of two entries with
    // the same Spanish, emplace keeps the first.
    static const auto* by_spanish = [] {
        auto* m = new std::unordered_map<std::string_view, std::string_view>();
        for (const Words& w : all_words()) m->emplace(w.spanish, w.english);
        return m;
    }();
    return *by_spanish;
}

}  // namespace

Language language_named(std::string_view name) {
    // Case does not matter, and a third character must not be a letter: "EN" and "en_GB" are
    // English, "enx" is Spanish.
    const bool english = name.size() >= 2 &&
                         std::tolower(static_cast<unsigned char>(name[0])) == 'e' &&
                         std::tolower(static_cast<unsigned char>(name[1])) == 'n' &&
                         (name.size() == 2 || !std::isalpha(static_cast<unsigned char>(name[2])));
    return english ? Language::english : Language::spanish;
}

bool is_free_text_font(std::string_view font) {
    return font == "fnt_drawname" || font == "fnt_score" || font == "fnt_digitnumber" ||
           font == "fnt_credits_down";
}

bool find_english(const std::string& spanish, std::string& english) {
    const auto& t = table();
    // An exact entry wins over a "#" entry, so a text with fixed digits can have its own
    // translation.
    if (const auto it = t.find(spanish); it != t.end()) {
        english = it->second;
        return true;
    }
    std::vector<std::string> numbers;
    const std::string shape = as_template(spanish, numbers);
    if (numbers.empty()) return false;  // no number to stand for a "#" either
    const auto it = t.find(shape);
    if (it == t.end()) return false;
    english.clear();
    std::size_t next = 0;
    for (const char c : it->second) {
        // Numbers go in from left to right, in the order of the Spanish text; a "#" left over once
        // they run out stays as it is.
        if (c == '#' && next < numbers.size()) {
            english += numbers[next++];
        } else {
            english += c;
        }
    }
    return true;
}

std::string EnglishLooks::text(const std::string& font, const std::string& drawn) const {
    if (is_free_text_font(font)) return drawn;
    if (const auto it = known_.find(drawn); it != known_.end()) return it->second;
    std::string english;
    if (!find_english(drawn, english)) english = drawn;
    // Texts with changing numbers would grow the map without end, so it is emptied when full.
    // Texts without a translation are remembered too, which saves looking them up again.
    if (known_.size() >= kMostRemembered) known_.clear();
    known_.emplace(drawn, english);
    return english;
}

const SpriteInfo& EnglishLooks::sprite(const SpriteInfo& s) const {
    if (!has_english_pictures(s.name)) return s;
    // The copy is made on the first call for a name and differs from the original in its name
    // alone. Entries are never erased, so the returned reference lasts as long as this object.
    auto [it, fresh] = sprites_.try_emplace(s.name, s);
    if (fresh) it->second.name = std::string(kEnglishPicture) + s.name;
    return it->second;
}

}  // namespace vimbo::game
