// Every sound of the catalog, checked as the game and its players would notice faults.
#include "audio/synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace vimbo::audio {
namespace {

// Renders the catalog's sounds and measures length, loudness, clipping, loop joins and file bytes
// against fixed limits. The parameterized cases run once for each catalog name and judge a sound
// alone, while the Catalog cases compare sounds with each other or check lists of names. Many of
// them share one cache of rendered samples, and the repeatability and horn cases call render()
// again. The last cases read the WAV bytes back with small little-endian readers.
constexpr int kFullScale = 32767;
constexpr int kLongestClip = 8;     // consecutive samples at full scale we tolerate
constexpr double kQuietRms = 0.01;  // below this a sound counts as silent
constexpr int kLoopJump = 2500;     // largest step across the loop point
constexpr int kEndClick = 600;      // largest last sample of a one-shot sound
constexpr int kMinMusicMs = 30000;

// Songs meant to be played once rather than looped.
const std::set<std::string> kOneShotMusic = {"snd_song_discochino"};

// Rendered once per test process: several cases look at the same samples.
const std::vector<std::int16_t>& samples_of(const std::string& name) {
    // The returned reference stays good while more sounds are added, because a std::map does not
    // move its elements. Callers may therefore hold it across later calls.
    static std::map<std::string, std::vector<std::int16_t>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, render(name)).first;
    return it->second;
}

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    // The result is a share of full scale over the half-open range from..to: samples that all
    // stand at 16384 give about 0.5. An empty range gives 0 instead of dividing by zero.
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / kFullScale : 0.0;
}

std::vector<std::string> catalog_names() {
    std::vector<std::string> out;
    for (const SoundSpec& s : catalog()) out.push_back(s.name);
    return out;
}

class EverySound : public ::testing::TestWithParam<std::string> {
protected:
    const SoundSpec& sound() const {
        const SoundSpec* s = find(GetParam());
        EXPECT_NE(s, nullptr);
        return *s;
    }
    const std::vector<std::int16_t>& samples() const { return samples_of(GetParam()); }
};

TEST_P(EverySound, LastsExactlyItsLength) {
    // The product is taken in 64 bits because at 44100 samples a second a sound of 48696 ms would
    // already overflow 32. Dividing last rounds down once, at the end.
    const auto expected =
        static_cast<std::size_t>(static_cast<std::int64_t>(sound().length_ms) * kSampleRate / 1000);
    EXPECT_EQ(samples().size(), expected);
}

TEST_P(EverySound, IsAudibleThroughout) {
    const auto& s = samples();
    ASSERT_FALSE(s.empty());
    EXPECT_GT(rms(s, 0, s.size()), kQuietRms * 5);
    // An effect may fade or pause, so only songs go on to the check by seconds. That check takes
    // whole seconds: of a song of 30.5 s the last half second is not looked at.
    if (!sound().music) return;
    // a song never drops out: every second carries sound
    for (std::size_t from = 0; from + kSampleRate <= s.size(); from += kSampleRate) {
        EXPECT_GT(rms(s, from, from + kSampleRate), kQuietRms)
            << "silent second at " << from / kSampleRate << " s";
    }
}

TEST_P(EverySound, NeverClipsForLong) {
    int run = 0, longest = 0;
    for (std::int16_t x : samples()) {
        // Widening to int lets -32768 become 32768, which counts as full scale too. One lower
        // sample ends the run, so 7 in a row pass and 8 fail.
        run = std::abs(static_cast<int>(x)) >= kFullScale ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, kLongestClip);
}

TEST_P(EverySound, SoundsTheSameEveryTime) {
    // This compares a new rendering with the cached one sample for sample. Any randomness in a
    // sound must therefore start from the same state at each rendering.
    EXPECT_EQ(render(GetParam()), samples());
}

TEST_P(EverySound, JoinsOrEndsWithoutAClick) {
    const auto& s = samples();
    ASSERT_GT(s.size(), 1u);
    // A looped song needs its two ends to meet, not to be quiet: 3000 at the end and 1000 at the
    // start differ by 2000 and pass. Effects and songs played once begin and stop against silence,
    // so each end must itself be near zero.
    if (sound().music && kOneShotMusic.count(GetParam()) == 0) {
        EXPECT_LE(std::abs(s.back() - s.front()), kLoopJump) << "loop point clicks";
    } else {
        EXPECT_LE(std::abs(static_cast<int>(s.front())), kEndClick);
        EXPECT_LE(std::abs(static_cast<int>(s.back())), kEndClick);
    }
}

