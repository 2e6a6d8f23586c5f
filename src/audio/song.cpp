// A song: notes and drum hits placed on a beat grid, an echo, and the final mix.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "audio/notation.hpp"
#include "audio/sequencer.hpp"

namespace vimbo::audio {

using dsp::Buffer;
using dsp::kRate;
using dsp::seconds_to_samples;
using notation::head_and_length;
using notation::held_steps;
using notation::interval_or;
using notation::pitch_class;
using notation::root_from;
using notation::split;
using notation::voicing;

namespace {

// Song turns chord, melody and drum text into calls of note and hit, which render a sound and add
// it to a dry buffer and, for notes with an echo send, to a wet one. Positions stay in beats until
// sample_of maps them to samples, so swing shifts notes and drums alike. The finish step folds
// loop tails, runs the echo and sets the level. It alters both buffers in place, so swing has to
// be set before the sounds are placed, and finish comes last, once.
constexpr double kTailSeconds = 6.0;  // room for releases and echoes after the last bar

}  // namespace

// The tempo follows from the size: 640000 samples over 8 bars of 4 beats give 20000 samples per
// beat. The division reads members already raised to at least 1, which relies on samples_per_beat_
// being declared after them.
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
    // Feedback below 1 lets the repeats die away. At 0 finish skips the echo altogether, even for
    // instruments with an echo send.
    echo_feedback_ = std::clamp(feedback, 0.0, 0.9);
    echo_tone_ = tone_hz;
}

long Song::sample_of(double beat) const {
    double b = beat;
    if (swing_ > 0.0) {
        const double whole = std::floor(beat);
        const double f = beat - whole;
        // Swing moves the half beat and stretches both halves to fit, while whole beats stay put.
        // With a swing of 0.16, beat 2.5 moves to 2.66, 2.25 to 2.33 and 2.75 to 2.83.
        const double mid = 0.5 + swing_;
        const double g = f <= 0.5 ? f * mid / 0.5 : mid + (f - 0.5) * (1.0 - mid) / 0.5;
        b = whole + g;
    }
    return std::lround(b * samples_per_beat_);
}

void Song::add(const Buffer& sound, long at, float echo_send) {
    dsp::mix_into(dry_, sound, at);
    if (echo_send > 0.0f) dsp::mix_into(wet_, sound, at, echo_send);
}

void Song::note(const Instrument& inst, double beat, double beats, double midi, double vel) {
    // Both ends go through the swing, so at 0.16 an eighth on the beat lasts 0.66 beats and the
    // next one 0.34, and neighbours still meet without a gap.
    const long start = sample_of(beat);
    const long end = sample_of(beat + beats);
    const double gate = static_cast<double>(end - start) / kRate;
    // The seed counts up across notes and drum hits, so inserting one changes the seeds of those
    // placed later.
    add(render_note(inst, midi, gate, vel, seed_++), start, static_cast<float>(inst.echo));
}

