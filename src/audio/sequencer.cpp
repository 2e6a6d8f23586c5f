/*
 * Synthesizes music from short text patterns and mixes it into one mono buffer. render_note and
 * render_drum each build the sound of a single event, while Song turns melodies, chords and rhythm
 * strings into calls of note and hit, which add those sounds to a dry bus and, for notes with an
 * echo amount, to a wet bus. Positions in beats go through sample_of, so swing reaches notes and
 * drums alike, and seed_ advances with each event. finish folds loop tails, runs the echo from the
 * wet bus, sets the level and returns the result; it changes both buses in place, so it belongs
 * once, after all events are added.
 */
#include "audio/sequencer.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace vimbo::audio {

using dsp::Buffer;
using dsp::kRate;
using dsp::kTau;
using dsp::Wave;

namespace {

// Between updates the values simply hold, which saves the costly exp, sin and pow calls on 15 of
// 16 samples. Sample 0 is an update, so pitch and filter are set before the first sound.
constexpr int kBlock = 16;               // control rate: pitch and filter move every 16 samples
// Both buses are this much longer than the song. A loop folds the surplus onto its start in
// finish; a one-shot song is cut at its nominal length.
constexpr double kTailSeconds = 6.0;     // room for releases and echoes after the last bar
constexpr std::size_t kDrumAttack = 44;  // 1 ms

double seconds_to_samples(double s) {
    return s * kRate;
}

// --- note voices ---

Buffer render_subtractive(const Instrument& in, double midi, double gate, double vel,
                          std::uint32_t seed) {
    // The gate is the time the note is held and the release comes after it, so the buffer must
    // cover both or the fade-out would be cut short.
    const double total = gate + in.env.release;
    const int n = static_cast<int>(seconds_to_samples(total)) + 1;
    Buffer out(static_cast<std::size_t>(n));
    // Each source gets a different seed derived from the note's one seed, so the oscillators and
    // the noise do not start from the same number.
    dsp::Osc o1(seed), o2(seed * 7u + 3u, 0.37), osub(seed + 11u);
    dsp::Noise noise(seed * 31u + 5u);
    dsp::Biquad filter;
    double hz = 0, hz2 = 0, pw = in.pulse_width;
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        if (i % kBlock == 0) {
            double m = midi;
            // The slide starts slide_semis away from the note and decays towards it. With -12 the
            // note begins an octave low and is still about 4.4 semitones low after slide_time
            // seconds.
            if (in.slide_semis != 0.0) m += in.slide_semis * std::exp(-t / in.slide_time);
            if (in.vibrato_semis > 0.0 && t > in.vibrato_delay) {
                // Vibrato grows over 0.2 s once its delay has passed, so it does not set in
                // abruptly; 0.1 s after the delay it has half its depth.
                const double depth = std::min(1.0, (t - in.vibrato_delay) / 0.2);
                m += in.vibrato_semis * depth * std::sin(kTau * in.vibrato_hz * t);
            }
            hz = dsp::midi_hz(m);
            // detune2 is in semitones: 12 doubles the second oscillator's frequency, 0 leaves both
            // in unison. It follows slide and vibrato because it is derived from the moved pitch.
            hz2 = hz * std::pow(2.0, in.detune2 / 12.0);
            if (in.pwm_depth > 0.0) {
                pw = in.pulse_width + in.pwm_depth * std::sin(kTau * in.pwm_hz * t);
            }
            if (in.cutoff > 0.0) {
                // key_track decides how far the filter follows the note: 0 keeps the cutoff fixed,
                // 1 doubles it for each octave up. At 261.6 Hz the factor is 1, so cutoff is taken
                // as given there.
                double fc = in.cutoff * std::pow(hz / 261.6, in.key_track);
                // The envelope adds the full env_cutoff at the start and dies away, so a positive
                // value gives a bright attack that darkens.
                fc += in.env_cutoff * std::exp(-t / in.filter_decay);
                filter.lowpass(fc, in.q);
            }
        }
        float s = o1.next(in.wave, hz, pw);
        if (in.mix2 > 0.0) s += static_cast<float>(in.mix2) * o2.next(in.wave2, hz2, pw);
        // The sub oscillator is a sine at half the frequency, one octave below the note.
        if (in.sub > 0.0) s += static_cast<float>(in.sub) * osub.next(Wave::Sine, hz * 0.5);
        if (in.noise > 0.0) s += static_cast<float>(in.noise) * noise.next();
        // A cutoff of zero or less bypasses the filter; its coefficients are then never set, so
        // both tests must agree.
        if (in.cutoff > 0.0) s = filter.process(s);
        out[static_cast<std::size_t>(i)] =
            s * static_cast<float>(in.env.at(t, gate) * in.gain * vel);
    }
    return out;
}