TEST_P(EverySound, MusicIsLongEnoughAndEffectsShort) {
    if (sound().music) {
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        // Songs of the mini games may be as short as 20 s.
        const bool mini = GetParam().rfind("snd_mini_", 0) == 0;
        EXPECT_GE(sound().length_ms, mini ? 20000 : kMinMusicMs);
    } else {
        EXPECT_LE(sound().length_ms, 3000);
    }
}

// Each sound's name becomes part of its test's name, so catalog names must be unique and made of
// letters, digits and underscores, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(Catalog, EverySound, ::testing::ValuesIn(catalog_names()),
                         [](const auto& case_info) { return case_info.param; });

TEST(Catalog, HoldsEveryGameSoundOnce) {
    const std::vector<std::string> required = {"snd_hit",
                                               "snd_hit_minus",
                                               "snd_cat_angry",
                                               "snd_gameover",
                                               "snd_gameover_zero",
                                               "snd_newrecord",
                                               "snd_gas",
                                               "snd_razor",
                                               "snd_basket_swish",
                                               "snd_basket_boo",
                                               "snd_basket_horn",
                                               "snd_mini_basket",
                                               "snd_mini_abc",
                                               "snd_mini_western",
                                               "snd_intro1_happyalley",
                                               "snd_intro2_happyalley",
                                               "snd_song_discochino"};
    std::set<std::string> names;
    for (const SoundSpec& s : catalog()) {
        EXPECT_TRUE(names.insert(s.name).second) << "twice: " << s.name;
        EXPECT_GT(s.length_ms, 0) << s.name;
    }
    for (const std::string& r : required) EXPECT_EQ(names.count(r), 1u) << r;
    for (const char* m :
         {"snd_mini_basket", "snd_mini_abc", "snd_mini_western", "snd_song_discochino"}) {
        ASSERT_NE(find(m), nullptr);
        EXPECT_TRUE(find(m)->music) << m;
    }
    EXPECT_FALSE(find("snd_hit")->music);
}

// The buzzer at the end of a basket game sounds together with the result's
// jingle: it must not drown it, nor be the loudest sound of the game.
TEST(Catalog, BasketHornIsNotTheLoudestSound) {
    auto loudness = [](const std::string& name) {
        const std::vector<std::int16_t> s = render(name);
        // This is the average over the whole sound, so a long quiet tail lowers it. heard_db below
        // looks at the loud parts only.
        return rms(s, 0, s.size());
    };
    const double horn = loudness("snd_basket_horn");
    double loudest_other = 0;
    std::string which;
    for (const SoundSpec& s : catalog()) {
        if (s.name == "snd_basket_horn") continue;
        const double l = loudness(s.name);
        if (l > loudest_other) {
            loudest_other = l;
            which = s.name;
        }
    }
    EXPECT_LT(horn, loudest_other) << "louder than " << which;
    EXPECT_LT(horn, loudness("snd_gameover"));
    EXPECT_LT(horn, loudness("snd_newrecord"));
}

// The loudness of what is heard: the power of the loudest 30 % of a sound's
// 50 ms windows, in dB below full scale.
double heard_db(const std::vector<std::int16_t>& s) {
    // A window is 2205 samples at 44100 a second, and an incomplete one at the end is left out.
    constexpr std::size_t kWindow = kSampleRate / 20;
    std::vector<double> power;
    for (std::size_t i = 0; i + kWindow <= s.size(); i += kWindow)
        power.push_back(rms(s, i, i + kWindow));
    // A sound shorter than one window has nothing to measure and counts as practically silent.
    if (power.empty()) return -120;
    std::sort(power.begin(), power.end(), std::greater<>());
    // Six windows give 6 * 3 / 10 = 1 and sixty give 18. Up to three windows would round down to
    // 0, so at least one is kept.
    const std::size_t top = std::max<std::size_t>(1, power.size() * 3 / 10);
    double sum = 0;
    // The list holds RMS values, so squaring makes them powers before they are averaged. An RMS of
    // 0.1 throughout gives 0.01, which is -20 dB.
    for (std::size_t i = 0; i < top; ++i) sum += power[i] * power[i];
    return 10 * std::log10(sum / static_cast<double>(top));
}

