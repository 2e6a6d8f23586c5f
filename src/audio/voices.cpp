// The note voices: subtractive, FM, plucked string and organ.
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/sequencer.hpp"

namespace vimbo::audio {

using dsp::Buffer;
using dsp::kRate;
using dsp::kTau;
using dsp::seconds_to_samples;
using dsp::Wave;

namespace {

constexpr int kBlock = 16;  // control rate: pitch and filter move every 16 samples

// --- note voices ---

Buffer render_subtractive(const Instrument& in, double midi, double gate, double vel,
                          std::uint32_t seed) {
    // The note lasts beyond the gate by its release. The extra sample lets the envelope end on
    // zero: gate 0.5 and release 0.25 give 33075 + 1 samples, the last at t = 0.75.
    const double total = gate + in.env.release;
    const int n = static_cast<int>(seconds_to_samples(total)) + 1;
    Buffer out(static_cast<std::size_t>(n));
    // Different seeds keep noise waves from doubling each other, and the 0.37 phase keeps the two
    // main oscillators from starting in step.
    dsp::Osc o1(seed), o2(seed * 7u + 3u, 0.37), osub(seed + 11u);
    dsp::Noise noise(seed * 31u + 5u);
    dsp::Biquad filter;
    double hz = 0, hz2 = 0, pw = in.pulse_width;
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        // Sample 0 passes this test, so pitch and filter are set before the first oscillator call.
        if (i % kBlock == 0) {
            double m = midi;
            // The note starts `slide_semis` away and settles on its pitch: with -12 it begins an
            // octave low and is still about 4.4 semitones low after `slide_time`, which must not
            // be zero.
            if (in.slide_semis != 0.0) m += in.slide_semis * std::exp(-t / in.slide_time);
            if (in.vibrato_semis > 0.0 && t > in.vibrato_delay) {
                // Vibrato grows to full depth over 0.2 s, which hides its entry, since the sine
                // counts from the start of the note and may be anywhere in its swing.
                const double depth = std::min(1.0, (t - in.vibrato_delay) / 0.2);
                m += in.vibrato_semis * depth * std::sin(kTau * in.vibrato_hz * t);
            }
            hz = dsp::midi_hz(m);
            hz2 = hz * std::pow(2.0, in.detune2 / 12.0);
            if (in.pwm_depth > 0.0) {
                pw = in.pulse_width + in.pwm_depth * std::sin(kTau * in.pwm_hz * t);
            }
            if (in.cutoff > 0.0) {
                // Key tracking pivots on 261.6 Hz: with key_track = 1 a note an octave higher
                // doubles the cutoff, with 0 the pitch has no effect. The decaying `env_cutoff` is
                // added in Hz, and lowpass() limits the sum.
                double fc = in.cutoff * std::pow(hz / 261.6, in.key_track);
                fc += in.env_cutoff * std::exp(-t / in.filter_decay);
                filter.lowpass(fc, in.q);
            }
        }
        float s = o1.next(in.wave, hz, pw);
        if (in.mix2 > 0.0) s += static_cast<float>(in.mix2) * o2.next(in.wave2, hz2, pw);
        if (in.sub > 0.0) s += static_cast<float>(in.sub) * osub.next(Wave::Sine, hz * 0.5);
        if (in.noise > 0.0) s += static_cast<float>(in.noise) * noise.next();
        if (in.cutoff > 0.0) s = filter.process(s);
        // The envelope is read on every sample, not every block, so the loudness doesn't move in
        // steps.
        out[static_cast<std::size_t>(i)] =
            s * static_cast<float>(in.env.at(t, gate) * in.gain * vel);
    }
    return out;
}

Buffer render_fm(const Instrument& in, double midi, double gate, double vel) {
    const double total = gate + in.env.release;
    const int n = static_cast<int>(seconds_to_samples(total)) + 1;
    Buffer out(static_cast<std::size_t>(n));
    double pc = 0, pm = 0, hz = dsp::midi_hz(midi);
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        // Unlike the subtractive voice, vibrato enters here at full depth once the delay has
        // passed.
        if (i % kBlock == 0 && in.vibrato_semis > 0.0 && t > in.vibrato_delay) {
            hz = dsp::midi_hz(midi + in.vibrato_semis * std::sin(kTau * in.vibrato_hz * t));
        }
        // The modulation fades to 15 % of its start, not to nothing: an index of 4 settles at 0.6,
        // so the tone is brightest at the attack.
        const double index = in.fm_index * (0.15 + 0.85 * std::exp(-t / in.fm_decay));
        const double s = std::sin(kTau * pc + index * std::sin(kTau * pm));
        // Adding up phase, rather than computing hz * t, keeps the wave continuous when vibrato
        // changes `hz`. floor() also wraps steps larger than 1, which a high ratio can cause.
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
    // One period in whole samples: 440 Hz gives 100.2, so 100. High notes have short lines and are
    // rounded more coarsely.
    const int len = std::max(2, static_cast<int>(std::lround(kRate / dsp::midi_hz(midi))));
    std::vector<float> line(static_cast<std::size_t>(len));
    dsp::Noise noise(seed * 13u + 1u);
    dsp::OnePole tone;
    // More damping makes a duller pluck that dies sooner: from 0 to 1 the burst's cutoff drops
    // from 8000 to 2000 Hz and `loss` from 0.998 to 0.986.
    tone.set_cutoff(2000.0 + 6000.0 * (1.0 - in.pluck_damp));
    for (float& x : line) x = tone.lowpass(noise.next());
    const float loss = static_cast<float>(0.998 - 0.012 * in.pluck_damp);
    std::size_t pos = 0;
    float prev = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float cur = line[pos];
        // Averaging neighbouring samples is a mild low pass, so high overtones fade faster on each
        // trip round the line. The output takes `cur`, so the first trip is the burst itself.
        const float y = loss * 0.5f * (cur + prev);
        prev = cur;
        line[pos] = y;
        pos = (pos + 1) % line.size();
        const double t = i / kRate;
        out[static_cast<std::size_t>(i)] =
            cur * static_cast<float>(in.env.at(t, gate) * in.gain * vel);
    }
    return out;
}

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
            // One factor bends all four partials, so their 1:2:3:4 ratio holds. Vibrato runs from
            // the first sample; `vibrato_delay` isn't used here.
            wob = std::pow(2.0, in.vibrato_semis * std::sin(kTau * in.vibrato_hz * t) / 12.0);
        }
        double s = 0.0;
        for (int k = 0; k < 4; ++k) {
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

}  // namespace

Buffer render_note(const Instrument& inst, double midi, double gate, double velocity,
                   std::uint32_t seed) {
    // Even a zero or negative gate holds the note for 10 ms.
    gate = std::max(gate, 0.01);
    switch (inst.voice) {
        case Voice::Fm:
            // FM and organ take no seed: they use no noise, so equal notes come out identical.
            return render_fm(inst, midi, gate, velocity);
        case Voice::Pluck:
            return render_pluck(inst, midi, gate, velocity, seed);
        case Voice::Organ:
            return render_organ(inst, midi, gate, velocity);
        case Voice::Subtractive:
            break;
    }
    return render_subtractive(inst, midi, gate, velocity, seed);
}

}  // namespace vimbo::audio
