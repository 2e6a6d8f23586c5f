// The drum kit: one small function per drum, found through the kit table.
#include <cmath>
#include <cstdio>

#include "audio/sequencer.hpp"

namespace vimbo::audio {

using dsp::Buffer;
using dsp::kRate;
using dsp::kTau;
using dsp::seconds_to_samples;

namespace {

constexpr std::size_t kDrumAttack = 44;  // 1 ms

// What every drum is struck with: the hit's own noise and its velocity.
struct Strike {
    // Drawing a value advances the generator, which is why drums take the strike by non-const
    // reference.
    dsp::Noise noise;
    // A plain factor on every sample: halving it halves the amplitude and leaves the timbre alone.
    float v;
};

// The six square waves of a classic metallic hi-hat.
float metal(double t) {
    static constexpr double kFreqs[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    float s = 0.0f;
    for (double f : kFreqs) {
        // Phase in cycles; its fractional part decides the sign. The 205.3 wave runs at 328.48 Hz,
        // so at 2 ms the phase is 0.657 and the wave is at -1.
        const double ph = f * 1.6 * t;
        s += (ph - std::floor(ph)) < 0.5 ? 1.0f : -1.0f;
    }
    // Keeps the sum within -1 to 1; at time zero all six waves are at +1.
    return s / 6.0f;
}

// The length is also where the tail is cut, so it has to suit the drum's decay time.
Buffer drum_buffer(double seconds) {
    return Buffer(static_cast<std::size_t>(seconds_to_samples(seconds)));
}

double time_of(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// A sine whose pitch drops from 166 Hz towards 46 Hz, with a short noise click at the front. After
// 35 ms it is at about 90 Hz.
Buffer kick(Strike& k) {
    Buffer out = drum_buffer(0.45);
    double ph = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double hz = 46.0 + 120.0 * std::exp(-t / 0.035);
        // The phase is summed step by step because the pitch moves; multiplying the current pitch
        // by the time would bend the sweep.
        ph += hz / kRate;
        const double body = std::sin(kTau * ph) * std::exp(-t / 0.16);
        const double click = k.noise.next() * std::exp(-t / 0.0025) * 0.25;
        out[i] = static_cast<float>((body + click) * 0.9) * k.v;
    }
    return out;
}

// Two fixed tones give the body and high-passed noise the rattle. The noise has the longest decay,
// 85 ms against 45 and 30, so it is what remains at the end.
Buffer snare(Strike& k) {
    Buffer out = drum_buffer(0.28);
    // The filter carries state from sample to sample, so each hit gets its own and feeds it in
    // order.
    dsp::Biquad f;
    f.highpass(1400.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double tone = 0.45 * std::sin(kTau * 185.0 * t) * std::exp(-t / 0.045) +
                            0.25 * std::sin(kTau * 330.0 * t) * std::exp(-t / 0.03);
        const double hiss = f.process(k.noise.next()) * std::exp(-t / 0.085);
        out[i] = static_cast<float>((tone + 0.7 * hiss) * 0.8) * k.v;
    }
    return out;
}

// Open and closed differ only in length and decay. The closed one lasts five decay times, 90 ms
// over 18 ms, so it has faded to under 1 % when the buffer ends.
Buffer hat(Strike& k, bool open) {
    Buffer out = drum_buffer(open ? 0.45 : 0.09);
    dsp::Biquad f;
    f.highpass(7000.0, 0.8);
    const double decay = open ? 0.14 : 0.018;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const float s = f.process(0.6f * metal(t) + 0.5f * k.noise.next());
        out[i] = s * static_cast<float>(std::exp(-t / decay) * 0.32) * k.v;
    }
    return out;
}

// Filtered noise under an envelope of three quick bursts, like several hands not quite together,
// over a longer tail.
Buffer clap(Strike& k) {
    Buffer out = drum_buffer(0.3);
    dsp::Biquad f;
    f.bandpass(1300.0, 1.4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        double env = std::exp(-t / 0.11) * 0.6;
        for (double burst : {0.0, 0.011, 0.022}) {
            // A burst adds nothing before its start, where the exponential would exceed 1. At 11
            // ms the second one lifts the envelope from about 0.61 to 1.61.
            if (t >= burst) env += std::exp(-(t - burst) / 0.004);
        }
        out[i] = f.process(k.noise.next()) * static_cast<float>(env * 0.9) * k.v;
    }
    return out;
}

// A 1650 Hz tone and narrow-band noise share one 12 ms decay, which makes it a dry tick.
Buffer rim(Strike& k) {
    Buffer out = drum_buffer(0.07);
    dsp::Biquad f;
    f.bandpass(2200.0, 3.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double s = std::sin(kTau * 1650.0 * t) * 0.6 + f.process(k.noise.next());
        out[i] = static_cast<float>(s * std::exp(-t / 0.012) * 0.6) * k.v;
    }
    return out;
}

// Shaker and brush: filtered noise that swells in, then dies away.
Buffer swish(Strike& k, bool brush) {
    Buffer out = drum_buffer(brush ? 0.25 : 0.12);
    dsp::Biquad f;
    if (brush) {
        f.bandpass(3500.0, 0.8);
    } else {
        f.highpass(5500.0, 0.7);
    }
    const double attack = brush ? 0.03 : 0.012;
    const double decay = brush ? 0.08 : 0.035;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        // Both branches give 1 at the end of the attack, so the envelope has no jump. For the
        // shaker it is 0.5 at 6 ms, 1 at 12 ms and about 0.37 at 47 ms.
        const double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        out[i] = f.process(k.noise.next()) * static_cast<float>(env * 0.28) * k.v;
    }
    return out;
}

// The pitch starts 35 % above base_hz and settles onto it, from about 128 Hz down to 95 for the
// low tom. The phase is accumulated for the same reason as in the kick.
Buffer tom(Strike& k, double base_hz) {
    Buffer out = drum_buffer(0.4);
    double ph = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        ph += base_hz * (1.0 + 0.35 * std::exp(-t / 0.05)) / kRate;
        const double s = std::sin(kTau * ph) + 0.1 * k.noise.next() * std::exp(-t / 0.01);
        out[i] = static_cast<float>(s * std::exp(-t / 0.16) * 0.7) * k.v;
    }
    return out;
}