// Frequency modulation with two sines: the second bends the phase of the first, and the modulation
// index sets how many overtones result.
Buffer render_fm(const Instrument& in, double midi, double gate, double vel) {
    const double total = gate + in.env.release;
    const int n = static_cast<int>(seconds_to_samples(total)) + 1;
    Buffer out(static_cast<std::size_t>(n));
    // pc and pm are phases in cycles, not radians. hz needs its value here because the loop
    // recalculates it only when vibrato is active.
    double pc = 0, pm = 0, hz = dsp::midi_hz(midi);
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        if (i % kBlock == 0 && in.vibrato_semis > 0.0 && t > in.vibrato_delay) {
            hz = dsp::midi_hz(midi + in.vibrato_semis * std::sin(kTau * in.vibrato_hz * t));
        }
        // The index falls from the full fm_index to 15 percent of it, so the tone starts bright
        // and mellows without becoming a pure sine. An index of 4 settles at 0.6.
        const double index = in.fm_index * (0.15 + 0.85 * std::exp(-t / in.fm_decay));
        const double s = std::sin(kTau * pc + index * std::sin(kTau * pm));
        // Phases are accumulated rather than computed from t, so a change of hz bends the pitch
        // without a jump in the wave. Dropping whole cycles below keeps precision on long notes.
        pc += hz / kRate;
        pm += hz * in.fm_ratio / kRate;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
        out[static_cast<std::size_t>(i)] =
            static_cast<float>(s * in.env.at(t, gate) * in.gain * vel);
    }
    return out;
}

// Karplus-Strong plucked string: a burst of noise circulating in a damped delay line.
Buffer render_pluck(const Instrument& in, double midi, double gate, double vel,
                    std::uint32_t seed) {
    const double total = gate + in.env.release;
    const int n = static_cast<int>(seconds_to_samples(total)) + 1;
    Buffer out(static_cast<std::size_t>(n));
    // The line holds one period, so its length sets the pitch. Rounding to whole samples makes
    // high notes less exact: a period of 100.2 samples becomes 100. The minimum of 2 keeps the
    // line usable at extreme pitches.
    const int len = std::max(2, static_cast<int>(std::lround(kRate / dsp::midi_hz(midi))));
    std::vector<float> line(static_cast<std::size_t>(len));
    dsp::Noise noise(seed * 13u + 1u);
    dsp::OnePole tone;
    // More damping gives a duller burst: the cutoff runs from 8000 Hz at pluck_damp 0 down to 2000
    // Hz at 1.
    tone.set_cutoff(2000.0 + 6000.0 * (1.0 - in.pluck_damp));
    for (float& x : line) x = tone.lowpass(noise.next());
    // Gain per trip round the line, from 0.998 undamped to 0.986 at full damping. It must stay
    // below 1 so the string dies away.
    const float loss = static_cast<float>(0.998 - 0.012 * in.pluck_damp);
    std::size_t pos = 0;
    float prev = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float cur = line[pos];
        // Averaging two neighbouring samples is a gentle low-pass, so high overtones fade sooner
        // than the fundamental with each trip.
        const float y = loss * 0.5f * (cur + prev);
        // Keep the value from before the write; using y here would feed the filter its own output
        // and change the tone.
        prev = cur;
        line[pos] = y;
        pos = (pos + 1) % line.size();
        const double t = i / kRate;
        out[static_cast<std::size_t>(i)] =
            cur * static_cast<float>(in.env.at(t, gate) * in.gain * vel);
    }
    return out;
}

// Additive voice: up to four sine partials at one to four times the note's frequency, weighted by
// the organ levels.
Buffer render_organ(const Instrument& in, double midi, double gate, double vel) {
    const double total = gate + in.env.release;
    const int n = static_cast<int>(seconds_to_samples(total)) + 1;
    Buffer out(static_cast<std::size_t>(n));
    const double hz = dsp::midi_hz(midi);
    double ph[4] = {0, 0, 0, 0};
    const double mul[4] = {1, 2, 3, 4};
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        double wob = 1.0;
        if (in.vibrato_semis > 0.0) {
            // One factor is applied to all partials, so they stay in whole-number ratios while the
            // pitch wavers. At +12 semitones it would be 2, at 0 it is 1.
            wob = std::pow(2.0, in.vibrato_semis * std::sin(kTau * in.vibrato_hz * t) / 12.0);
        }
        double s = 0.0;
        for (int k = 0; k < 4; ++k) {
            // Levels are constant through a note, so a silent partial can be skipped without its
            // phase ever being missed.
            if (in.organ[k] == 0.0) continue;
            s += in.organ[k] * std::sin(kTau * ph[k]);
            ph[k] += hz * mul[k] * wob / kRate;
            ph[k] -= std::floor(ph[k]);
        }
        out[static_cast<std::size_t>(i)] =
            static_cast<float>(s * in.env.at(t, gate) * in.gain * vel);
    }
    return out;
}

