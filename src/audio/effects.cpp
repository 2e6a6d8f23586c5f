// The game's sound effects and jingles.
#include <algorithm>
#include <array>
#include <cmath>

#include "audio/instruments.hpp"
#include "audio/library.hpp"
#include "audio/sequencer.hpp"

namespace vimbo::audio::fx {

using dsp::Buffer;
using dsp::kRate;
using dsp::kTau;

namespace {

// Peak level of each kind of effect (the tap is the loudest, it is the game's heartbeat).
constexpr float kHitPeak = 0.9f;
// Gains inside the render functions only balance the layers of a sound against each other; these
// peaks, applied by finish, set how loud the whole sound ends up.
constexpr float kEffectPeak = 0.8f;
constexpr float kJinglePeak = 0.85f;
constexpr float kHornPeak = 0.3f;  // under the jingles that sound with it
// At the rate where 441 samples last 10 ms, 32 samples last about 0.7 ms, so the fade-in hardly
// dulls a struck attack.
constexpr int kFadeIn = 32;
constexpr int kFadeOut = 441;  // 10 ms

// One ringing partial: ratio multiplies the body's base pitch, decay is the time in seconds it
// takes to fall to about 37 percent, and amp is its level relative to the other modes.
struct Mode {
    double ratio;
    double decay;
    double amp;
};

// Given a sample index this is the time of that sample; given a clip's n it is the clip's length,
// so t stays below dur inside the render loops.
double seconds(int i) {
    return static_cast<double>(i) / kRate;
}

// A struck hollow body: inharmonic ringing modes, a stick click and a low thump.
Buffer struck(int n, double f0, const std::array<Mode, 5>& modes, double drop, double drop_time,
              double thump_hz, double click, double lowpass, std::uint32_t seed) {
    Buffer b(static_cast<std::size_t>(n));
    dsp::Noise noise(seed);
    dsp::Biquad hp, lp;
    hp.highpass(2500.0, 0.7);
    lp.lowpass(lowpass, 0.7);
    // Each mode keeps a running phase in cycles, because the bend changes its frequency from
    // sample to sample. Multiplying a moving frequency by t instead would give a wrong pitch while
    // it moves.
    std::array<double, 5> phase{};
    double thump_phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = seconds(i);
        // The pitch factor moves in a straight line from 1 to 1 + drop, then stays there, so
        // drop_time must not be zero. With drop -0.3 and drop_time 0.28 it is 0.85 at 0.14 s and
        // 0.7 from 0.28 s on, which takes 430 Hz down to 301 Hz.
        const double bend = 1.0 + drop * (t / drop_time < 1.0 ? t / drop_time : 1.0);
        double s = 0.0;
        for (std::size_t k = 0; k < modes.size(); ++k) {
            phase[k] += f0 * modes[k].ratio * bend / kRate;
            s += modes[k].amp * std::sin(kTau * phase[k]) * std::exp(-t / modes[k].decay);
        }
        // The thump starts at 1.6 times thump_hz and settles with a 10 ms time constant: 310 Hz
        // begins at 496 Hz and is near 332 Hz after 10 ms.
        thump_phase += thump_hz * (1.0 + 0.6 * std::exp(-t / 0.01)) / kRate;
        s += 0.6 * std::sin(kTau * thump_phase) * std::exp(-t / 0.035);
        // With a 2.5 ms time constant the click is gone after about 10 ms, so it colours only the
        // attack.
        s += click * hp.process(noise.next()) * std::exp(-t / 0.0025);
        b[static_cast<std::size_t>(i)] = lp.process(static_cast<float>(s));
    }
    return b;
}

// The level is set before the edges are faded, so a loud first sample still counts when the peak
// is measured, and the fades can then only lower it. Callers move their buffer in, which spares a
// copy of the samples.
Buffer finish(Buffer b, float peak) {
    dsp::normalize(b, peak);
    dsp::fade_edges(b, kFadeIn, kFadeOut);
    return b;
}

// Seconds from a smooth 0..1 ramp, for sweeps.
double smooth(double x) {
    // The clamp lets callers pass times before or after a sweep: the result rests at 0 before it
    // and at 1 after it. The curve is flat at both ends, so joined sweeps meet without a kink;
    // 0.25 gives 0.156, and 0.5 gives 0.5.
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// There is no clamp here: an x outside 0..1 runs past a or b, so callers pass a smooth() result or
// a value already in range.
double lerp(double a, double b, double x) {
    return a + (b - a) * x;
}

// ---------------------------------------------------------------- droppings
// Pieces of the comic droppings sounds, each added into `b` from second `at`.

// Something soft landing in mud: a sine whose pitch falls fast.
void plop(Buffer& b, double at, double hi, double lo, double len, double gain) {
    // The start second must not be negative, since it becomes an unsigned index. The loop also
    // stops at the end of the buffer, so a piece that runs past a short clip is cut off instead of
    // writing beyond it. Samples are added, so pieces that overlap simply sum.
    const auto start = static_cast<std::size_t>(at * kRate);
    const auto count = static_cast<std::size_t>(len * kRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < count && start + i < b.size(); ++i) {
        const double t = seconds(static_cast<int>(i));
        // The fall scales with the length of the plop. From 520 to 120 Hz over 0.35 s the time
        // constant is 63 ms, so the pitch is about 267 Hz after 63 ms and close to 120 Hz well
        // before the end.
        const double hz = lo + (hi - lo) * std::exp(-t / (len * 0.18));
        phase += hz / kRate;
        // The 3 ms rise avoids a click at the start, and at the end the decay has reached about 4
        // percent, so stopping there leaves only a tiny step.
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / (len * 0.3));
        b[start + i] += static_cast<float>(gain * env * std::sin(kTau * phase));
    }
}

// A wet slap: a dull burst of noise over a low thump.
void splat(Buffer& b, double at, double len, double gain, std::uint32_t seed) {
    const auto start = static_cast<std::size_t>(at * kRate);
    const auto count = static_cast<std::size_t>(len * kRate);
    dsp::Noise noise(seed);
    dsp::Biquad lp;
    lp.lowpass(1400.0, 0.9);
    double phase = 0.0;
    for (std::size_t i = 0; i < count && start + i < b.size(); ++i) {
        const double t = seconds(static_cast<int>(i));
        // The thump drops from 145 Hz towards 85 Hz with a 20 ms time constant, whatever the
        // length of the splat.
        phase += (85.0 + 60.0 * std::exp(-t / 0.02)) / kRate;
        // This decay is a little quicker for its length than a plop's: it is down to about 2
        // percent when the piece stops.
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / (len * 0.25));
        const double s = lp.process(noise.next()) * 1.6 + 0.8 * std::sin(kTau * phase);
        b[start + i] += static_cast<float>(gain * env * s);
    }
}

