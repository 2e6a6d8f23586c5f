// The synthesizer alone, for the page's workers (page/synth_worker.js).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/synth.hpp"

namespace {

std::vector<std::int16_t> g_samples;
std::string g_order;

}  // namespace

// The names in the order to render them: the effects, shortest first, then
// the songs in the order of the music screen, then the rest.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vimbo_synth_order() {
    using vimbo::audio::SoundSpec;
    std::vector<const SoundSpec*> effects, rest;
    for (const SoundSpec& s : vimbo::audio::catalog()) (s.music ? rest : effects).push_back(&s);
    std::stable_sort(effects.begin(), effects.end(), [](const SoundSpec* a, const SoundSpec* b) {
        return a->length_ms < b->length_ms;
    });
    std::vector<std::string> names;
    for (const SoundSpec* s : effects) names.push_back(s->name);
    for (const std::string& track : vimbo::audio::music_tracks()) names.push_back(track);
    std::stable_sort(rest.begin(), rest.end(), [](const SoundSpec* a, const SoundSpec* b) {
        return a->length_ms < b->length_ms;
    });
    for (const SoundSpec* s : rest) {
        if (std::find(names.begin(), names.end(), s->name) == names.end()) names.push_back(s->name);
    }
    g_order.clear();
    for (const std::string& n : names) g_order += n + "\n";
    return g_order.c_str();
}

// Renders one sound; its samples stay at vimbo_synth_samples() until the
// next call. Returns their number (0 for an unknown name).
extern "C" EMSCRIPTEN_KEEPALIVE int vimbo_synth_render(const char* name) {
    g_samples = vimbo::audio::render(name);
    return static_cast<int>(g_samples.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const std::int16_t* vimbo_synth_samples() {
    return g_samples.data();
}
