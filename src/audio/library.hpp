// Every sound of the game as a render function of its exact length in samples.
#pragma once

#include <cmath>

#include "audio/synth_core.hpp"

namespace vimbo::audio {

// Tempo and shape of a song; its length follows from them.
struct Meter {
    double bpm;
    int beats_per_bar;
    int bars;
};

// Length in ms of a song of `m`; the song then fills exactly that many samples.
constexpr int meter_ms(Meter m) {
    const double ms = m.bars * m.beats_per_bar * 60000.0 / m.bpm;
    return static_cast<int>(ms + 0.5);  // NOLINT(bugprone-incorrect-roundings): ms > 0
}

namespace fx {
dsp::Buffer hit(int n);
dsp::Buffer hit_minus(int n);
dsp::Buffer cat_angry(int n);
dsp::Buffer gameover(int n);
dsp::Buffer gameover_zero(int n);
dsp::Buffer newrecord(int n);
dsp::Buffer gas(int n);
dsp::Buffer razor(int n);
dsp::Buffer basket_swish(int n);
dsp::Buffer basket_boo(int n);
dsp::Buffer basket_horn(int n);
dsp::Buffer shit_1(int n);
dsp::Buffer shit_2(int n);
dsp::Buffer shit_3(int n);
dsp::Buffer shit_4(int n);
dsp::Buffer shit_5(int n);
dsp::Buffer shit_6(int n);
dsp::Buffer intro1(int n);
dsp::Buffer intro2(int n);
}  // namespace fx

namespace songs {
inline constexpr Meter kHappyAlley{132, 4, 24};
inline constexpr Meter kChase{150, 4, 24};
inline constexpr Meter kBossa{100, 4, 16};
inline constexpr Meter kWaltz{132, 3, 32};
inline constexpr Meter kNightMarket{120, 4, 20};
inline constexpr Meter kRainy{90, 4, 16};
inline constexpr Meter kTinCan{108, 4, 16};
inline constexpr Meter kSunset{92, 4, 16};
inline constexpr Meter kMiniBasket{140, 4, 12};
inline constexpr Meter kMiniAbc{120, 4, 12};
inline constexpr Meter kMiniWestern{128, 4, 12};
// As long as the credits scroll: 43 bars at 119 beats a minute, 86.7 s.
inline constexpr Meter kDiscoChino{119, 4, 43};

dsp::Buffer happyalley(int n);
dsp::Buffer chase(int n);
dsp::Buffer bossa(int n);
dsp::Buffer waltz(int n);
dsp::Buffer nightmarket(int n);
dsp::Buffer rainy(int n);
dsp::Buffer tincan(int n);
dsp::Buffer sunset(int n);
dsp::Buffer mini_basket(int n);
dsp::Buffer mini_abc(int n);
dsp::Buffer mini_western(int n);
dsp::Buffer discochino(int n);
}  // namespace songs

}  // namespace vimbo::audio