// --- drums ---

// The six square waves of a classic metallic hi-hat.
float metal(double t) {
    // The ratios between these are not whole numbers, which gives the clang. Phase comes straight
    // from t, so there is no state to carry, and a caller can raise all six by scaling t, as the
    // crash does.
    static constexpr double kFreqs[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    float s = 0.0f;
    for (double f : kFreqs) {
        const double ph = f * 1.6 * t;
        s += (ph - std::floor(ph)) < 0.5 ? 1.0f : -1.0f;
    }
    return s / 6.0f;
}

Buffer drum_buffer(double seconds) {
    return Buffer(static_cast<std::size_t>(seconds_to_samples(seconds)));
}

}  // namespace

// Chooses the synthesis method. The FM and organ voices take no seed, so the same arguments give
// the same sound for them.
Buffer render_note(const Instrument& inst, double midi, double gate, double velocity,
                   std::uint32_t seed) {
    // A zero or negative length is raised to 10 ms, which keeps the buffer size positive and the
    // note audible.
    gate = std::max(gate, 0.01);
    switch (inst.voice) {
        case Voice::Fm:
            return render_fm(inst, midi, gate, velocity);
        case Voice::Pluck:
            return render_pluck(inst, midi, gate, velocity, seed);
        case Voice::Organ:
            return render_organ(inst, midi, gate, velocity);
        // Leaving the switch leads to the final return, which also serves a voice value outside
        // the cases.
        case Voice::Subtractive:
            break;
    }
    return render_subtractive(inst, midi, gate, velocity, seed);
}