// Effects stand above the music, and no effect drowns another.
TEST(Catalog, EffectsSitAboveTheMusicAndLevelWithEachOther) {
    constexpr double kEffectSpreadDb = 4;  // every effect within this of the others
    constexpr double kMusicBelowDb = 5;    // the loudest song under the quietest effect
    // The extremes start at opposite ends so that the first effect between -120 and 0 dB sets
    // both. With effects from -14 to -11 dB the spread of 3 passes, and the loudest song may reach
    // -19 dB.
    double effects_low = 0, effects_high = -120, music_high = -120;
    std::string quietest, loudest, loudest_song;
    for (const SoundSpec& sound : catalog()) {
        const double db = heard_db(samples_of(sound.name));
        if (sound.music) {
            if (db > music_high) music_high = db, loudest_song = sound.name;
        } else {
            if (db < effects_low) effects_low = db, quietest = sound.name;
            if (db > effects_high) effects_high = db, loudest = sound.name;
        }
    }
    EXPECT_LE(effects_high - effects_low, kEffectSpreadDb) << loudest << " over " << quietest;
    EXPECT_LE(music_high, effects_low - kMusicBelowDb) << loudest_song << " against " << quietest;
}

TEST(Catalog, EightBackgroundTracksInSlotOrder) {
    const std::vector<std::string> slots = {
        "snd_music_happyalley",  "snd_music_chase", "snd_music_bossa",  "snd_music_waltz",
        "snd_music_nightmarket", "snd_music_rainy", "snd_music_tincan", "snd_music_sunset"};
    EXPECT_EQ(music_tracks(), slots);
    // The set keeps different lengths only, so of the eight tracks up to three may repeat a length
    // already used.
    std::set<int> lengths;
    for (const std::string& t : music_tracks()) {
        const SoundSpec* s = find(t);
        ASSERT_NE(s, nullptr) << t;
        EXPECT_TRUE(s->music);
        EXPECT_GE(s->length_ms, kMinMusicMs);
        lengths.insert(s->length_ms);
    }
    EXPECT_GE(lengths.size(), 5u) << "the tracks should not all share one tempo and form";
}

TEST(Catalog, UnknownNameGivesNothing) {
    EXPECT_EQ(find("snd_nope"), nullptr);
    EXPECT_TRUE(render("snd_nope").empty());
    EXPECT_TRUE(render("").empty());
    // Names are matched with their case, so capitals make an unknown name.
    EXPECT_TRUE(render("SND_HIT").empty());
}

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The bytes 44 AC 00 00 give 0xAC44 = 44100. The top byte is made unsigned first, since
    // shifting it as an int could run into the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

TEST(WavBytes, WritesAPcmMono16BitHeaderAndLittleEndianSamples) {
    // The values cover zero, both signs and both ends of the range. Five samples make 10 data
    // bytes, so the file has 54 bytes and its RIFF size field says 46.
    const std::vector<std::int16_t> s = {0, 1, -1, 32767, -32768};
    const auto b = wav_bytes(s);
    ASSERT_EQ(b.size(), 44u + 2 * s.size());
    EXPECT_EQ(tag(b, 0), "RIFF");
    EXPECT_EQ(u32(b, 4), b.size() - 8);
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(tag(b, 12), "fmt ");
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(u16(b, 20), 1u);  // PCM
    EXPECT_EQ(u16(b, 22), 1u);  // mono
    EXPECT_EQ(u32(b, 24), 44100u);
    EXPECT_EQ(u32(b, 28), 88200u);  // bytes per second
    EXPECT_EQ(u16(b, 32), 2u);      // bytes per frame
    EXPECT_EQ(u16(b, 34), 16u);
    EXPECT_EQ(tag(b, 36), "data");
    EXPECT_EQ(u32(b, 40), 2 * s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(static_cast<std::int16_t>(u16(b, 44 + 2 * i)), s[i]) << i;
    }
}

TEST(WavBytes, EmptySoundIsAValidEmptyFile) {
    const auto b = wav_bytes({});
    ASSERT_EQ(b.size(), 44u);
    // The RIFF size leaves out the tag and the size field itself: 44 - 8 = 36.
    EXPECT_EQ(u32(b, 4), 36u);
    EXPECT_EQ(u32(b, 40), 0u);
}

}  // namespace
}  // namespace vimbo::audio