// A raspberry: a fluttering, muffled buzz that sags in pitch.
void blurt(Buffer& b, double at, double len, double hz, double gain, std::uint32_t seed) {
    const auto start = static_cast<std::size_t>(at * kRate);
    const auto count = static_cast<std::size_t>(len * kRate);
    dsp::Osc buzz(seed);
    dsp::Biquad lp;
    lp.lowpass(900.0, 1.4);
    for (std::size_t i = 0; i < count && start + i < b.size(); ++i) {
        const double t = seconds(static_cast<int>(i));
        const double x = t / len;
        // The level swings between 0.1 and 1.0, 28 times a second; it never reaches zero, so the
        // buzz flutters without breaking into separate bursts.
        const double flutter = 0.55 + 0.45 * std::sin(kTau * 28.0 * t);
        // Since i stays below count, x stays below 1 and the base of the power stays positive; a
        // negative base would give NaN here.
        const double env = std::min(1.0, t / 0.01) * std::pow(1.0 - x, 0.8) * flutter;
        // The pitch sags in a straight line to three quarters of hz, so a 140 Hz blurt ends near
        // 105 Hz.
        const float src = buzz.next(dsp::Wave::Saw, hz * (1.0 - 0.25 * x));
        b[start + i] += static_cast<float>(gain * env * lp.process(src));
    }
}

}  // namespace