// Each case sizes and fills out, then all share the short attack ramp after the switch. Velocity
// is a plain linear gain, and f is set up by just those cases that need a filter.
Buffer render_drum(Drum drum, double velocity, std::uint32_t seed) {
    // Consecutive events have consecutive seeds; the large odd factor, wrapping at 32 bits,
    // spreads them far apart.
    dsp::Noise noise(seed * 2654435761u + 17u);
    const auto v = static_cast<float>(velocity);
    Buffer out;
    dsp::Biquad f;
    switch (drum) {
        case Drum::Kick: {
            out = drum_buffer(0.45);
            double ph = 0.0;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                // The pitch drops from 166 Hz to 46 Hz, passing about 90 Hz after 35 ms. Since it
                // moves, the phase is summed step by step instead of taken from hz * t.
                const double hz = 46.0 + 120.0 * std::exp(-t / 0.035);
                ph += hz / kRate;
                const double body = std::sin(kTau * ph) * std::exp(-t / 0.16);
                const double click = noise.next() * std::exp(-t / 0.0025) * 0.25;
                out[i] = static_cast<float>((body + click) * 0.9) * v;
            }
            break;
        }
        case Drum::Snare: {
            out = drum_buffer(0.28);
            f.highpass(1400.0, 0.7);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                // These pitches are fixed, so the phase can come directly from t. The tones die
                // sooner than the hiss, leaving noise as the tail.
                const double tone = 0.45 * std::sin(kTau * 185.0 * t) * std::exp(-t / 0.045) +
                                    0.25 * std::sin(kTau * 330.0 * t) * std::exp(-t / 0.03);
                const double hiss = f.process(noise.next()) * std::exp(-t / 0.085);
                out[i] = static_cast<float>((tone + 0.7 * hiss) * 0.8) * v;
            }
            break;
        }
        case Drum::HatClosed:
        case Drum::HatOpen: {
            // Both hats share one recipe and differ in length and decay; the closed one's buffer
            // spans five decay times, so it ends near silence.
            const bool open = drum == Drum::HatOpen;
            out = drum_buffer(open ? 0.45 : 0.09);
            f.highpass(7000.0, 0.8);
            const double decay = open ? 0.14 : 0.018;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                const float s = f.process(0.6f * metal(t) + 0.5f * noise.next());
                out[i] = s * static_cast<float>(std::exp(-t / decay) * 0.32) * v;
            }
            break;
        }
        case Drum::Clap: {
            out = drum_buffer(0.3);
            f.bandpass(1300.0, 1.4);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                double env = std::exp(-t / 0.11) * 0.6;
                // Three bursts 11 ms apart sit on a longer tail and add up. At 22 ms the envelope
                // reaches about 1.56: the tail gives 0.49, the new burst 1 and the two older ones
                // 0.07.
                for (double burst : {0.0, 0.011, 0.022}) {
                    if (t >= burst) env += std::exp(-(t - burst) / 0.004);
                }
                out[i] = f.process(noise.next()) * static_cast<float>(env * 0.9) * v;
            }
            break;
        }
        case Drum::Rim: {
            out = drum_buffer(0.07);
            f.bandpass(2200.0, 3.0);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                // The noise alone passes through the band-pass; the sine is added unfiltered, and
                // both then share one decay.
                const double s = std::sin(kTau * 1650.0 * t) * 0.6 + f.process(noise.next());
                out[i] = static_cast<float>(s * std::exp(-t / 0.012) * 0.6) * v;
            }
            break;
        }
        case Drum::Shaker:
        case Drum::Brush: {
            const bool brush = drum == Drum::Brush;
            out = drum_buffer(brush ? 0.25 : 0.12);
            if (brush) {
                f.bandpass(3500.0, 0.8);
            } else {
                f.highpass(5500.0, 0.7);
            }
            const double attack = brush ? 0.03 : 0.012;
            const double decay = brush ? 0.08 : 0.035;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                // A straight rise to 1, then an exponential fall. The two formulas meet at 1 when
                // t equals attack, so there is no step in the level.
                const double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
                out[i] = f.process(noise.next()) * static_cast<float>(env * 0.28) * v;
            }
            break;
        }
        case Drum::TomLow:
        case Drum::TomHigh: {
            out = drum_buffer(0.4);
            const double base = drum == Drum::TomLow ? 95.0 : 160.0;
            double ph = 0.0;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                // The pitch starts 35 percent high and settles on base: the low tom falls from
                // about 128 Hz to 95 Hz.
                ph += base * (1.0 + 0.35 * std::exp(-t / 0.05)) / kRate;
                const double s = std::sin(kTau * ph) + 0.1 * noise.next() * std::exp(-t / 0.01);
                out[i] = static_cast<float>(s * std::exp(-t / 0.16) * 0.7) * v;
            }
            break;
        }
        case Drum::Cowbell: {
            out = drum_buffer(0.3);
            f.bandpass(820.0, 2.5);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                const double a = std::fmod(545.0 * t, 1.0) < 0.5 ? 1.0 : -1.0;
                const double b = std::fmod(815.0 * t, 1.0) < 0.5 ? 1.0 : -1.0;
                const double env = 0.6 * std::exp(-t / 0.015) + 0.4 * std::exp(-t / 0.11);
                // The envelope is applied before the filter, so the filter's own ringing smooths
                // the square waves and their decay.
                out[i] = f.process(static_cast<float>((a + b) * env)) * 0.8f * v;
            }
            break;
        }
        case Drum::Crash: {
            out = drum_buffer(1.6);
            f.highpass(4200.0, 0.7);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                const float s = f.process(0.4f * metal(t * 1.37) + 0.7f * noise.next());
                out[i] = s * static_cast<float>(std::exp(-t / 0.45) * 0.4) * v;
            }
            break;
        }
        case Drum::Tin: {
            // a small empty can struck with a stick: a few inharmonic ringing modes
            out = drum_buffer(0.3);
            // Each row is a mode's frequency in Hz, its decay time in seconds and its level.
            // Higher modes are weaker and fade sooner.
            static constexpr double kModes[4][3] = {{1180.0, 0.09, 0.5},
                                                    {1734.0, 0.06, 0.35},
                                                    {2466.0, 0.04, 0.3},
                                                    {3310.0, 0.025, 0.2}};
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                double s = noise.next() * std::exp(-t / 0.002) * 0.3;
                for (const auto& m : kModes)
                    s += m[2] * std::sin(kTau * m[0] * t) * std::exp(-t / m[1]);
                out[i] = static_cast<float>(s * 0.55) * v;
            }
            break;
        }
    }
    // every hit rises from silence, so one on the loop point does not click
    for (std::size_t i = 0; i < out.size() && i < kDrumAttack; ++i) {
        // Sample 0 becomes exactly zero and the gain reaches 1 at sample kDrumAttack, after which
        // the sound is untouched.
        out[i] *= static_cast<float>(i) / static_cast<float>(kDrumAttack);
    }
    return out;
}

namespace {

// Semitones above C, before any accidental. The cast matters because tolower is undefined for
// negative char values.
int pitch_class(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'c':
            return 0;
        case 'd':
            return 2;
        case 'e':
            return 4;
        case 'f':
            return 5;
        case 'g':
            return 7;
        case 'a':
            return 9;
        case 'b':
            return 11;
        default:
            return -1;
    }
}

// The views point into the caller's text, so that text must outlive the result.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        // White space at the end leaves i and j equal; the test keeps an empty word out of the
        // list.
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// Splits "x:1.5" into its head and its length, keeping `len` when none is given.
std::string_view head_and_length(std::string_view token, double& len) {
    const auto colon = token.find(':');
    if (colon == std::string_view::npos) return token;
    // strtod needs a terminated string, which a view does not promise, hence the copy.
    const std::string number(token.substr(colon + 1));
    char* end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    // A missing, zero or negative number is reported and leaves len as it was. Callers keep one
    // len for the whole text, so a length holds for later tokens: "c4:2 d4" gives both notes two
    // beats.
    if (end != number.c_str() && v > 0.0) {
        len = v;
    } else {
        std::fprintf(stderr, "audio: bad length in \"%.*s\"\n", static_cast<int>(token.size()),
                     token.data());
    }
    return token.substr(0, colon);
}

