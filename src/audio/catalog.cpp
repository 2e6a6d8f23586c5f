// The list of every sound of the game and the entry points of the synthesizer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "audio/library.hpp"
#include "audio/synth.hpp"
#include "audio/synth_core.hpp"

namespace vimbo::audio {

namespace {

using Render = dsp::Buffer (*)(int samples);

struct Entry {
    const char* name;
    int length_ms;
    bool music;
    Render render;
    double trim_db = 0;  // off the common level of its group
};

constexpr int kBitsPerSample = 16;
constexpr int kChannels = 1;

// The mix. Every effect is brought to one loudness, so that none drowns the
// others, and the music sits well below it, so that a hit is heard over the
// loudest passage of any song.
constexpr double kEffectLoudnessDb = -12.0;
constexpr double kMusicLoudnessDb = -21.0;
constexpr double kPeakCeiling = 0.95;              // a level never pushes a peak past this
constexpr int kLoudnessWindow = kSampleRate / 20;  // 50 ms

double loudness_db(const std::vector<float>& b) {
    // The loudness of what is heard: the power of the loudest 30 % of the
    // sound's 50 ms windows, so that tails and silences do not lower it.
    std::vector<double> power;
    for (std::size_t i = 0; i + kLoudnessWindow <= b.size(); i += kLoudnessWindow) {
        double sum = 0;
        for (std::size_t k = i; k < i + kLoudnessWindow; ++k)
            sum += static_cast<double>(b[k]) * b[k];
        power.push_back(sum / kLoudnessWindow);
    }
    if (power.empty()) return -120.0;
    std::sort(power.begin(), power.end(), std::greater<>());
    const std::size_t top = std::max<std::size_t>(1, power.size() * 3 / 10);
    double mean = 0;
    for (std::size_t i = 0; i < top; ++i) mean += power[i];
    mean /= static_cast<double>(top);
    return mean > 0 ? 10.0 * std::log10(mean) : -120.0;
}

void level(dsp::Buffer& b, bool music, double trim_db) {
    const double now = loudness_db(b);
    if (now <= -100.0) return;
    const double target = (music ? kMusicLoudnessDb : kEffectLoudnessDb) + trim_db;
    double gain = std::pow(10.0, (target - now) / 20.0);
    float peak = 0;
    for (float v : b) peak = std::max(peak, std::fabs(v));
    if (peak > 0) gain = std::min(gain, kPeakCeiling / peak);
    for (float& v : b) v = static_cast<float>(v * gain);
}

const std::vector<Entry>& entries() {
    using namespace songs;
    static const std::vector<Entry> kEntries = {
        // effects
        {"snd_hit", 300, false, fx::hit},
        {"snd_hit_minus", 300, false, fx::hit_minus},
        {"snd_cat_angry", 700, false, fx::cat_angry},
        {"snd_gameover", 2000, false, fx::gameover},
        {"snd_gameover_zero", 1500, false, fx::gameover_zero},
        {"snd_newrecord", 2500, false, fx::newrecord},
        {"snd_gas", 1000, false, fx::gas},
        {"snd_razor", 800, false, fx::razor},
        {"snd_basket_swish", 500, false, fx::basket_swish},
        {"snd_basket_boo", 1500, false, fx::basket_boo},
        // the buzzer sounds together with the result's jingle: it stays under it
        {"snd_basket_horn", 1200, false, fx::basket_horn, -3.5},
        // the droppings
        {"snd_shit_1", 500, false, fx::shit_1},
        {"snd_shit_2", 600, false, fx::shit_2},
        {"snd_shit_3", 500, false, fx::shit_3},
        {"snd_shit_4", 700, false, fx::shit_4},
        {"snd_shit_5", 650, false, fx::shit_5},
        {"snd_shit_6", 750, false, fx::shit_6},
        // jingles of the title
        {"snd_intro1_happyalley", 2200, false, fx::intro1},
        {"snd_intro2_happyalley", 1200, false, fx::intro2},
        // mini-game loops
        {"snd_mini_basket", meter_ms(kMiniBasket), true, mini_basket},
        {"snd_mini_abc", meter_ms(kMiniAbc), true, mini_abc},
        {"snd_mini_western", meter_ms(kMiniWestern), true, mini_western},
        // background tracks, in the order of the music screen's slots
        {"snd_music_happyalley", meter_ms(kHappyAlley), true, happyalley},
        {"snd_music_chase", meter_ms(kChase), true, chase},
        {"snd_music_bossa", meter_ms(kBossa), true, bossa},
        {"snd_music_waltz", meter_ms(kWaltz), true, waltz},
        {"snd_music_nightmarket", meter_ms(kNightMarket), true, nightmarket},
        {"snd_music_rainy", meter_ms(kRainy), true, rainy},
        {"snd_music_tincan", meter_ms(kTinCan), true, tincan},
        {"snd_music_sunset", meter_ms(kSunset), true, sunset},
        // the credits song, played once
        {"snd_song_discochino", meter_ms(kDiscoChino), true, discochino},
    };
    return kEntries;
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xFFu));
}

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_tag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(tag[k]));
}

}  // namespace

const std::vector<SoundSpec>& catalog() {
    static const std::vector<SoundSpec> kCatalog = [] {
        std::vector<SoundSpec> out;
        for (const Entry& e : entries()) out.push_back({e.name, e.length_ms, e.music});
        return out;
    }();
    return kCatalog;
}

const SoundSpec* find(std::string_view name) {
    for (const SoundSpec& s : catalog()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const std::vector<std::string>& music_tracks() {
    static const std::vector<std::string> kTracks = {
        "snd_music_happyalley",  "snd_music_chase", "snd_music_bossa",  "snd_music_waltz",
        "snd_music_nightmarket", "snd_music_rainy", "snd_music_tincan", "snd_music_sunset",
    };
    return kTracks;
}

std::vector<std::int16_t> render(std::string_view name) {
    for (const Entry& e : entries()) {
        if (name != e.name) continue;
        const int n = dsp::samples_for_ms(e.length_ms);
        dsp::Buffer b = e.render(n);
        b.resize(static_cast<std::size_t>(n), 0.0f);  // exactly the promised length
        level(b, e.music, e.trim_db);
        return dsp::to_pcm(b);
    }
    std::fprintf(stderr, "audio: no sound named \"%.*s\"\n", static_cast<int>(name.size()),
                 name.data());
    return {};
}

std::vector<std::uint8_t> wav_bytes(const std::vector<std::int16_t>& samples) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    const std::uint32_t byte_rate = kSampleRate * kChannels * kBitsPerSample / 8;
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);  // size of the PCM format block
    put_u16(out, 1);   // PCM
    put_u16(out, kChannels);
    put_u32(out, kSampleRate);
    put_u32(out, byte_rate);
    put_u16(out, kChannels * kBitsPerSample / 8);
    put_u16(out, kBitsPerSample);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    for (std::int16_t s : samples) put_u16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace vimbo::audio