Buffer hit(int n) {
    // bright tin: a high ring with a slight upward settle, a crisp click
    constexpr std::array<Mode, 5> kModes = {{{1.0, 0.085, 1.0},
                                             {1.52, 0.075, 0.7},
                                             {2.31, 0.05, 0.55},
                                             {3.17, 0.03, 0.35},
                                             {4.46, 0.018, 0.25}}};
    return finish(struck(n, 760.0, kModes, -0.02, 0.03, 310.0, 0.8, 12000.0, 0xC0FFEEu), kHitPeak);
}

// Against hit, the base pitch falls from 760 to 430 Hz, the modes ring longer, the click is weaker
// and the closing lowpass sits at 2200 instead of 12000 Hz.
Buffer hit_minus(int n) {
    // a dented can: lower, darker and its pitch sags downwards
    constexpr std::array<Mode, 5> kModes = {{{1.0, 0.16, 1.0},
                                             {1.41, 0.1, 0.6},
                                             {2.13, 0.06, 0.35},
                                             {2.88, 0.04, 0.2},
                                             {3.7, 0.025, 0.1}}};
    return finish(struck(n, 430.0, kModes, -0.3, 0.28, 180.0, 0.3, 2200.0, 0xBADC0DEu), kHitPeak);
}

Buffer cat_angry(int n) {
    Buffer b(static_cast<std::size_t>(n));
    dsp::Noise noise(0xCA7u);
    dsp::Osc voice(5u);
    dsp::Biquad hiss_hp, f1, f2, f3;
    hiss_hp.highpass(3200.0, 0.8);
    const double dur = seconds(n);
    const double yowl_start = 0.12;
    for (int i = 0; i < n; ++i) {
        const double t = seconds(i);
        // the hiss: a burst of air that fades under the yowl
        const double hiss_env = std::min(1.0, t / 0.02) * (0.35 + 0.65 * std::exp(-t / 0.18)) *
                                std::max(0.0, 1.0 - t / dur);
        // The hiss drops quickly to about a third of its level and then thins out in a straight
        // line to the end, so it still lies under the yowl instead of stopping when the voice
        // enters.
        double s = 0.7 * hiss_env * hiss_hp.process(noise.next());
        // Getting here means t is at least yowl_start and below dur, so the division for y cannot
        // be by zero. A clip shorter than 0.12 s holds the hiss alone.
        if (t >= yowl_start) {
            const double y = (t - yowl_start) / (dur - yowl_start);  // 0..1 over the yowl
            // The filters are retuned every 16 samples, about 0.36 ms, because the sweeps move too
            // little in between to need new coefficients for each sample.
            if (i % 16 == 0) {
                // "mi-AU-ow": the mouth opens then closes while the pitch rises and falls
                const double open = std::sin(dsp::kPi * std::min(1.0, y * 1.3));
                f1.bandpass(lerp(450.0, 950.0, open), 5.0);
                f2.bandpass(lerp(1900.0, 1250.0, smooth(y * 1.5)), 6.0);
                f3.bandpass(2800.0, 7.0);
            }
            // Both halves meet at 720 Hz when y is 0.35, where smooth is flat on either side, so
            // the pitch turns over without a corner.
            const double contour = y < 0.35 ? lerp(390.0, 720.0, smooth(y / 0.35))
                                            : lerp(720.0, 330.0, smooth((y - 0.35) / 0.65));
            // The voice wavers by 3 percent, 7.5 times a second, with a little roughness on top.
            // That roughness comes from the same noise source as the hiss, so from the yowl on
            // each sample takes two draws.
            const double wobble = 1.0 + 0.03 * std::sin(kTau * 7.5 * t) + 0.01 * noise.next();
            const float src = voice.next(dsp::Wave::Saw, contour * wobble);
            const double env = std::min(1.0, (t - yowl_start) / 0.05) * std::pow(1.0 - y, 0.6);
            s += env * (1.2 * f1.process(src) + 0.9 * f2.process(src) + 0.4 * f3.process(src));
        }
        b[static_cast<std::size_t>(i)] = static_cast<float>(s);
    }
    return finish(std::move(b), kEffectPeak);
}

