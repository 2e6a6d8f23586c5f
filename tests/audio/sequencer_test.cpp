// The synthesizer's building blocks: timing, chords, notation, limiter, noise.
#include "audio/sequencer.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/synth_core.hpp"

namespace vimbo::audio {
namespace {

// Feeds small inputs to the sample helpers, the chord and melody parsers, the song mixer and the
// drum renderer, and compares the results with figures that can be worked out by hand. The helpers
// come first because later cases build on the same ideas: time becomes samples, an envelope shapes
// a note, and a song places notes by beat. In the song cases notes must be written before
// finish(), which hands back the buffer of the requested size.
TEST(SynthCore, SampleCountRoundsDownTheSameWay) {
    EXPECT_EQ(dsp::samples_for_ms(1000), 44100);
    EXPECT_EQ(dsp::samples_for_ms(300), 13230);
    EXPECT_EQ(dsp::samples_for_ms(43636), 1924347);  // 1924347.6 rounds down
    EXPECT_EQ(dsp::samples_for_ms(0), 0);
}

TEST(SynthCore, MidiNotesHaveConcertPitch) {
    EXPECT_NEAR(dsp::midi_hz(69), 440.0, 1e-9);
    EXPECT_NEAR(dsp::midi_hz(81), 880.0, 1e-9);
    EXPECT_NEAR(dsp::midi_hz(60), 261.6256, 1e-3);
}

TEST(SynthCore, SoftClipKeepsQuietSignalsAndBoundsLoudOnes) {
    for (float x : {0.0f, 0.3f, -0.5f, 0.8f}) EXPECT_FLOAT_EQ(dsp::soft_clip(x), x);
    // The sweep begins just above 0.8, the loudest level checked for passing unchanged, so it also
    // shows that the curve does not drop where the bending starts.
    float last = 0.8f;
    for (float x = 0.85f; x < 20.0f; x += 0.25f) {
        const float y = dsp::soft_clip(x);
        EXPECT_LE(y, 1.0f);
        EXPECT_GE(y, last);  // never folds back
        EXPECT_FLOAT_EQ(dsp::soft_clip(-x), -y);
        last = y;
    }
}

TEST(SynthCore, NoiseIsRepeatableAndSeedDependent) {
    dsp::Noise a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, -1.0f);
        EXPECT_LT(x, 1.0f);
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(SynthCore, EnvelopeRisesHoldsAndReleasesToZero) {
    const dsp::Adsr env{0.01, 0.1, 0.5, 0.2};
    EXPECT_DOUBLE_EQ(env.at(0.0, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(env.at(0.01, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(env.at(0.5, 1.0), 0.5);
    EXPECT_LT(env.at(1.1, 1.0), 0.5);
    // The release runs from 1.0 for 0.2, so 1.2 is its very end. That sum is not exact in binary,
    // hence the tolerance here and the strict zero at 1.3.
    EXPECT_NEAR(env.at(1.2, 1.0), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(env.at(1.3, 1.0), 0.0);
    // released during its attack: falls from where it got to, never jumps up
    EXPECT_LE(env.at(0.005, 0.002), env.at(0.002, 0.002));
}

TEST(Chords, SymbolsGiveRootsQualitiesAndLengths) {
    const auto prog = parse_chords("Fmaj7:2 Bb C#m7:1 | G7");
    ASSERT_EQ(prog.size(), 4u);
    // Roots count semitones up from C = 0, so F is 5, Bb is 10 and C# is 1. The bar line adds no
    // chord.
    EXPECT_EQ(prog[0].root, 5);
    EXPECT_EQ(prog[0].intervals, (std::vector<int>{0, 4, 7, 11}));
    EXPECT_DOUBLE_EQ(prog[0].beats, 2.0);
    EXPECT_EQ(prog[1].root, 10);
    EXPECT_EQ(prog[1].intervals, (std::vector<int>{0, 4, 7}));
    EXPECT_DOUBLE_EQ(prog[1].beats, 2.0);  // the length carries on
    EXPECT_EQ(prog[2].root, 1);
    EXPECT_EQ(prog[2].intervals, (std::vector<int>{0, 3, 7, 10}));
    EXPECT_DOUBLE_EQ(prog[3].beats, 1.0);
}

TEST(Chords, BadSymbolsAreSkippedOrPlainTriads) {
    const auto prog = parse_chords("H7 Cxyz:2 :3");
    ASSERT_EQ(prog.size(), 1u);  // H7 and the bare length are no chords
    EXPECT_EQ(prog[0].root, 0);
    EXPECT_EQ(prog[0].intervals, (std::vector<int>{0, 4, 7}));
}

class SongTiming : public ::testing::Test {
protected:
    // 2 bars of 4 beats in exactly one second: a beat is 5512.5 samples
    Song song{4, 2, 44100, true};
    Instrument quiet = [] {
        Instrument i;
        i.gain = 0.1;
        return i;
    }();
};

TEST_F(SongTiming, MelodyAdvancesByItsLengthsAndSkipsBadNotes) {
    // Notes that cannot be read still take up time: h4 and x each last the .5 carried over from
    // e#4. The result is the beat where the melody ends, so the next call starts at 2 and gives 2
    // + 1.5 + 1.5 = 5.
    EXPECT_DOUBLE_EQ(song.melody(quiet, 0, "c4:1 d4 r:.5 e#4:.5 | h4 x"),
                     1 + 1 + .5 + .5 + .5 + .5);
    EXPECT_DOUBLE_EQ(song.melody(quiet, 2, "bb3:1.5 f#5"), 5.0);
}

TEST_F(SongTiming, FinishFillsExactlyAndFoldsTailsIntoTheLoop) {
    // a long note at the very end spills over the loop point and must reappear at the start
    song.note(quiet, 7.5, 0.5, 60);
    const dsp::Buffer out = song.finish();
    ASSERT_EQ(out.size(), 44100u);
    float start = 0.0f;
    // The note ends at beat 8, which is sample 44100, so only its tail can be heard here. Nothing
    // else was placed, and without folding these samples would all be zero.
    for (std::size_t i = 0; i < 200; ++i) start = std::max(start, std::fabs(out[i]));
    EXPECT_GT(start, 0.01f);
}

TEST(Song, OneShotSongEndsInSilence) {
    Song s(4, 1, 22050, false);
    Instrument i;
    s.note(i, 0, 4, 64);
    const dsp::Buffer out = s.finish();
    ASSERT_EQ(out.size(), 22050u);
    // The note is held for all 4 beats, so its release has no room left, and the song must still
    // reach zero by its last sample.
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
    EXPECT_FLOAT_EQ(out.front(), 0.0f);
}

TEST(Drums, EveryHitStartsFromSilenceAndSounds) {
    for (Drum d : {Drum::Kick, Drum::Snare, Drum::HatClosed, Drum::HatOpen, Drum::Clap, Drum::Rim,
                   Drum::Shaker, Drum::TomLow, Drum::TomHigh, Drum::Cowbell, Drum::Crash, Drum::Tin,
                   Drum::Brush}) {
        const dsp::Buffer b = render_drum(d, 1.0, 7);
        ASSERT_GT(b.size(), 100u);
        EXPECT_FLOAT_EQ(b[0], 0.0f);
        float peak = 0.0f;
        for (float x : b) peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.05f) << static_cast<int>(d);
        // A single hit may peak above 1.0, but not reach 2.0.
        EXPECT_LT(peak, 2.0f) << static_cast<int>(d);
    }
}

}  // namespace
}  // namespace vimbo::audio
