// The game's own fonts, as every canvas knows them: a name and a size in
// field pixels. The files come from the build ("fonts/<name>.ttf").
#pragma once

#include <string>

namespace vimbo {

// The game's own fonts and their sizes in field pixels.
struct FontEntry {
    const char* name;
    int size;
};
inline constexpr FontEntry kFonts[] = {
    {"fnt_score", 36},      {"fnt_tuto", 20},         {"fnt_drawname", 36},
    {"fnt_stats", 18},      {"fnt_version", 16},      {"fnt_credits_title", 72},
    {"fnt_credits_up", 28}, {"fnt_credits_down", 32}, {"fnt_digitnumber", 48},
    {"fnt_ui", 22},
};
inline constexpr const char* kFallbackFont = "fnt_ui";
inline const FontEntry* builtin_font(const std::string& name) {
    for (const auto& f : kFonts) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

}  // namespace vimbo