Buffer gameover_zero(int n) {
    // a muted trombone going "wah, wah, wah, waaah" downhill
    Buffer b(static_cast<std::size_t>(n));
    dsp::Osc o1(3u), o2(4u, 0.5);
    dsp::Biquad filter;
    struct Step {
        double start, len, midi;
    };
    // The notes step down a semitone at a time and start 0.32 s apart; the last is held longer, to
    // leave room for its sag.
    constexpr Step kSteps[4] = {{0.0, 0.3, 58}, {0.32, 0.3, 57}, {0.64, 0.3, 56}, {0.96, 0.5, 55}};
    for (int i = 0; i < n; ++i) {
        const double t = seconds(i);
        double s = 0.0;
        for (int k = 0; k < 4; ++k) {
            const Step& st = kSteps[k];
            const double u = t - st.start;
            // Each note sounds 0.03 s past its length for its release. The first therefore lasts
            // until 0.33 s while the second enters at 0.32 s, so the tails overlap the next attack
            // by 10 ms and leave no gap.
            if (u < 0.0 || u > st.len + 0.03) continue;
            const bool last = k == 3;
            double midi = st.midi;
            if (last) {
                midi += 0.35 * std::sin(kTau * 5.0 * u) * std::min(1.0, u / 0.15);
                // smooth is 0 until u reaches 0.25 s, so the note first holds its pitch, then
                // slides two semitones, from 55 to 53, by 0.5 s. The bend is made in semitones,
                // before midi_hz turns the note into a frequency.
                midi -= 2.0 * smooth((u - 0.25) / 0.25);  // the final sag
            }
            const double hz = dsp::midi_hz(midi);
            // the mute opens and closes once per note: the "wah"
            const double wah = std::sin(dsp::kPi * std::min(1.0, u / st.len));
            if (i % 16 == 0) filter.lowpass(250.0 + 1700.0 * wah, 2.5);
            const double env = std::min(1.0, u / 0.02) * std::min(1.0, (st.len + 0.03 - u) / 0.03);
            // The second saw runs 0.3 percent sharp; at note 58, about 233 Hz, the two beat
            // slowly, around 0.7 times a second.
            s += env * (o1.next(dsp::Wave::Saw, hz) + 0.5 * o2.next(dsp::Wave::Saw, hz * 1.003));
        }
        b[static_cast<std::size_t>(i)] = filter.process(static_cast<float>(s));
    }
    return finish(std::move(b), kEffectPeak);
}

Buffer gas(int n) {
    Buffer b(static_cast<std::size_t>(n));
    dsp::Noise noise(0x6A5u);
    dsp::Biquad band;
    dsp::OnePole rumble;
    rumble.set_cutoff(180.0);
    const double dur = seconds(n);
    for (int i = 0; i < n; ++i) {
        const double t = seconds(i);
        const double x = t / dur;
        // Both branches give 2600 Hz at x = 0.3, so the sweep has no jump when it turns from
        // rising to falling.
        if (i % 16 == 0) {
            // the whoosh rises quickly and settles lower as the cloud spreads
            const double centre = x < 0.3 ? lerp(400.0, 2600.0, smooth(x / 0.3))
                                          : lerp(2600.0, 700.0, smooth((x - 0.3) / 0.7));
            band.bandpass(centre, 1.3);
        }
        const float w = noise.next();
        const double env = smooth(t / 0.12) * std::pow(1.0 - x, 1.3);
        // The same noise sample feeds both filters, so the whoosh and the rumble beneath it swell
        // as one sound under a single envelope.
        const double s = band.process(w) * 1.4 + rumble.lowpass(w) * 2.0;
        b[static_cast<std::size_t>(i)] = static_cast<float>(s * env);
    }
    return finish(std::move(b), kEffectPeak);
}