// A chord suffix and its semitones above the root. The order counts: bass picks the third, fifth
// and seventh by index.
struct Quality {
    std::string_view name;
    std::vector<int> intervals;
};

// Built on first use and then shared. The empty name is the plain major triad. Names are compared
// whole, so their order in the table does not affect matching.
const std::vector<Quality>& qualities() {
    static const std::vector<Quality> kQualities = {
        {"maj9", {0, 4, 7, 11, 14}}, {"maj7", {0, 4, 7, 11}},   {"m7b5", {0, 3, 6, 10}},
        {"dim7", {0, 3, 6, 9}},      {"7sus4", {0, 5, 7, 10}},  {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},         {"add9", {0, 4, 7, 14}},   {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},          {"m9", {0, 3, 7, 10, 14}}, {"m7", {0, 3, 7, 10}},
        {"m6", {0, 3, 7, 9}},        {"m", {0, 3, 7}},          {"9", {0, 4, 7, 10, 14}},
        {"7", {0, 4, 7, 10}},        {"6", {0, 4, 7, 9}},       {"", {0, 4, 7}},
    };
    return kQualities;
}

// The chord's tones placed within an octave around `center`, low to high.
std::vector<int> voicing(const Chord& c, int center) {
    std::vector<int> notes;
    for (int iv : c.intervals) {
        const int pc = (c.root + iv) % 12;
        // Searching upwards from center - 5 puts each tone between center - 5 and center + 6, so
        // successive chords stay in one register. C major around 60 becomes 55, 60, 64. The double
        // modulo keeps the comparison right for negative pitches.
        int p = center - 5;
        while (((p % 12) + 12) % 12 != pc) ++p;
        // Intervals an octave apart land on the same pitch; playing it twice would only make it
        // louder.
        if (std::find(notes.begin(), notes.end(), p) == notes.end()) notes.push_back(p);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

// With low 40 and root C the result is 48. The chord's root must lie in 0..11, as parse_chords
// ensures, or the search would find no match.
int root_from(const Chord& c, int low) {
    int p = low;
    while (((p % 12) + 12) % 12 != c.root) ++p;
    return p;
}

int interval_or(const Chord& c, std::size_t index, int fallback) {
    return index < c.intervals.size() ? c.intervals[index] : fallback;
}

}  // namespace

std::vector<Chord> parse_chords(std::string_view text) {
    std::vector<Chord> out;
    // Chords last four beats until a length is given, and each length carries on: "C:2 Am F:4"
    // gives 2, 2 and 4 beats.
    double len = 4.0;
    for (std::string_view token : split(text)) {
        if (token == "|") continue;
        std::string_view head = head_and_length(token, len);
        const int pc = head.empty() ? -1 : pitch_class(head[0]);
        if (pc < 0) {
            std::fprintf(stderr, "audio: bad chord \"%.*s\"\n", static_cast<int>(token.size()),
                         token.data());
            // A token without a valid root is dropped with its time, so the chords after it move
            // earlier.
            continue;
        }
        Chord c;
        c.root = pc;
        head.remove_prefix(1);
        if (!head.empty() && head[0] == '#') {
            c.root = (c.root + 1) % 12;
            head.remove_prefix(1);
        } else if (!head.empty() && head[0] == 'b') {
            // Adding 11 lowers by a semitone without going negative: Cb gives 11, and Bb gives (11
            // + 11) % 12 = 10.
            c.root = (c.root + 11) % 12;
            head.remove_prefix(1);
        }
        bool known = false;
        for (const Quality& q : qualities()) {
            if (head == q.name) {
                c.intervals = q.intervals;
                known = true;
                break;
            }
        }
        if (!known) {
            std::fprintf(stderr, "audio: unknown chord quality \"%.*s\"\n",
                         static_cast<int>(token.size()), token.data());
            // An unknown suffix plays as a major triad, which keeps the chord's place in the
            // progression.
            c.intervals = {0, 4, 7};
        }
        c.beats = len;
        out.push_back(c);
    }
    return out;
}

// The tempo follows from the length: 640000 samples over 8 bars of 4 beats make 20000 samples a
// beat, so the bars fill the buffer exactly. The lower limits of 1 prevent division by zero.
// Members initialise in declaration order, so samples_per_beat_ must be declared after the three
// it reads.
Song::Song(int beats_per_bar, int bars, int total_samples, bool loop)
    : beats_per_bar_(std::max(1, beats_per_bar)),
      bars_(std::max(1, bars)),
      total_(std::max(1, total_samples)),
      loop_(loop),
      samples_per_beat_(static_cast<double>(total_) / (beats_per_bar_ * bars_)) {
    const auto size = static_cast<std::size_t>(total_ + seconds_to_samples(kTailSeconds));
    dry_.assign(size, 0.0f);
    wet_.assign(size, 0.0f);
}

void Song::set_echo(double beats, double feedback, double tone_hz) {
    echo_beats_ = beats;
    // Feedback below 1 makes the repeats die away; 0 turns the echo off in finish.
    echo_feedback_ = std::clamp(feedback, 0.0, 0.9);
    echo_tone_ = tone_hz;
}

long Song::sample_of(double beat) const {
    double b = beat;
    if (swing_ > 0.0) {
        const double whole = std::floor(beat);
        const double f = beat - whole;
        const double mid = 0.5 + swing_;
        // Swing moves the middle of each beat later and stretches the halves to fit, while whole
        // beats stay put. With swing_ 0.1, 0.25 becomes 0.3, 0.5 becomes 0.6 and 0.75 becomes 0.8.
        // Time stays in order as long as swing_ does not exceed 0.5.
        const double g = f <= 0.5 ? f * mid / 0.5 : mid + (f - 0.5) * (1.0 - mid) / 0.5;
        b = whole + g;
    }
    return std::lround(b * samples_per_beat_);
}

void Song::add(const Buffer& sound, long at, float echo_send) {
    dsp::mix_into(dry_, sound, at);
    // The send adds a scaled copy for the echo; the dry sound keeps its full level.
    if (echo_send > 0.0f) dsp::mix_into(wet_, sound, at, echo_send);
}

void Song::note(const Instrument& inst, double beat, double beats, double midi, double vel) {
    const long start = sample_of(beat);
    // The end is swung as well as the start, so neighbouring notes still meet. With swing_ 0.1 the
    // second half of a beat lasts 0.4 beats instead of 0.5.
    const long end = sample_of(beat + beats);
    const double gate = static_cast<double>(end - start) / kRate;
    // A new seed per note keeps repeated notes from sharing one noise pattern. It also means that
    // adding or reordering events changes the seeds of those after them.
    add(render_note(inst, midi, gate, vel, seed_++), start, static_cast<float>(inst.echo));
}

double Song::melody(const Instrument& inst, double beat, std::string_view text, double vel,
                    int transpose) {
    // Notes last one beat until a length is given. The returned beat is where the text ends, so
    // phrases can be chained.
    double len = 1.0;
    for (std::string_view token : split(text)) {
        if (token == "|") continue;
        std::string_view head = head_and_length(token, len);
        if (head == "r") {
            beat += len;
            continue;
        }
        const int pc = head.empty() ? -1 : pitch_class(head[0]);
        std::size_t i = 1;
        int acc = 0;
        // Only the second character can be an accidental, so in "bb4" the first b is the note and
        // the second the flat.
        if (i < head.size() && head[i] == '#') {
            acc = 1;
            ++i;
        } else if (i < head.size() && head[i] == 'b') {
            acc = -1;
            ++i;
        }
        double accent = 1.0;
        if (!head.empty() && head.back() == '!') {
            accent = 1.3;
            // The accent mark comes off before the octave is checked, so "c!" is rejected for lack
            // of an octave.
            head.remove_suffix(1);
        }
        if (pc < 0 || i >= head.size() || !std::isdigit(static_cast<unsigned char>(head[i]))) {
            std::fprintf(stderr, "audio: bad note \"%.*s\"\n", static_cast<int>(token.size()),
                         token.data());
            // Unlike a bad chord, a bad note keeps its time as a rest, so the rest of the tune
            // stays aligned.
            beat += len;
            continue;
        }
        const int octave = head[i] - '0';
        // c4 is 60, and f#3 is (3 + 1) * 12 + 5 + 1 = 54. The octave is a single digit.
        const int midi = (octave + 1) * 12 + pc + acc + transpose;
        note(inst, beat, len, midi, vel * accent);
        beat += len;
    }
    return beat;
}

double Song::pad(const Instrument& inst, double beat, const std::vector<Chord>& prog, int center,
                 double vel) {
    for (const Chord& c : prog) {
        for (int p : voicing(c, center)) note(inst, beat, c.beats, p, vel);
        beat += c.beats;
    }
    return beat;
}

namespace {

// Number of steps a strike at `i` lasts: itself and the holds (-) that follow it.
int held_steps(std::string_view pattern, std::size_t i, int limit) {
    // The pattern is read as a circle: in "--x-" a strike at 2 lasts four steps if limit allows.
    // Callers pass the steps left in the chord, so a hold does not reach into the next one. The
    // pattern must not be empty.
    int n = 1;
    while (n < limit && pattern[(i + static_cast<std::size_t>(n)) % pattern.size()] == '-') ++n;
    return n;
}

}  // namespace

double Song::comp(const Instrument& inst, double beat, const std::vector<Chord>& prog,
                  std::string_view rhythm, double step, int center, double vel) {
    // An empty rhythm would mean a modulo by zero and a zero step a division by zero, so neither
    // plays nor advances the beat.
    if (rhythm.empty() || step <= 0.0) return beat;
    for (const Chord& c : prog) {
        const int steps = static_cast<int>(std::lround(c.beats / step));
        const auto notes = voicing(c, center);
        for (int k = 0; k < steps; ++k) {
            const char ch = rhythm[static_cast<std::size_t>(k) % rhythm.size()];
            // A hold is skipped because its strike has already counted it; other characters are
            // rests. The pattern restarts with each chord, since k begins at 0.
            if (ch != 'x' && ch != 'X') continue;
            const int len = held_steps(rhythm, static_cast<std::size_t>(k), steps - k);
            const double accent = ch == 'X' ? 1.25 : 1.0;
            for (int p : notes) note(inst, beat + k * step, len * step, p, vel * accent);
        }
        // Advance by the chord's own length, not by the rounded steps, so rounding does not shift
        // later chords.
        beat += c.beats;
    }
    return beat;
}

double Song::arp(const Instrument& inst, double beat, const std::vector<Chord>& prog,
                 std::string_view pattern, double step, int base, double vel) {
    if (pattern.empty() || step <= 0.0) return beat;
    for (const Chord& c : prog) {
        const int root = root_from(c, base);
        std::vector<int> tones;
        for (int octave = 0; octave < 4; ++octave) {
            // Folding each interval into one octave makes a ladder without gaps from added ninths.
            // C major from 60 gives 60, 64, 67, 72 and so on, so digit 3 plays 72.
            for (int iv : c.intervals) tones.push_back(root + (iv % 12) + 12 * octave);
        }
        // unique removes only neighbouring duplicates, so the sort has to come first.
        std::sort(tones.begin(), tones.end());
        tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
        const int steps = static_cast<int>(std::lround(c.beats / step));
        for (int k = 0; k < steps; ++k) {
            const char ch = pattern[static_cast<std::size_t>(k) % pattern.size()];
            if (!std::isdigit(static_cast<unsigned char>(ch))) continue;
            const auto idx = static_cast<std::size_t>(ch - '0');
            const int len = held_steps(pattern, static_cast<std::size_t>(k), steps - k);
            // A digit beyond the ladder plays its highest tone.
            note(inst, beat + k * step, len * step, tones[std::min(idx, tones.size() - 1)], vel);
        }
        beat += c.beats;
    }
    return beat;
}

double Song::bass(const Instrument& inst, double beat, const std::vector<Chord>& prog,
                  std::string_view pattern, double step, int octave_root, double vel) {
    if (pattern.empty() || step <= 0.0) return beat;
    for (const Chord& c : prog) {
        const int root = root_from(c, octave_root);
        const int steps = static_cast<int>(std::lround(c.beats / step));
        for (int k = 0; k < steps; ++k) {
            const char ch = pattern[static_cast<std::size_t>(k) % pattern.size()];
            int p = 0;
            switch (ch) {
                case 'R':
                    p = root;
                    break;
                case '3':
                    // The digit selects a position in the chord, not a fixed interval: for a minor
                    // chord this is 3 semitones, for sus4 it is 5. The last argument is used if
                    // the chord has too few tones.
                    p = root + interval_or(c, 1, 4);
                    break;
                case '5':
                    p = root + interval_or(c, 2, 7);
                    break;
                case '7':
                    p = root + interval_or(c, 3, 10);
                    break;
                case '8':
                    p = root + 12;
                    break;
                case 'L':
                    // Five semitones below the root is the fifth of the octave beneath: for a root
                    // of 36 it plays 31.
                    p = root - 5;
                    break;
                default:
                    // This continues the loop over the steps, so holds and unknown characters
                    // start no note.
                    continue;
            }
            const int len = held_steps(pattern, static_cast<std::size_t>(k), steps - k);
            // Holding for 92 percent of the length leaves a small gap that separates repeated
            // notes.
            note(inst, beat + k * step, len * step * 0.92, p, vel);
        }
        beat += c.beats;
    }
    return beat;
}

void Song::hit(Drum drum, double beat, double vel) {
    // Drums send nothing to the wet bus, so they stay free of echo.
    add(render_drum(drum, vel, seed_++), sample_of(beat), 0.0f);
}

void Song::drums(Drum drum, double from_bar, double bars, std::string_view pattern, double vel) {
    if (pattern.empty()) return;
    // The pattern fills one bar whatever its length: 16 characters in a bar of 4 beats make steps
    // of a quarter beat.
    const double step = static_cast<double>(beats_per_bar_) / static_cast<double>(pattern.size());
    // The small margin stops a rounding error from adding a bar. Patterns play whole, so 1.5 bars
    // gives two passes.
    for (double b = 0; b < bars - 1e-9; b += 1.0) {
        for (std::size_t k = 0; k < pattern.size(); ++k) {
            const char ch = pattern[k];
            double v = 0.0;
            if (ch == 'x') v = 1.0;
            if (ch == 'X') v = 1.3;
            if (ch == 'o') v = 0.45;
            if (v > 0.0) hit(drum, bar(from_bar + b) + static_cast<double>(k) * step, vel * v);
        }
    }
}

void Song::bed(const Buffer& texture, float gain) {
    const auto n = static_cast<std::size_t>(total_);
    if (!loop_) {
        dsp::mix_into(dry_, texture, 0, gain);
        return;
    }
    // cross-fade the bed's overhang into its beginning so its loop point is continuous
    const std::size_t fade = std::min(n / 4, static_cast<std::size_t>(kRate));
    for (std::size_t i = 0; i < n && i < texture.size(); ++i) {
        float x = texture[i];
        if (i < fade && n + i < texture.size()) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            // At i = 0 the weight is 0 and the sound is texture[n], the natural successor of the
            // loop's last sample; it then moves over to the beginning. A texture no longer than
            // the song has no overhang and is mixed without the fade.
            x = x * w + texture[n + i] * (1.0f - w);
        }
        dry_[i] += x * gain;
    }
}

