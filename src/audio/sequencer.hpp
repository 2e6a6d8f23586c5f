// A tiny sequencer: instruments, a drum kit, and a song that places notes on a beat grid.
// Notes are rendered in voices.cpp, drum hits in drums.cpp, note and chord text is read in
// notation.cpp, and song.cpp places everything on the grid and mixes it.
#pragma once

#include <string_view>
#include <vector>

#include "audio/synth_core.hpp"

namespace vimbo::audio {

enum class Voice { Subtractive, Fm, Pluck, Organ };

// How one instrument sounds. Every note is rendered with these settings.
struct Instrument {
    Voice voice = Voice::Subtractive;
    dsp::Wave wave = dsp::Wave::Saw;
    double pulse_width = 0.5;
    double pwm_hz = 0.0;  // pulse width wobble
    double pwm_depth = 0.0;
    dsp::Wave wave2 = dsp::Wave::Saw;  // second oscillator
    double mix2 = 0.0;
    double detune2 = 0.0;  // semitones, may be fractional or an octave
    double sub = 0.0;      // sine an octave below
    double noise = 0.0;    // breath or scrape mixed into the tone
    dsp::Adsr env;
    double cutoff = 0.0;  // low pass in Hz; 0 leaves the tone open
    double q = 0.7;
    double env_cutoff = 0.0;  // extra Hz at the start of the note, decaying
    double filter_decay = 0.2;
    double key_track = 0.0;  // cutoff follows the pitch
    double fm_ratio = 1.0;
    double fm_index = 0.0;
    double fm_decay = 0.5;
    double pluck_damp = 0.5;  // 0 bright and long, 1 dull and short
    double organ[4] = {1.0, 0.5, 0.25, 0.1};
    double vibrato_hz = 0.0;
    double vibrato_semis = 0.0;
    double vibrato_delay = 0.15;
    double slide_semis = 0.0;  // starts this far off and glides in
    double slide_time = 0.04;
    double gain = 0.25;
    double echo = 0.0;  // send to the song's echo
};

enum class Drum {
    Kick,
    Snare,
    HatClosed,
    HatOpen,
    Clap,
    Rim,
    Shaker,
    TomLow,
    TomHigh,
    Cowbell,
    Crash,
    Tin,
    Brush
};

// Renders one note of `inst` lasting `gate` seconds (plus its release) at `midi`.
dsp::Buffer render_note(const Instrument& inst, double midi, double gate, double velocity,
                        std::uint32_t seed);
// Renders one drum hit.
dsp::Buffer render_drum(Drum drum, double velocity, std::uint32_t seed);

struct Chord {
    int root = 0;  // pitch class 0..11
    std::vector<int> intervals;
    double beats = 4.0;
};
// "Fmaj7:4 Dm7:2 G7:2": chord symbols with their lengths in beats (the last length repeats).
std::vector<Chord> parse_chords(std::string_view text);

class Song {
public:
    // A song of `bars` bars that fills exactly `total_samples`; a looping song folds the tails
    // of its last notes onto its start so the loop point is seamless.
    Song(int beats_per_bar, int bars, int total_samples, bool loop);

    int beats_per_bar() const { return beats_per_bar_; }
    double bar(double n) const { return n * beats_per_bar_; }
    void set_swing(double amount) { swing_ = amount; }  // delay of the off-beat eighth, in beats
    void set_echo(double beats, double feedback, double tone_hz = 3000.0);

    void note(const Instrument& inst, double beat, double beats, double midi, double vel = 1.0);
    // "c5:1 e5:.5 g5 r:1 | a#4:2": pitch (or r for a rest) and length in beats; a missing
    // length repeats the previous one; bars (|) are only for the reader. Returns the end beat.
    double melody(const Instrument& inst, double beat, std::string_view text, double vel = 1.0,
                  int transpose = 0);
    // Each chord held for its whole length, voiced around `center`.
    double pad(const Instrument& inst, double beat, const std::vector<Chord>& prog, int center,
               double vel = 1.0);
    // Chord stabs: x strikes, - holds, . rests; one character per `step` beats, repeating.
    double comp(const Instrument& inst, double beat, const std::vector<Chord>& prog,
                std::string_view rhythm, double step, int center, double vel = 1.0);
    // Broken chords: digits pick chord tones upwards from `base` (0 the lowest), . rests.
    double arp(const Instrument& inst, double beat, const std::vector<Chord>& prog,
               std::string_view pattern, double step, int base, double vel = 1.0);
    // Bass line: R root, 3 third, 5 fifth, 7 seventh, 8 octave, L fifth below, - hold, . rest.
    double bass(const Instrument& inst, double beat, const std::vector<Chord>& prog,
                std::string_view pattern, double step, int octave_root, double vel = 1.0);
    // One bar of steps (x hit, X accent, o ghost, . rest) repeated over `bars` bars.
    void drums(Drum drum, double from_bar, double bars, std::string_view pattern, double vel = 1.0);
    void hit(Drum drum, double beat, double vel = 1.0);
    // A continuous sound bed (e.g. rain) added in, cross-faded at the loop point.
    void bed(const dsp::Buffer& texture, float gain);

    // Mixes everything into the final buffer of exactly total_samples samples.
    dsp::Buffer finish(float loudness = 0.8f);

private:
    long sample_of(double beat) const;
    void add(const dsp::Buffer& sound, long at, float echo_send);

    int beats_per_bar_;
    int bars_;
    int total_;
    bool loop_;
    double samples_per_beat_;
    double swing_ = 0.0;
    double echo_beats_ = 0.75;
    double echo_feedback_ = 0.0;
    double echo_tone_ = 3000.0;
    std::uint32_t seed_ = 1;
    dsp::Buffer dry_;
    dsp::Buffer wet_;
};

}  // namespace vimbo::audio