Buffer razor(int n) {
    Buffer b(static_cast<std::size_t>(n));
    dsp::Noise noise(0x5A7u);
    dsp::Osc motor(1u), motor2(2u);
    dsp::Biquad body, blades;
    body.bandpass(1800.0, 0.9);
    blades.highpass(4500.0, 0.7);
    const double dur = seconds(n);
    double ph = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = seconds(i);
        // the motor spins up, hums, and the blades rasp in time with it
        const double hz =
            lerp(130.0, 182.0, smooth(t / 0.12)) * (1.0 + 0.01 * std::sin(kTau * 9 * t));
        // The rasp uses its own phase built up from the motor's hz, so it opens once per motor
        // cycle and follows the spin-up and the wobble.
        ph += hz / kRate;
        const double rasp = 0.5 + 0.5 * std::sin(kTau * ph);
        const float tone =
            motor.next(dsp::Wave::Square, hz, 0.3) + 0.6f * motor2.next(dsp::Wave::Saw, hz * 2.0);
        const double s =
            0.5 * tone + body.process(tone) * 1.5 + blades.process(noise.next()) * rasp * 0.6;
        // The last 80 ms fade in a straight line to the end of the clip, so a longer n lengthens
        // the hum and not the run-down.
        const double env = std::min(1.0, t / 0.03) * std::min(1.0, (dur - t) / 0.08);
        // tanh rounds off the peaks for a harsher buzz: 1 becomes about 0.91 and 2 about 0.995.
        // The envelope is applied after it, because inside it the fades would be flattened along
        // with the peaks.
        b[static_cast<std::size_t>(i)] = static_cast<float>(std::tanh(s * 1.5) * env);
    }
    return finish(std::move(b), 0.7f);
}

Buffer basket_swish(int n) {
    Buffer b(static_cast<std::size_t>(n));
    dsp::Noise noise(0x5415u);
    dsp::Biquad high, low;
    const double dur = seconds(n);
    for (int i = 0; i < n; ++i) {
        const double t = seconds(i);
        const double x = t / dur;
        if (i % 16 == 0) {
            // The upper sweep reaches 2600 Hz two thirds of the way through and stays there, while
            // the lower one keeps falling to the end.
            high.bandpass(lerp(7000.0, 2600.0, smooth(x * 1.5)), 1.6);
            low.bandpass(lerp(1600.0, 900.0, x), 2.0);
        }
        const float w = noise.next();
        const double env = smooth(t / 0.025) * std::exp(-t / 0.12);
        // The net is a second, lower burst 30 ms after the air. smooth keeps it at zero until
        // then, and the max keeps the exponential from rising above 1 before its start.
        const double net = smooth((t - 0.03) / 0.03) * std::exp(-std::max(0.0, t - 0.03) / 0.08);
        b[static_cast<std::size_t>(i)] =
            static_cast<float>(high.process(w) * env + 0.6 * low.process(w) * net);
    }
    return finish(std::move(b), kEffectPeak);
}