Buffer Song::finish(float loudness) {
    const auto n = static_cast<std::size_t>(total_);
    if (loop_) {
        // fold every tail past the loop point back onto the start
        for (std::size_t i = n; i < dry_.size(); ++i) {
            // The modulo lets a tail longer than the song wrap several times. Folding comes before
            // the echo so that the wet tails are echoed too.
            dry_[i % n] += dry_[i];
            wet_[i % n] += wet_[i];
        }
        dry_.resize(n);
        wet_.resize(n);
    }
    if (echo_feedback_ > 0.0) {
        // The delay is at least one sample, since it sizes the line and divides pos.
        const auto delay = static_cast<std::size_t>(std::max(1.0, echo_beats_ * samples_per_beat_));
        const std::size_t len = wet_.size();
        // a looping song runs its echo round the loop three times so it settles seamlessly
        const std::size_t rounds = loop_ ? 3 : 1;
        std::vector<float> line(delay, 0.0f);
        dsp::OnePole tone;
        tone.set_cutoff(echo_tone_);
        std::size_t pos = 0;
        for (std::size_t r = 0; r < rounds; ++r) {
            for (std::size_t i = 0; i < len; ++i) {
                // Read before writing: this slot holds what went in one delay ago. The low-pass
                // lies inside the feedback path, so each repeat is duller than the last.
                const float echoed = tone.lowpass(line[pos]);
                line[pos] = wet_[i] + static_cast<float>(echo_feedback_) * echoed;
                pos = (pos + 1) % delay;
                // Earlier rounds only fill the delay line, whose contents carry over; mixing them
                // too would stack the echo several times.
                if (r + 1 == rounds) dry_[i] += echoed;
            }
        }
    }
    Buffer out(dry_.begin(), dry_.begin() + static_cast<long>(std::min(n, dry_.size())));
    out.resize(n, 0.0f);
    // level: the loudest peaks sit near the limiter's knee, the rare spike is bent softly
    std::vector<float> mags(out.size());
    float peak = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        mags[i] = std::fabs(out[i]);
        peak = std::max(peak, mags[i]);
    }
    if (peak > 1e-9f) {
        // Index of the magnitude that about one sample in 2000 exceeds: for 100000 samples it is
        // 99949, leaving 50 above. Below 2000 samples it is the peak itself.
        const auto k = mags.size() - mags.size() / 2000 - 1;
        // Only the element at k needs its sorted place, which is cheaper than a full sort. This
        // shuffles mags, which is a scratch copy, so the audio keeps its order.
        std::nth_element(mags.begin(), mags.begin() + static_cast<long>(k), mags.end());
        const float p999 = std::max(mags[k], 1e-9f);
        // The smaller gain wins, so the peak never passes 0.95. With peak 1.9, mags[k] 0.8 and
        // loudness 0.6 the choices are 0.5 and 0.75, and 0.5 is used. A silent song skips this and
        // stays silent.
        const float gain = std::min(0.95f / peak, loudness / p999);
        for (float& x : out) x *= gain;
    }
    // A loop must not be faded at its edges, or each pass would dip at the loop point.
    if (!loop_) dsp::fade_edges(out, 64, static_cast<int>(kRate * 0.05));
    return out;
}

}  // namespace vimbo::audio
