// The building blocks of our synthesizer: noise, oscillators, envelopes, filters, mixing.
#pragma once

#include <cstdint>
#include <vector>

namespace vimbo::audio::dsp {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTau = 2.0 * kPi;
inline constexpr double kRate = 44100.0;

using Buffer = std::vector<float>;

// Number of samples of a sound lasting `ms` milliseconds (the same rounding everywhere).
constexpr int samples_for_ms(int ms) {
    return static_cast<int>(static_cast<std::int64_t>(ms) * 44100 / 1000);
}

// Number of samples (fractional) in `s` seconds.
constexpr double seconds_to_samples(double s) {
    return s * kRate;
}

// Frequency in Hz of a (possibly fractional) MIDI note; 69 is A4 = 440 Hz.
double midi_hz(double midi);

// Our own fixed-seed white noise (xorshift32): the same seed gives the same sound.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x1234567u) : state_(seed ? seed : 0x9e3779b9u) {}
    float next();       // uniform in [-1, 1)
    float uniform01();  // uniform in [0, 1)
private:
    std::uint32_t state_;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One band-limited (polyBLEP) oscillator with its own phase.
class Osc {
public:
    explicit Osc(std::uint32_t seed = 77u, double phase = 0.0) : phase_(phase), noise_(seed) {}
    float next(Wave wave, double hz, double pulse_width = 0.5);
    double phase() const { return phase_; }

private:
    double phase_ = 0.0;
    Noise noise_;
};

// Attack/decay/sustain/release in seconds; sustain is a level 0..1.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;
    // Level `t` seconds after the note started, the key being released at `gate`.
    double at(double t, double gate) const;
    double level_before_release(double t) const;
};

// One-pole smoothing filter, low pass; high pass as input minus low pass.
class OnePole {
public:
    void set_cutoff(double hz);
    float lowpass(float x);
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 1.0f;
    float z_ = 0.0f;
};

// RBJ biquad: low pass, high pass and band pass.
class Biquad {
public:
    void lowpass(double hz, double q);
    void highpass(double hz, double q);
    void bandpass(double hz, double q);
    float process(float x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// Smooth limiter: linear below the knee, bends towards 1.0 above it.
float soft_clip(float x);

// Adds `src` into `dst` starting at sample `at` (clipped to dst's length).
void mix_into(Buffer& dst, const Buffer& src, long at, float gain = 1.0f);

// Scales the buffer so its peak is `peak` (silent buffers stay silent).
void normalize(Buffer& b, float peak);

// Short fades at both ends so a sound never starts or stops with a click.
void fade_edges(Buffer& b, int fade_in, int fade_out);

// Converts to 16-bit through the soft limiter.
std::vector<std::int16_t> to_pcm(const Buffer& b);

}  // namespace vimbo::audio::dsp