Buffer basket_boo(int n) {
    Buffer b(static_cast<std::size_t>(n));
    dsp::Noise rnd(0xB00u);
    constexpr int kVoices = 14;
    // One voice of the crowd, with its own oscillator, so pitch, entry, vibrato and level can
    // differ from voice to voice.
    struct Person {
        dsp::Osc osc;
        double hz, start, vib_hz, vib_phase, level;
    };
    std::vector<Person> crowd;
    for (int v = 0; v < kVoices; ++v) {
        Person p{dsp::Osc(static_cast<std::uint32_t>(v + 9)), 0, 0, 0, 0, 0};
        // Pitches spread over 95 to 205 Hz and entries over the first 0.15 s. These draws share
        // rnd with the murmur below, so adding or reordering one changes the later values too.
        p.hz = 95.0 + 110.0 * rnd.uniform01();
        p.start = 0.15 * rnd.uniform01();
        p.vib_hz = 4.0 + 3.0 * rnd.uniform01();
        p.vib_phase = rnd.uniform01();
        p.level = 0.6 + 0.4 * rnd.uniform01();
        crowd.push_back(p);
    }
    dsp::Biquad f1, f2, murmur;
    f1.bandpass(360.0, 3.0);  // "ooo"
    f2.bandpass(780.0, 4.0);
    murmur.bandpass(500.0, 1.0);
    const double dur = seconds(n);
    for (int i = 0; i < n; ++i) {
        const double t = seconds(i);
        // The whole crowd sinks by 2.5 semitones across the clip, whatever its length: a 200 Hz
        // voice ends near 173 Hz.
        const double fall = std::pow(2.0, -2.5 * (t / dur) / 12.0);
        double src = 0.0;
        // The reference matters: each oscillator must keep its phase from one sample to the next,
        // and a copy would lose it.
        for (Person& p : crowd) {
            if (t < p.start) continue;
            const double vib = 1.0 + 0.015 * std::sin(kTau * (p.vib_hz * t + p.vib_phase));
            const double swell = smooth((t - p.start) / 0.25);
            src += p.level * swell * p.osc.next(dsp::Wave::Saw, p.hz * fall * vib);
        }
        // Dividing by the number of voices keeps the sum in the range of a single voice, so the
        // filter mix below holds its balance if kVoices changes.
        const auto x = static_cast<float>(src / kVoices);
        const double env = std::min(1.0, (dur - t) / 0.45);
        const double s =
            1.5 * f1.process(x) + 0.8 * f2.process(x) + 0.15 * murmur.process(rnd.next());
        b[static_cast<std::size_t>(i)] = static_cast<float>(s * env);
    }
    return finish(std::move(b), kEffectPeak);
}

Buffer basket_horn(int n) {
    // The arena's end-of-time horn: two reeds a rough interval apart, soft
    // and round enough to sit under the result's jingle that sounds with it.
    Buffer b(static_cast<std::size_t>(n));
    dsp::Osc a(1u), c(2u, 0.3), sub(3u);
    dsp::Biquad tone;
    tone.lowpass(1500.0, 0.8);
    const double dur = seconds(n);
    for (int i = 0; i < n; ++i) {
        const double t = seconds(i);
        // 277 over 220 is about 1.26, close to a major third, and the triangle adds the octave
        // below. The pitches stay fixed, so the filter is set only once, before the loop.
        const double s = a.next(dsp::Wave::Saw, 220.0) + 0.6 * c.next(dsp::Wave::Saw, 277.0) +
                         0.3 * sub.next(dsp::Wave::Triangle, 110.0);
        const double swell = std::min(1.0, t / 0.04);
        const double fade = std::min(1.0, (dur - t) / 0.25);
        // After its 40 ms swell the horn eases back towards 55 percent: the last factor is about
        // 0.72 at 0.4 s. The closing fade takes the final quarter second.
        const double env = swell * fade * (0.55 + 0.45 * std::exp(-t * 2.5));
        b[static_cast<std::size_t>(i)] =
            static_cast<float>(tone.process(static_cast<float>(s)) * env);
    }
    return finish(std::move(b), kHornPeak);
}

