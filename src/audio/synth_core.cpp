/*
 * Makes and shapes sound one sample at a time. Osc and Noise give raw samples, the filters colour
 * them and Adsr gives the level to scale them by; finished Buffers can be mixed, normalized and
 * faded, and to_pcm() turns them into 16-bit samples. Oscillators, noise and filters keep state
 * between calls, so each running sound needs its own.
 */
#include "audio/synth_core.hpp"

#include <algorithm>
#include <cmath>

namespace vimbo::audio::dsp {

namespace {

constexpr float kKnee = 0.8f;  // soft clipping starts here

// Smooths the jump of a saw or square at its wrap (polyBLEP residual).
double poly_blep(double t, double dt) {
    // Only samples within one step `dt` of the wrap are corrected: the value climbs from 0 to 1
    // just before it and returns from -1 to 0 just after. With dt = 0 neither branch runs, so
    // nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double midi_hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

float Noise::next() {
    return uniform01() * 2.0f - 1.0f;
}

float Noise::uniform01() {
    // Zero would stay zero through these shifts, hence the constructor's replacement for a zero
    // seed. A float holds the top 24 bits exactly, so uniform01() stays below 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

float Osc::next(Wave wave, double hz, double pulse_width) {
    // The cap at 0.45 keeps the two zones of poly_blep() apart and lets a single subtraction wrap
    // the phase below.
    const double dt = std::clamp(hz / kRate, 0.0, 0.45);
    const double t = phase_;
    double out = 0.0;
    switch (wave) {
        case Wave::Sine:
            out = std::sin(kTau * t);
            break;
        case Wave::Saw:
            out = 2.0 * t - 1.0 - poly_blep(t, dt);
            break;
        case Wave::Square: {
            const double pw = std::clamp(pulse_width, 0.05, 0.95);
            out = (t < pw ? 1.0 : -1.0) + poly_blep(t, dt);
            // Phase since the falling edge: with pw = 0.25, t = 0.25 gives 1.0, wrapped to 0, so
            // the correction lands on that edge.
            double t2 = t + 1.0 - pw;
            if (t2 >= 1.0) t2 -= 1.0;
            out -= poly_blep(t2, dt);
            // keep the pulse centred on zero whatever its width
            out -= 2.0 * pw - 1.0;
            break;
        }
        case Wave::Triangle:
            out = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
            break;
        case Wave::Noise:
            out = noise_.next();
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(out);
}

double Adsr::level_before_release(double t) const {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return 1.0 + (sustain - 1.0) * (t / decay);
    return sustain;
}

double Adsr::at(double t, double gate) const {
    if (t < gate) return level_before_release(t);
    // Releasing from the level reached at `gate` avoids a jump when the key is let go during the
    // attack. Halfway through the release a quarter of that level is left.
    const double held = level_before_release(gate);
    const double after = t - gate;
    if (release <= 0.0 || after >= release) return 0.0;
    // exponential-looking release that still reaches zero exactly
    const double x = 1.0 - after / release;
    return held * x * x;
}

void OnePole::set_cutoff(double hz) {
    const double x = std::exp(-kTau * std::clamp(hz, 1.0, kRate * 0.49) / kRate);
    a_ = static_cast<float>(1.0 - x);
}

float OnePole::lowpass(float x) {
    // highpass() steps this same `z_`, so calling both on one filter would advance it twice per
    // sample.
    z_ += a_ * (x - z_);
    return z_;
}

// Leaves z1_ and z2_ alone, so a filter can be retuned in the middle of a note.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(a1 / a0);
    a2_ = static_cast<float>(a2 / a0);
}

void Biquad::lowpass(double hz, double q) {
    const double w = kTau * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.1));
    const double c = std::cos(w);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double hz, double q) {
    const double w = kTau * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.1));
    const double c = std::cos(w);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double hz, double q) {
    const double w = kTau * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.1));
    const double c = std::cos(w);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::process(float x) {
    const float y = b0_ * x + z1_;
    // z1_ takes the old z2_, so it must be updated first.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

float soft_clip(float x) {
    const float m = std::fabs(x);
    if (m <= kKnee) return x;
    // The slope is 1 at the knee, so the curve joins without a corner: 1.0 becomes 0.8 + 0.2 *
    // tanh(1), about 0.952.
    const float over = (m - kKnee) / (1.0f - kKnee);
    const float bent = kKnee + (1.0f - kKnee) * std::tanh(over);
    return x < 0 ? -bent : bent;
}

void mix_into(Buffer& dst, const Buffer& src, long at, float gain) {
    for (std::size_t i = 0; i < src.size(); ++i) {
        const long j = at + static_cast<long>(i);
        if (j < 0) continue;
        if (j >= static_cast<long>(dst.size())) break;
        dst[static_cast<std::size_t>(j)] += src[i] * gain;
    }
}

void normalize(Buffer& b, float peak) {
    float m = 0.0f;
    for (float x : b) m = std::max(m, std::fabs(x));
    // Dividing by a peak this small would blow up silence.
    if (m < 1e-9f) return;
    const float g = peak / m;
    for (float& x : b) x *= g;
}

void fade_edges(Buffer& b, int fade_in, int fade_out) {
    const int n = static_cast<int>(b.size());
    for (int i = 0; i < std::min(fade_in, n); ++i) {
        // With fade_in = 4 the gains are 0, 0.25, 0.5 and 0.75. In a buffer shorter than both
        // fades together, the ramps overlap and multiply.
        b[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(fade_in);
    }
    for (int i = 0; i < std::min(fade_out, n); ++i) {
        b[static_cast<std::size_t>(n - 1 - i)] *=
            static_cast<float>(i) / static_cast<float>(fade_out);
    }
}

std::vector<std::int16_t> to_pcm(const Buffer& b) {
    std::vector<std::int16_t> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float y = soft_clip(b[i]) * 32767.0f;
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(y, -32767.0f, 32767.0f)));
    }
    return out;
}

}  // namespace vimbo::audio::dsp