// Two square waves with unrelated pitches pass through a band-pass. The envelope, a 15 ms knock
// plus a 110 ms ring, is applied before the filter here.
Buffer cowbell(Strike& k) {
    Buffer out = drum_buffer(0.3);
    dsp::Biquad f;
    f.bandpass(820.0, 2.5);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double a = std::fmod(545.0 * t, 1.0) < 0.5 ? 1.0 : -1.0;
        const double b = std::fmod(815.0 * t, 1.0) < 0.5 ? 1.0 : -1.0;
        const double env = 0.6 * std::exp(-t / 0.015) + 0.4 * std::exp(-t / 0.11);
        out[i] = f.process(static_cast<float>((a + b) * env)) * 0.8f * k.v;
    }
    return out;
}

Buffer crash(Strike& k) {
    Buffer out = drum_buffer(1.6);
    dsp::Biquad f;
    f.highpass(4200.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        // Scaling the time raises all six waves of the metal by 1.37, which sets the crash apart
        // from the hats: the lowest goes from about 328 to 450 Hz.
        const float s = f.process(0.4f * metal(t * 1.37) + 0.7f * k.noise.next());
        out[i] = s * static_cast<float>(std::exp(-t / 0.45) * 0.4) * k.v;
    }
    return out;
}

// A small empty can struck with a stick: a few inharmonic ringing modes.
Buffer tin(Strike& k) {
    Buffer out = drum_buffer(0.3);
    // Each row is a frequency in Hz, a decay time in seconds and a level. The higher modes are
    // weaker and die sooner.
    static constexpr double kModes[4][3] = {
        {1180.0, 0.09, 0.5}, {1734.0, 0.06, 0.35}, {2466.0, 0.04, 0.3}, {3310.0, 0.025, 0.2}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        double s = k.noise.next() * std::exp(-t / 0.002) * 0.3;
        for (const auto& m : kModes) s += m[2] * std::sin(kTau * m[0] * t) * std::exp(-t / m[1]);
        out[i] = static_cast<float>(s * 0.55) * k.v;
    }
    return out;
}

// The renderer is a plain function pointer, so a lambda in the table can only convert to it while
// it captures nothing.
struct KitPiece {
    Drum drum;
    Buffer (*render)(Strike&);
};

constexpr KitPiece kKit[] = {
    {Drum::Kick, kick},
    {Drum::Snare, snare},
    {Drum::HatClosed, [](Strike& k) { return hat(k, false); }},
    {Drum::HatOpen, [](Strike& k) { return hat(k, true); }},
    {Drum::Clap, clap},
    {Drum::Rim, rim},
    {Drum::Shaker, [](Strike& k) { return swish(k, false); }},
    {Drum::Brush, [](Strike& k) { return swish(k, true); }},
    {Drum::TomLow, [](Strike& k) { return tom(k, 95.0); }},
    {Drum::TomHigh, [](Strike& k) { return tom(k, 160.0); }},
    {Drum::Cowbell, cowbell},
    {Drum::Crash, crash},
    {Drum::Tin, tin},
};

}  // namespace

// The same drum, velocity and seed give the same samples again. A drum absent from the table is
// reported on stderr and yields an empty buffer.
Buffer render_drum(Drum drum, double velocity, std::uint32_t seed) {
    // The multiplication wraps modulo 2^32, which is well defined for unsigned values. Since the
    // multiplier is odd, different seeds stay different, and neighbouring ones land far apart.
    Strike strike{dsp::Noise(seed * 2654435761u + 17u), static_cast<float>(velocity)};
    Buffer out;
    bool found = false;
    for (const KitPiece& piece : kKit) {
        if (piece.drum != drum) continue;
        out = piece.render(strike);
        found = true;
        break;
    }
    if (!found) std::fprintf(stderr, "audio: no drum %d in the kit\n", static_cast<int>(drum));
    // every hit rises from silence, so one on the loop point does not click
    for (std::size_t i = 0; i < out.size() && i < kDrumAttack; ++i) {
        // A linear ramp: sample 0 becomes silent, sample 22 is halved and sample 44 onwards is
        // untouched.
        out[i] *= static_cast<float>(i) / static_cast<float>(kDrumAttack);
    }
    return out;
}

}  // namespace vimbo::audio