Buffer gameover(int n) {
    // C minor, a slow sigh down to the tonic
    Song s(5, 1, n, false);
    Instrument lead = instruments::square_lead(0.4);
    lead.vibrato_semis = 0.2;
    // Lead, chords and bass each add up to 4.6 beats and reach their last C together at beat 3.
    // The b4 falls on the G chord at 2.75, just before that close.
    s.melody(lead, 0, "g5:.5 f5:.5 eb5:.5 d5:.5 c5:.75 b4:.25 c5:1.6");
    s.pad(instruments::warm_pad(), 0, parse_chords("Cm:1 Fm:1 Ab:.75 G:.25 Cm:1.6"), 58, 1.6);
    s.melody(instruments::triangle_bass(), 0, "c2:1 f2:1 ab2:.75 g2:.25 c2:1.6", 0.8);
    return finish(s.finish(0.8f), kJinglePeak);
}

Buffer newrecord(int n) {
    // C major fanfare: a triplet call, a leap to the top and a ringing chord
    Song s(6, 1, n, false);
    const Instrument horn = instruments::brass();
    const double third = 1.0 / 3.0;
    // The three short notes are written so that they add up to exactly one beat, which puts the
    // long g5 on beat 1 and the top c6 on beat 3, where the chord, bass and crash enter.
    s.melody(horn, 0, "g4:0.3333 c5:0.3333 e5:0.3334 g5:1 e5:.5 g5:.5 c6:2.9", 1.2);
    s.melody(horn, 0, "e4:0.3333 g4:0.3333 c5:0.3334 e5:1 c5:.5 e5:.5 g5:2.9", 0.8);
    s.pad(horn, 3.0, parse_chords("C:2.9"), 60, 0.7);
    s.pad(instruments::strings(), 3.0, parse_chords("C:2.9"), 72, 1.5);
    // The low tom strikes at 0, 1/3 and 2/3 of a beat, under the three notes of the horn call.
    for (int k = 0; k < 3; ++k) s.hit(Drum::TomLow, k * third, 0.6);
    s.hit(Drum::TomLow, 1.0, 0.9);
    s.hit(Drum::TomHigh, 2.0, 0.6);
    s.hit(Drum::TomLow, 2.5, 0.7);
    s.hit(Drum::Kick, 3.0, 1.0);
    s.hit(Drum::Crash, 3.0, 0.45);
    s.melody(instruments::bell(), 3.0, "c6:.25 e6:.25 g6:.25 c7:1.5", 0.8);
    s.note(instruments::saw_bass(), 3.0, 2.6, 36, 1.0);
    return finish(s.finish(0.8f), kJinglePeak);
}

Buffer intro1(int n) {
    // the game's bright calling card in F major, five beats long
    Song s(5, 1, n, false);
    s.set_echo(0.5, 0.3);
    Instrument lead = instruments::square_lead(0.25);
    // The first six notes fill 2.5 beats, so the long f6 lands with the brass chord, kick, crash
    // and bass below. Changing a length here means moving those entries too.
    s.melody(lead, 0, "c5:.25 f5:.25 a5:.25 c6:.75 a5:.5 c6:.5 f6:2");
    s.melody(instruments::bell(), 0, "c6:.25 f6:.25 a6:.25 c7:.75 a6:.5 c7:.5 f7:2", 0.7);
    s.melody(instruments::marimba(), 0, "f4:.75 c5:.75 bb4:.5 c5:.5 f4:2", 0.8);
    s.pad(instruments::brass(), 2.5, parse_chords("F:2"), 66, 0.6);
    s.hit(Drum::Tin, 0.0, 0.8);
    s.hit(Drum::Tin, 0.5, 0.6);
    s.hit(Drum::Tin, 0.75, 0.7);
    s.hit(Drum::Snare, 1.75, 0.5);
    s.hit(Drum::Snare, 2.0, 0.7);
    s.hit(Drum::Kick, 2.5, 1.0);
    s.hit(Drum::Crash, 2.5, 0.4);
    s.note(instruments::saw_bass(), 2.5, 1.8, 41, 1.0);
    return finish(s.finish(0.8f), kJinglePeak);
}