double Song::melody(const Instrument& inst, double beat, std::string_view text, double vel,
                    int transpose) {
    double len = 1.0;
    for (std::string_view token : split(text)) {
        if (token == "|") continue;
        // The length outlives the token, so one given on a rest also carries over to the next
        // note.
        std::string_view head = head_and_length(token, len);
        if (head == "r") {
            beat += len;
            continue;
        }
        const int pc = head.empty() ? -1 : pitch_class(head[0]);
        std::size_t i = 1;
        int acc = 0;
        // Only the second character can be an accidental, which keeps the note b apart from the
        // flat sign: "bb5" is b, flat, octave 5.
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
            head.remove_suffix(1);
        }
        if (pc < 0 || i >= head.size() || !std::isdigit(static_cast<unsigned char>(head[i]))) {
            std::fprintf(stderr, "audio: bad note \"%.*s\"\n", static_cast<int>(token.size()),
                         token.data());
            // A bad note still takes up its length, so the notes after it stay in time.
            beat += len;
            continue;
        }
        const int octave = head[i] - '0';
        // Octaves are numbered so that a4 is 69; f#5 gives 6 * 12 + 5 + 1 = 78.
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

double Song::comp(const Instrument& inst, double beat, const std::vector<Chord>& prog,
                  std::string_view rhythm, double step, int center, double vel) {
    if (rhythm.empty() || step <= 0.0) return beat;
    for (const Chord& c : prog) {
        const int steps = static_cast<int>(std::lround(c.beats / step));
        const auto notes = voicing(c, center);
        for (int k = 0; k < steps; ++k) {
            // The index starts at 0 for each chord, so a two-beat chord under ".x.x" with a step
            // of 1 plays just ".x", and the next chord begins the pattern again.
            const char ch = rhythm[static_cast<std::size_t>(k) % rhythm.size()];
            if (ch != 'x' && ch != 'X') continue;
            // The steps left in the chord are the limit, so that a held stab stops at the chord
            // change.
            const int len = held_steps(rhythm, static_cast<std::size_t>(k), steps - k);
            const double accent = ch == 'X' ? 1.25 : 1.0;
            for (int p : notes) note(inst, beat + k * step, len * step, p, vel * accent);
        }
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
            // Folding into one octave puts a ninth stored as 14 at 2, between root and third.
            for (int iv : c.intervals) tones.push_back(root + (iv % 12) + 12 * octave);
        }
        std::sort(tones.begin(), tones.end());
        tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
        const int steps = static_cast<int>(std::lround(c.beats / step));
        for (int k = 0; k < steps; ++k) {
            const char ch = pattern[static_cast<std::size_t>(k) % pattern.size()];
            if (!std::isdigit(static_cast<unsigned char>(ch))) continue;
            const auto idx = static_cast<std::size_t>(ch - '0');
            const int len = held_steps(pattern, static_cast<std::size_t>(k), steps - k);
            // Digits count through the sorted tones: with intervals 0, 3, 7 the digit 3 is the
            // octave, with 0, 3, 7, 10 it is the seventh. Digits past the top play the highest
            // tone.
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
                    // Five semitones down is the fifth an octave lower, 7 - 12 = -5.
                    p = root - 5;
                    break;
                default:
                    // This goes on with the for loop, not just past the switch. Hold marks land
                    // here too, as their length was counted at the strike.
                    continue;
            }
            const int len = held_steps(pattern, static_cast<std::size_t>(k), steps - k);
            // The missing eight percent separates repeated notes: a half-beat step is held for
            // 0.46 beats.
            note(inst, beat + k * step, len * step * 0.92, p, vel);
        }
        beat += c.beats;
    }
    return beat;
}

void Song::hit(Drum drum, double beat, double vel) {
    add(render_drum(drum, vel, seed_++), sample_of(beat), 0.0f);
}

void Song::drums(Drum drum, double from_bar, double bars, std::string_view pattern, double vel) {
    if (pattern.empty()) return;
    // The pattern is stretched over one bar, so its length sets the resolution: in 4 beats, 16
    // characters are 0.25 beats apart and 8 are 0.5.
    const double step = static_cast<double>(beats_per_bar_) / static_cast<double>(pattern.size());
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
            // At i = 0 the weight is 0 and the sample is texture[n], which follows on from
            // texture[n - 1] at the loop's end. The bed's own start takes over as the weight nears
            // 1.
            const float w = static_cast<float>(i) / static_cast<float>(fade);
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
            // Folding comes before the echo, which then works on a closed loop. The modulo lets a
            // tail longer than the song wrap more than once.
            dry_[i % n] += dry_[i];
            wet_[i % n] += wet_[i];
        }
        dry_.resize(n);
        wet_.resize(n);
    }
    if (echo_feedback_ > 0.0) {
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
                const float echoed = tone.lowpass(line[pos]);
                // The line is a ring one delay long: a slot is read one delay after it was
                // written, then refilled with new input plus the filtered repeat. Feedback of 0.25
                // gives repeats at 1, 0.25 and 0.0625 of the send, before the filter dulls them.
                line[pos] = wet_[i] + static_cast<float>(echo_feedback_) * echoed;
                pos = (pos + 1) % delay;
                // Earlier rounds just charge the delay line, so repeats that cross the loop point
                // are there when the last round is mixed.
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
        // Of 1000000 magnitudes, 500 rank above index 999499. The selection reorders its input, so
        // it runs on a copy and not on the audio.
        const auto k = mags.size() - mags.size() / 2000 - 1;
        std::nth_element(mags.begin(), mags.begin() + static_cast<long>(k), mags.end());
        const float p999 = std::max(mags[k], 1e-9f);
        // The smaller gain wins: a peak of 1.0 and mags[k] of 0.5 at loudness 0.8 allow 0.95 and
        // 1.6, so 0.95 is used and the peak stays within it.
        const float gain = std::min(0.95f / peak, loudness / p999);
        for (float& x : out) x *= gain;
    }
    // A loop keeps its edges, since a fade there would be heard as a dip on each pass.
    if (!loop_) dsp::fade_edges(out, 64, static_cast<int>(kRate * 0.05));
    return out;
}

}  // namespace vimbo::audio