Buffer intro2(int n) {
    // the answer: a quick turn that settles back home on F
    Song s(3, 1, n, false);
    s.set_echo(0.5, 0.25);
    // The four quick notes fill one beat and f5 falls on beat 1, where the chord, kick, open hat
    // and bass are placed. The bell plays the same line an octave higher.
    s.melody(instruments::square_lead(0.25), 0, "bb5:.25 a5:.25 g5:.25 e5:.25 f5:1.5");
    s.melody(instruments::bell(), 0, "bb6:.25 a6:.25 g6:.25 e6:.25 f6:1.5", 0.6);
    s.pad(instruments::brass(), 1.0, parse_chords("F:1.5"), 64, 0.6);
    s.hit(Drum::Tin, 0.0, 0.6);
    s.hit(Drum::Tin, 0.5, 0.6);
    s.hit(Drum::Kick, 1.0, 0.9);
    s.hit(Drum::HatOpen, 1.0, 0.5);
    s.note(instruments::saw_bass(), 1.0, 1.5, 41, 0.9);
    return finish(s.finish(0.8f), kJinglePeak);
}

// The six droppings sounds: plops, splats and a raspberry, all short and silly.
Buffer shit_1(int n) {
    // one fat plop
    Buffer b(static_cast<std::size_t>(n));
    // Plop and splat start together, so the short splat serves as the wet attack of the longer
    // plop.
    plop(b, 0.0, 520.0, 120.0, 0.35, 1.0);
    splat(b, 0.0, 0.12, 0.35, 0x51u);
    return finish(std::move(b), kEffectPeak);
}

Buffer shit_2(int n) {
    // plop, plop: a small one and a bigger one
    Buffer b(static_cast<std::size_t>(n));
    plop(b, 0.0, 700.0, 220.0, 0.18, 0.7);
    // This one starts 20 ms before the first has ended, so the two run into each other; it is
    // lower, longer and louder.
    plop(b, 0.16, 480.0, 110.0, 0.3, 1.0);
    return finish(std::move(b), kEffectPeak);
}

Buffer shit_3(int n) {
    // a wet splat that squelches
    Buffer b(static_cast<std::size_t>(n));
    splat(b, 0.0, 0.3, 1.0, 0x53u);
    // The plop lies wholly inside the splat, from 0.05 to 0.3 s, as a falling tone under the
    // noise.
    plop(b, 0.05, 300.0, 90.0, 0.25, 0.6);
    return finish(std::move(b), kEffectPeak);
}

Buffer shit_4(int n) {
    // a raspberry with a plop at its end
    Buffer b(static_cast<std::size_t>(n));
    blurt(b, 0.0, 0.32, 140.0, 1.0, 0x54u);
    // It begins at 0.3 s, just before the blurt runs out at 0.32 s, so no silence falls between
    // them.
    plop(b, 0.3, 460.0, 120.0, 0.25, 0.8);
    return finish(std::move(b), kEffectPeak);
}

Buffer shit_5(int n) {
    // three plops tumbling down
    Buffer b(static_cast<std::size_t>(n));
    plop(b, 0.0, 820.0, 300.0, 0.14, 0.6);
    plop(b, 0.11, 640.0, 200.0, 0.16, 0.75);
    // Each plop is lower, longer and louder than the one before. This last one runs until 0.52 s,
    // so a shorter clip would cut its tail.
    plop(b, 0.24, 470.0, 110.0, 0.28, 1.0);
    return finish(std::move(b), kEffectPeak);
}

Buffer shit_6(int n) {
    // a long low blurt and a heavy splat
    Buffer b(static_cast<std::size_t>(n));
    blurt(b, 0.0, 0.4, 95.0, 0.9, 0x56u);
    // The splat comes in for the last 40 ms of the blurt and carries on to 0.58 s.
    splat(b, 0.36, 0.22, 1.0, 0x57u);
    return finish(std::move(b), kEffectPeak);
}

}  // namespace vimbo::audio::fx
