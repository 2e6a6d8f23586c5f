// The game's music: eight background loops, three mini-game loops and the credits song.
// Every melody here is our own; one "|" per bar.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "audio/instruments.hpp"
#include "audio/library.hpp"
#include "audio/sequencer.hpp"

namespace vimbo::audio::songs {

using dsp::Buffer;
namespace in = instruments;

namespace {

// Each song function builds a Song for n samples, sets its echo and in two cases swing, parses the
// chords, places melodies, accompaniment and drums over the same bars, and returns what finish
// mixes. The layers meet only through bar counts: chords, melody text and the numbers given to bar
// and drums have to agree, and expect_end reports a checked melody of the wrong length. Eleven
// songs loop, two of them over a noise bed, while discochino runs to a final chord.
std::vector<Chord> join(std::initializer_list<std::vector<Chord>> parts) {
    std::vector<Chord> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A phrase that does not end where it should would shift every later bar: say so loudly.
void expect_end(const Song& s, double got, double want_bar, const char* what) {
    // Beats are compared as written, before swing, with a small tolerance for rounding in the
    // summed lengths. A mismatch is only printed; the song is still built.
    if (std::fabs(got - s.bar(want_bar)) > 1e-6) {
        std::fprintf(stderr, "audio: %s ends at beat %.3f instead of bar %.0f\n", what, got,
                     want_bar);
    }
}

// The sample count n sets the tempo as well as the length, because Song spreads the meter's bars
// evenly over it.
Song looping(Meter m, int n) {
    return Song(m.beats_per_bar, m.bars, n, true);
}

// A soft hiss of rain with drops and the crackle of an old record.
Buffer rain_bed(int n) {
    // One second more than the loop, which Song::bed uses as overhang to blend into the start.
    Buffer b(static_cast<std::size_t>(n) + static_cast<std::size_t>(dsp::kRate));
    // Fixed seeds repeat the same rain each time. Drops and crackle draw from their own generator,
    // so changing them leaves the hiss as it is.
    dsp::Noise noise(0x4A1Bu), drops(0xD509u);
    dsp::OnePole lp, hp, drop_tone;
    lp.set_cutoff(2200.0);
    hp.set_cutoff(350.0);
    drop_tone.set_cutoff(5000.0);
    double drop_env = 0.0, drop_phase = 0.0, drop_hz = 3000.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float low = lp.lowpass(noise.next());
        // Taking a 350 Hz low pass away from a 2200 Hz one leaves the band between them.
        float s = (low - hp.lowpass(low)) * 0.5f;
        if (drops.uniform01() < 12.0f / 44100.0f) {  // about twelve drops a second
            // A new drop overwrites the one still fading, so one drop sounds at a time.
            drop_env = 0.4 + 0.6 * drops.uniform01();
            drop_hz = 2000.0 + 3000.0 * drops.uniform01();
        }
        // Adding up the phase keeps the sine unbroken when drop_hz jumps; working it out from i
        // would make a click.
        drop_phase += drop_hz / dsp::kRate;
        s += static_cast<float>(drop_env * std::sin(dsp::kTau * drop_phase)) * 0.15f;
        // This halves the drop about every 462 samples, near 10 ms at 44100 samples a second.
        drop_env *= 0.9985;
        // The crackle is single samples of filtered noise, about three a second.
        if (drops.uniform01() < 3.0f / 44100.0f) s += drop_tone.lowpass(drops.next() * 2.0f);
        b[i] = s;
    }
    return b;
}

// The murmur of a crowd between stalls: voices blurred into a slowly breathing band.
Buffer murmur_bed(int n) {
    Buffer b(static_cast<std::size_t>(n) + static_cast<std::size_t>(dsp::kRate));
    dsp::Noise noise(0x3A7u);
    dsp::Biquad band;
    band.bandpass(650.0, 0.8);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / dsp::kRate;
        // The two sines together swing by at most 0.4, so the level stays between 0.2 and 1.0 and
        // the murmur does not drop out.
        const double swell = 0.6 + 0.25 * std::sin(dsp::kTau * 0.23 * t) +
                             0.15 * std::sin(dsp::kTau * 0.61 * t + 1.0);
        b[i] = band.process(noise.next()) * static_cast<float>(swell);
    }
    return b;
}

}  // namespace

Buffer happyalley(int n) {
    // F major swing: two sunny A phrases and a bridge that walks round the circle of fifths
    Song s = looping(kHappyAlley, n);
    // Off-beat eighths land at 0.66 of the beat, close to the last third of a triplet. The hi-hat
    // pattern is written in eighths and shifts with them.
    s.set_swing(0.16);
    s.set_echo(0.75, 0.25);
    // The last :4 is needed: lengths carry over, so F6 after C7:2 would otherwise last 2 beats and
    // leave the phrase at 30 beats instead of 32.
    const auto a = parse_chords("F6:4 D7 Gm7 C7 F6 D7 Gm7:2 C7:2 F6:4");
    const auto b = parse_chords("Bb6:4 Bdim7 F6 D7 G7 G7 C7 C7");
    const auto prog = join({a, a, b});
    const char* phrase =
        "c5:.5 d5:.5 f5:1 a5:1 g5:.5 f5:.5 | f#5:1.5 a5:.5 d6:1 c6:1 | "
        "bb5:1 a5:.5 g5:.5 d5:1 f5:1 | e5:1.5 g5:.5 bb5:1 r:1 | c5:.5 d5:.5 f5:1 a5:1 c6:1 | "
        "d6:1 c6:.5 a5:.5 f#5:1 a5:1 | ";
    // The shared phrase holds six bars and ends in a bar line and a space, so the first note of
    // the ending stays a token of its own.
    const std::string a1 = std::string(phrase) + "g5:1 bb5:1 e5:1 g5:1 | f5:2 r:2";
    const std::string a2 = std::string(phrase) + "g5:.5 a5:.5 bb5:.5 g5:.5 e5:1 c5:1 | f5:3 r:1";
    const char* bridge =
        "d6:1.5 bb5:.5 g5:1 f5:1 | f5:1.5 ab5:.5 b5:1 d6:1 | c6:1.5 a5:.5 f5:1 c5:1 | "
        "d5:.5 f#5:.5 a5:.5 c6:.5 d6:2 | b5:1 a5:.5 g5:.5 f5:1 d5:1 | "
        "g5:.5 a5:.5 b5:.5 d6:.5 f6:2 | e6:1 d6:.5 c6:.5 bb5:1 g5:1 | "
        "e5:.5 f5:.5 g5:.5 bb5:.5 c6:1 r:1";
    const Instrument lead = in::square_lead(0.3);
    double end = s.melody(lead, 0, a1);
    end = s.melody(lead, end, a2);
    // Each part starts where the one before ended, so this single check also catches a slip in a1
    // or a2.
    expect_end(s, s.melody(lead, end, bridge), 24, "happyalley melody");
    // The bells double the bridge an octave up at half strength, from the bar where two A parts of
    // eight bars end.
    s.melody(in::bell(), s.bar(16), bridge, 0.5, 12);
    s.comp(in::epiano(), 0, prog, ".x.x", 1.0, 64, 0.9);
    // Two-beat chords cut the pattern short: Gm7:2 and C7:2 each get "R5".
    s.bass(in::pluck_bass(), 0, prog, "R585", 1.0, 41);
    s.drums(Drum::HatClosed, 0, 24, "x.xxx.xx", 0.7);
    s.drums(Drum::Kick, 0, 24, "x...x...", 0.7);
    s.drums(Drum::Brush, 0, 24, "..x...x.", 0.9);
    // Bars count from 0, so 7 and 15 close the two A parts. The two hits fall on beats 3 and 3.5
    // of the bar.
    s.drums(Drum::Tin, 7, 1, "......xx", 0.5);
    s.drums(Drum::Tin, 15, 1, "......xx", 0.5);
    return s.finish();
}

Buffer chase(int n) {
    // A minor chiptune: pumping octaves, racing arpeggios, a square-wave hero tune
    Song s = looping(kChase, n);
    s.set_echo(0.5, 0.2);
    const auto a = parse_chords("Am:4 F G E7 Am F Dm E7");
    const auto b = parse_chords("C:4 G Am F C G F E7");
    // Three parts of eight one-bar chords give the 24 bars that the melody check and the drum
    // calls count on.
    const auto prog = join({a, a, b});
    const char* head =
        "a5:.5 e5:.5 a5:.5 b5:.5 c6:1 b5:.5 a5:.5 | c6:.5 a5:.5 f5:.5 a5:.5 c6:1 d6:1 | "
        "b5:.5 g5:.5 d5:.5 g5:.5 b5:1 c6:.5 d6:.5 | e6:1.5 d6:.5 b5:1 g#5:1 | "
        "a5:.5 c6:.5 e6:.5 c6:.5 a5:.5 c6:.5 e6:1 | f6:1 e6:.5 d6:.5 c6:1 a5:1 | ";
    const std::string a1 =
        std::string(head) + "d6:.5 c6:.5 a5:.5 f5:.5 d5:1 f5:1 | e5:1 g#5:1 b5:1 e6:1";
    const std::string a2 =
        std::string(head) + "d6:.5 e6:.5 f6:.5 e6:.5 d6:.5 c6:.5 b5:1 | e6:2 b5:1 g#5:1";
    const char* bpart =
        "e6:1 g6:.5 e6:.5 c6:1 g5:1 | d6:1 b5:.5 d6:.5 g6:2 | e6:.5 d6:.5 c6:.5 b5:.5 a5:1 e5:1 | "
        "f5:.5 a5:.5 c6:.5 f6:.5 e6:1 c6:1 | g5:.5 c6:.5 e6:.5 g6:.5 e6:1 c6:1 | "
        "b5:.5 d6:.5 g6:.5 d6:.5 b5:1 g5:1 | a5:.5 c6:.5 f6:.5 e6:.5 d6:.5 c6:.5 a5:1 | "
        "b5:1 g#5:.5 b5:.5 e6:1 r:1";
    const Instrument lead = in::chip_lead();
    // A copy, so its narrower pulse and low gain leave the lead itself unchanged.
    Instrument echo_voice = in::chip_lead();
    echo_voice.pulse_width = 0.25;
    echo_voice.gain = 0.06;
    double end = s.melody(lead, 0, a1);
    end = s.melody(lead, end, a2);
    // This runs along with the lead, not after it: the second voice carries a2 an octave lower
    // from the same bar.
    s.melody(echo_voice, s.bar(8), a2, 1.0, -12);
    expect_end(s, s.melody(lead, end, bpart), 24, "chase melody");
    s.melody(echo_voice, s.bar(16), bpart, 1.0, -12);
    // Four quarter-beat steps make one turn per beat, on a triad root, third, fifth, third.
    s.arp(in::chip_arp(), 0, prog, "0121", 0.25, 57);
    s.bass(in::triangle_bass(), 0, prog, "R8R8R8R8", 0.5, 45);
    s.drums(Drum::Kick, 0, 24, "x...x...x...x...");
    s.drums(Drum::Snare, 0, 24, "....x.......x...", 0.8);
    s.drums(Drum::HatClosed, 0, 24, "x.x.x.x.x.x.x.x.", 0.6);
    // Fills go on top of the steady snare in the last bar of each part. They strike steps 10, 12,
    // 13, 14 and 15 of 16, so step 12 sounds in both patterns.
    for (int fill : {7, 15, 23}) s.drums(Drum::Snare, fill, 1, "..........x.xxxx", 0.6);
    s.hit(Drum::Crash, 0, 0.6);
    // Marks the start of the B part, as the crash at beat 0 marks each return of the loop.
    s.hit(Drum::Crash, s.bar(16), 0.6);
    return s.finish();
}

Buffer bossa(int n) {
    // D major bossa nova: nylon guitar, a breathy flute, a lazy afternoon
    Song s = looping(kBossa, n);
    s.set_echo(0.75, 0.3, 2500.0);
    // Sixteen one-bar chords. The closing A7sus4 leads back to the Dmaj7 at the top of the loop.
    const auto prog =
        parse_chords("Dmaj7:4 Dmaj7 Em7 A7 F#m7 B7 Em7 A7 Gmaj7 Gm6 F#m7 B7 Em7 A7 Dmaj7 A7sus4");
    const char* tune =
        "f#5:1.5 e5:.5 f#5:1 a5:1 | c#6:3 r:1 | b5:1.5 a5:.5 g5:1 e5:1 | g5:2 e5:.5 f#5:.5 g5:1 | "
        "a5:1.5 g#5:.5 a5:1 c#6:1 | d#6:2 b5:1 a5:1 | g5:1.5 f#5:.5 e5:1 d5:1 | e5:3 r:1 | "
        "f#5:1 g5:.5 b5:.5 d6:2 | d6:1 bb5:.5 g5:.5 e5:2 | c#6:1.5 a5:.5 e5:2 | "
        "d#5:1 f#5:.5 a5:.5 b5:2 | g5:1.5 b5:.5 d6:1 b5:1 | c#6:1.5 a5:.5 g5:1 e5:1 | f#5:4 | "
        "e5:1 d5:.5 e5:.5 a4:2";
    expect_end(s, s.melody(in::flute(), 0, tune), 16, "bossa melody");
    // Strikes fall at beats 0, 1.5 and 3 of each chord. The dots after them end each stab after
    // half a beat.
    s.comp(in::nylon_guitar(), 0, prog, "x..x..x.", 0.5, 60);
    s.pad(in::warm_pad(), 0, prog, 67, 0.6);
    // Dashes hold the root for three steps, 1.5 beats, which Song::bass trims to 1.38; the fifth
    // then leads into the next root.
    s.bass(in::pluck_bass(), 0, prog, "R--5R--5", 0.5, 38);
    s.drums(Drum::Rim, 0, 16, "x..x..x...x.x...", 0.45);
    s.drums(Drum::Shaker, 0, 16, "xoxoxoxoxoxoxoxo", 0.6);
    s.drums(Drum::Kick, 0, 16, "x..xx..x", 0.45);
    return s.finish(0.75f);
}

Buffer waltz(int n) {
    // B flat major waltz on the rooftops: accordion tune, oom-pah-pah underneath
    Song s = looping(kWaltz, n);
    s.set_echo(1.0, 0.25, 2500.0);
    // One chord per bar of three beats. The four rows of eight match the four strains of the tune,
    // 32 bars in all.
    const auto prog = parse_chords(
        "Bb:3 Gm Eb F7 Bb Gm Cm7 F7 "
        "Bb Bb7 Eb Ebm Bb G7 Cm7 F7 "
        "Gm D7 Gm G7 Cm F7 Bb F7 "
        "Bb Gm Eb F7 Bb Gm Cm7 F7");
    // The first and last strains share these six bars and differ in the two bars added to them.
    const char* open =
        "d5:2 f5:1 | bb5:2 a5:1 | g5:1.5 f5:.5 eb5:1 | c5:2 a4:1 | d5:1 f5:1 bb5:1 | d6:2 c6:1 | ";
    const std::string a = std::string(open) + "bb5:1.5 g5:.5 eb5:1 | f5:3";
    const char* a2 =
        "d5:2 f5:1 | ab5:2 g5:1 | g5:1 bb5:1 eb6:1 | gb5:2 f5:1 | f5:1.5 d5:.5 bb4:1 | "
        "b4:1 d5:1 f5:1 | eb5:1 d5:1 c5:1 | a4:2 r:1";
    const char* bridge =
        "g5:1 a5:1 bb5:1 | a5:2 f#5:1 | g5:1 bb5:1 d6:1 | f6:2 d6:1 | eb6:1.5 d6:.5 c6:1 | "
        "a5:2 c6:1 | bb5:1 f5:1 d5:1 | c5:2 eb5:1";
    const std::string last = std::string(open) + "eb5:1 g5:1 bb5:1 | a5:2 f5:1";
    const Instrument lead = in::accordion();
    double end = s.melody(lead, 0, a);
    end = s.melody(lead, end, a2);
    end = s.melody(lead, end, bridge);
    expect_end(s, s.melody(lead, end, last), 32, "waltz melody");
    s.melody(in::bell(), s.bar(16), bridge, 0.4, 12);
    // The bass takes the first beat of the bar and the guitar's ".xx" in the next call takes the
    // other two.
    s.bass(in::pluck_bass(), 0, prog, "R..", 1.0, 46);
    s.comp(in::nylon_guitar(), 0, prog, ".xx", 1.0, 62, 0.8);
    // These are the bridge chords, the third row of prog written out again, so a change to one has
    // to be made in both.
    s.pad(in::strings(), s.bar(16), parse_chords("Gm:3 D7 Gm G7 Cm F7 Bb F7"), 65, 0.8);
    s.drums(Drum::Kick, 0, 32, "x..", 0.45);
    s.drums(Drum::Brush, 0, 32, ".xx", 0.6);
    return s.finish(0.75f);
}

Buffer nightmarket(int n) {
    // E minor pentatonic: lanterns, a bowed fiddle, a zither and hand drums
    Song s = looping(kNightMarket, n);
    s.set_echo(0.75, 0.3);
    // Sixteen bars lie under the fiddle tune and the last four, C D Em Em, under the zither's
    // interlude.
    const auto prog = parse_chords("Em:4 D C D Em D C Bm Am Em Am Em C D Em Em C D Em Em");
    const char* tune =
        "e5:1 g5:.5 a5:.5 b5:1.5 a5:.5 | d6:1 b5:.5 a5:.5 g5:1 a5:1 | "
        "g5:.5 e5:.5 g5:1 a5:1.5 g5:.5 | e5:1 d5:1 e5:2 | b5:1 d6:.5 e6:.5 d6:1.5 b5:.5 | "
        "a5:1 b5:.5 a5:.5 g5:1 e5:1 | g5:1.5 a5:.5 b5:1 d6:1 | b5:3 r:1 | "
        "e6:1.5 d6:.5 b5:1 a5:1 | g5:.5 a5:.5 b5:1 e5:2 | a5:1 b5:.5 d6:.5 e6:1 g6:1 | "
        "e6:3 d6:1 | e6:.5 d6:.5 b5:1 a5:1 g5:1 | a5:1 b5:1 d6:1 a5:1 | "
        "b5:1.5 a5:.5 g5:1 e5:1 | e5:4";
    // The closing r:4 is silent but fills the fourth bar; without it the check would find an end
    // at bar 19 instead of 20.
    const char* interlude =
        "g6:.5 e6:.5 d6:.5 b5:.5 a5:.5 g5:.5 e5:1 | a5:.5 b5:.5 d6:.5 e6:.5 d6:2 | "
        "b5:1 a5:1 g5:1 e5:1 | r:4";
    expect_end(s, s.melody(in::fiddle(), 0, tune), 16, "nightmarket melody");
    // The interlude starts from a fixed bar rather than from the fiddle's end, so a slip in the
    // tune does not move it.
    expect_end(s, s.melody(in::zither(), s.bar(16), interlude, 1.2), 20, "nightmarket interlude");
    // The chords are plain triads, so digit 3 is the root an octave up. The low velocity keeps the
    // pattern behind the fiddle.
    s.arp(in::zither(), 0, prog, "01230321", 0.5, 52, 0.45);
    s.bass(in::pluck_bass(), 0, prog, "R..5R.5.", 0.5, 40);
    s.drums(Drum::TomLow, 0, 20, "x.....x.x.......", 0.7);
    s.drums(Drum::TomHigh, 0, 20, "....x.......x.x.", 0.5);
    s.drums(Drum::Rim, 0, 20, "..x...x...x...xx", 0.35);
    s.drums(Drum::Shaker, 0, 20, "x.x.x.x.x.x.x.x.", 0.45);
    // A crash and a low tom on the same beat make one gong stroke, at the start and at bars 8 and
    // 16, where the interlude begins.
    for (int gong : {0, 8, 16}) {
        s.hit(Drum::Crash, s.bar(gong), 0.5);
        s.hit(Drum::TomLow, s.bar(gong), 0.8);
    }
    // The bed is built from the song's own n, so its extra second lies just past the loop point,
    // where the cross-fade reads it.
    s.bed(murmur_bed(n), 0.05f);
    return s.finish(0.75f);
}

Buffer rainy(int n) {
    // E flat major lo-fi: worn keys, a lazy beat, rain on the window
    Song s = looping(kRainy, n);
    // A light swing: the off-beat eighth moves from 0.5 to 0.56 of the beat.
    s.set_swing(0.06);
    s.set_echo(0.75, 0.35, 1800.0);
    const auto half = parse_chords("Fm9:4 Bb7 Ebmaj7 Cm7 Abmaj7 Gm7 Fm7 Bb7sus4");
    const auto prog = join({half, half});
    const char* first =
        "g5:1.5 ab5:.5 c6:1 bb5:1 | ab5:2 f5:1 r:1 | g5:1 bb5:.5 d6:1.5 c6:1 | bb5:2 g5:2 | "
        "c6:1.5 bb5:.5 g5:1 eb5:1 | f5:1.5 g5:.5 bb5:2 | ab5:1 g5:.5 f5:.5 eb5:1 c5:1 | "
        "eb5:3 r:1";
    const char* second =
        "c6:2 bb5:1 g5:1 | ab5:3 r:1 | bb5:1 d6:1 g6:2 | f6:1.5 eb6:.5 d6:1 bb5:1 | "
        "c6:2 eb6:2 | d6:1.5 bb5:.5 g5:2 | ab5:1 c6:1 bb5:1 g5:1 | f5:2 r:2";
    Instrument soft = in::square_lead(0.5);
    soft.cutoff = 1300.0;
    // Each note opens at 1300 + 700 = 2000 Hz and settles back to 1300.
    soft.env_cutoff = 700.0;
    soft.gain = 0.14;
    soft.echo = 0.35;
    // The lead plays eight bars an octave below the written pitch. The bells take over at its end,
    // so the check after them covers both halves.
    const double end = s.melody(soft, 0, first, 1.0, -12);
    expect_end(s, s.melody(in::bell(), end, second, 1.3), 16, "rainy melody");
    // Dashes hold the first chord for six steps, 3 beats, and the second for two, 1 beat, so the
    // keys fill the bar without a rest.
    s.comp(in::lofi_keys(), 0, prog, "x-----x-", 0.5, 63, 0.9);
    Instrument bass = in::triangle_bass();
    bass.gain = 0.36;
    // The root takes 2 beats, then comes 1 beat of rest and the fifth for the last beat.
    s.bass(bass, 0, prog, "R---..5-", 0.5, 39);
    s.drums(Drum::Kick, 0, 16, "x.......x.x.....", 0.8);
    s.drums(Drum::Rim, 0, 16, "....x.......x...", 0.5);
    // Same steps as the rim but weaker, so each backbeat is heard as one blended hit.
    s.drums(Drum::Snare, 0, 16, "....x.......x...", 0.3);
    s.drums(Drum::HatClosed, 0, 16, "x.o.x.o.x.o.x.o.", 0.5);
    s.bed(rain_bed(n), 0.09f);
    return s.finish(0.7f);
}

Buffer tincan(int n) {
    // G dorian funk: clavinet chops, slap bass and the clink of tin cans
    Song s = looping(kTinCan, n);
    s.set_echo(0.5, 0.2);
    const auto prog =
        parse_chords("Gm7:4 Gm7 C9 C9 Gm7 Gm7 C9 C9 Ebmaj7 Ebmaj7 D7 D7 Gm7 C9 Gm7 D7");
    const char* riff =
        "r:1 bb5:.5 c6:.5 d6:.75 bb5:.25 g5:.5 f5:.5 | g5:1.5 bb5:.5 r:1 f5:.25 g5:.75 | "
        "r:1 e6:.5 d6:.5 c6:.5 bb5:.5 g5:1 | ";
    // Three bars of riff and one of ending; this and a2 fill the eight bars before the lift.
    const std::string a = std::string(riff) + "bb5:.75 c6:.25 r:1 g5:.5 e5:.5 f5:.5 f#5:.5";
    const std::string a2 = std::string(riff) + "bb5:.75 c6:.25 r:1 d6:.5 c6:.5 bb5:.5 a5:.5";
    const char* lift =
        "g6:2 f6:.5 d6:.5 bb5:1 | d6:1.5 c6:.5 bb5:1 g5:1 | f#6:2 e6:.5 d6:.5 c6:1 | "
        "a5:1.5 c6:.5 d6:2 | d6:.5 bb5:.5 g5:.5 bb5:.5 d6:1 f6:1 | e6:1 d6:.5 c6:.5 bb5:1 g5:1 | "
        "bb5:.5 c6:.5 d6:.5 f6:.5 g6:2 | f#6:1 d6:1 a5:1 r:1";
    const Instrument lead = in::square_lead(0.3);
    double end = s.melody(lead, 0, a);
    end = s.melody(lead, end, a2);
    expect_end(s, s.melody(lead, end, lift), 16, "tincan melody");
    s.comp(in::clav(), 0, prog, "x.xx..x.x.x..x.x", 0.25, 64, 0.9);
    // Brass plays only in bars 8 to 11 and its chords repeat those bars of prog, so the two have
    // to be kept in step. The cowbell covers the same four bars.
    s.comp(in::brass(), s.bar(8), parse_chords("Ebmaj7:4 Ebmaj7 D7 D7"), "x..x....x.x.....", 0.25,
           67, 0.8);
    s.bass(in::slap_bass(), 0, prog, "R..R..8.R.R.5.7.", 0.25, 43);
    s.drums(Drum::Kick, 0, 16, "x..x......x..x..");
    // The o steps are ghost notes at 0.9 * 0.45 = 0.405, around the full hits on steps 4 and 12.
    s.drums(Drum::Snare, 0, 16, "....x..o.o..x..o", 0.9);
    // The two dots at the end leave step 14 free for the open hat in the next call.
    s.drums(Drum::HatClosed, 0, 16, "xoxoxoxoxoxoxo..", 0.6);
    s.drums(Drum::HatOpen, 0, 16, "..............x.", 0.45);
    s.drums(Drum::Tin, 0, 16, "...x......x....x", 0.7);
    s.drums(Drum::Cowbell, 8, 4, "x..x..x...x.x...", 0.3);
    return s.finish();
}

Buffer sunset(int n) {
    // A major ballad: rippling electric piano, strings, a singing lead at half-time
    Song s = looping(kSunset, n);
    s.set_echo(0.75, 0.35, 2200.0);
    const auto prog = parse_chords("A:4 E F#m D A E D E F#m C#m D A Bm7 C#m7 D E7sus4");
    const char* tune =
        "c#6:1.5 b5:.5 a5:1 e5:1 | g#5:1.5 a5:.5 b5:2 | a5:1 c#6:1 f#6:1.5 e6:.5 | "
        "d6:3 c#6:.5 b5:.5 | c#6:1.5 b5:.5 a5:1 c#6:1 | e6:2 b5:2 | a5:1 f#5:1 d6:1.5 c#6:.5 | "
        "b5:4 | a5:1.5 b5:.5 c#6:2 | e6:1.5 c#6:.5 g#5:2 | f#5:1 a5:1 d6:1 f#6:1 | e6:3 c#6:1 | "
        "d6:1.5 c#6:.5 b5:1 a5:1 | g#5:1.5 a5:.5 b5:1 e6:1 | f#6:2 e6:1 d6:1 | "
        "e6:1.5 d6:.5 b5:2";
    Instrument sing = in::square_lead(0.45);
    sing.cutoff = 1800.0;
    sing.vibrato_semis = 0.18;
    sing.gain = 0.16;
    sing.echo = 0.35;
    expect_end(s, s.melody(sing, 0, tune, 1.0, -12), 16, "sunset melody");
    // Up and down over four tones: digit 3 is the octave on the triads and the seventh on a chord
    // such as Bm7.
    s.arp(in::epiano(), 0, prog, "01232123", 0.5, 57, 0.9);
    s.pad(in::strings(), 0, prog, 64, 0.9);
    Instrument bass = in::saw_bass();
    bass.cutoff = 220.0;
    // The filter starts each note at 220 + 500 = 720 Hz and closes to 220, which gives the long
    // notes a clear attack.
    bass.env_cutoff = 500.0;
    s.bass(bass, 0, prog, "R---5---", 0.5, 45);
    s.drums(Drum::Kick, 0, 16, "x......x..x.....", 0.8);
    // One clap per bar, on step 8 of 16, makes the half-time feel.
    s.drums(Drum::Clap, 0, 16, "........x.......", 0.5);
    s.drums(Drum::HatClosed, 0, 16, "x.x.x.x.x.x.x.x.", 0.35);
    s.hit(Drum::Crash, 0, 0.4);
    s.hit(Drum::Crash, s.bar(8), 0.4);
    return s.finish(0.75f);
}

Buffer mini_basket(int n) {
    // C major arena organ: clap along, go team
    Song s = looping(kMiniBasket, n);
    s.set_echo(0.5, 0.2);
    const auto prog = parse_chords("C:4 F G C Am F G G7 C F G G");
    const char* tune =
        "c5:.5 e5:.5 g5:.5 c6:1 g5:.5 c6:1 | a5:.5 c6:.5 a5:.5 f5:1 a5:.5 c6:1 | "
        "b5:.5 d6:.5 b5:.5 g5:.5 d6:1 b5:1 | c6:2 g5:.5 e5:.5 c5:1 | "
        "e5:.5 a5:.5 c6:.5 e6:1.5 d6:.5 c6:.5 | a5:.5 c6:.5 f6:1.5 e6:.5 d6:.5 c6:.5 | "
        "b5:1 d6:1 g6:1.5 f6:.5 | d6:.5 b5:.5 g5:.5 b5:.5 d6:.5 f6:.5 g6:1 | "
        "e6:1 g6:1 e6:.5 c6:1.5 | f6:1 a6:1 f6:.5 c6:1.5 | "
        "d6:.5 e6:.5 f6:.5 g6:.5 f6:.5 e6:.5 d6:1 | b5:1 c6:.5 d6:.5 g5:2";
    expect_end(s, s.melody(in::organ(), 0, tune, 1.0, -12), 12, "mini_basket melody");
    Instrument top = in::chip_lead();
    top.gain = 0.06;
    // The same text as the organ's, at written pitch and an octave above it, so the organ's length
    // check serves for both.
    s.melody(top, 0, tune);
    s.comp(in::organ(), 0, prog, ".x.x", 1.0, 58, 0.6);
    // A strike on each beat with a dot after it, so each note lasts under half a beat and the line
    // stays bouncy.
    s.bass(in::saw_bass(), 0, prog, "R.R.5.8.", 0.5, 36);
    s.drums(Drum::Kick, 0, 12, "x...x...x...x...");
    s.drums(Drum::Clap, 0, 12, "....x.......x...", 0.8);
    s.drums(Drum::HatClosed, 0, 12, "xoxoxoxoxoxoxoxo", 0.45);
    s.hit(Drum::Crash, 0, 0.5);
    return s.finish();
}

Buffer mini_abc(int n) {
    // G major schoolyard: a bouncing marimba tune over pizzicato bass
    Song s = looping(kMiniAbc, n);
    s.set_echo(0.5, 0.2);
    const auto prog = parse_chords("G:4 Em C D G Em Am7 D7 C D G D7");
    const char* tune =
        "g5:.5 b5:.5 d6:.5 b5:.5 g5:.5 r:.5 d5:1 | e5:.5 g5:.5 b5:.5 g5:.5 e5:1 r:1 | "
        "c6:.5 b5:.5 a5:.5 g5:.5 e5:.5 g5:.5 c6:1 | d6:1.5 c6:.5 b5:.5 a5:.5 f#5:1 | "
        "g5:.5 a5:.5 b5:.5 d6:.5 g6:1 d6:1 | e6:.5 d6:.5 b5:.5 g5:.5 e5:1 g5:1 | "
        "a5:.5 c6:.5 e6:.5 c6:.5 a5:.5 g5:.5 e5:1 | f#5:1 a5:.5 c6:.5 d6:2 | "
        "e6:.5 e6:.5 d6:.5 c6:.5 d6:1 e6:1 | f#6:.5 f#6:.5 e6:.5 d6:.5 e6:1 f#6:1 | "
        "g6:1.5 d6:.5 b5:1 g5:1 | a5:.5 b5:.5 c6:.5 a5:.5 f#5:1 d5:1";
    expect_end(s, s.melody(in::marimba(), 0, tune), 12, "mini_abc melody");
    // Bars 8 and 9 of the tune, copied out and doubled an octave higher at half strength. An edit
    // to those bars has to be made here as well.
    s.melody(in::bell(), s.bar(8),
             "e6:.5 e6:.5 d6:.5 c6:.5 d6:1 e6:1 | "
             "f#6:.5 f#6:.5 e6:.5 d6:.5 e6:1 f#6:1",
             0.5, 12);
    // Chords fall on beats 1 and 3, counted from 0, together with the rim, while the kick takes 0
    // and 2.
    s.comp(in::nylon_guitar(), 0, prog, ".x.x", 1.0, 62, 0.6);
    s.bass(in::pluck_bass(), 0, prog, "R.5.R.5.", 0.5, 43);
    s.drums(Drum::Kick, 0, 12, "x...x...", 0.8);
    s.drums(Drum::Rim, 0, 12, "..x...x.", 0.5);
    s.drums(Drum::Shaker, 0, 12, "xoxoxoxo", 0.5);
    return s.finish();
}

Buffer mini_western(int n) {
    // E minor showdown: a lonely whistle, a twanging guitar and a galloping horse
    Song s = looping(kMiniWestern, n);
    s.set_echo(0.75, 0.35, 2500.0);
    const auto prog = parse_chords("Em:4 Em Am Em C B7 Em Em Am Em B7 B7");
    const char* tune =
        "e5:1 b5:1.5 a5:.5 b5:1 | g5:.5 a5:.5 b5:.5 g5:.5 e5:2 | a5:1 c6:1.5 b5:.5 a5:1 | "
        "g5:1 e5:1 b4:2 | e5:1 g5:1 c6:1.5 b5:.5 | a5:1 f#5:1 d#5:2 | "
        "e5:1.5 f#5:.5 g5:1 b5:1 | e6:4 | c6:1.5 b5:.5 a5:1 e5:1 | g5:1.5 f#5:.5 e5:1 b4:1 | "
        "d#5:1 f#5:1 a5:1 b5:1 | b5:2 a5:1 f#5:1";
    expect_end(s, s.melody(in::whistle(), 0, tune), 12, "mini_western melody");
    // One guitar plays both parts: low notes on beats 0 and 2 here, chords on 1 and 3 in the next
    // call.
    s.bass(in::twang_guitar(), 0, prog, "R.5.", 1.0, 40);
    s.comp(in::twang_guitar(), 0, prog, ".x.x", 1.0, 59, 0.55);
    // The gallop is one longer and two short strokes per beat, steps 0, 2 and 3 of each group of
    // four.
    s.drums(Drum::TomLow, 0, 12, "x.xxx.xxx.xxx.xx", 0.45);
    s.drums(Drum::Kick, 0, 12, "x.......x.......", 0.6);
    s.drums(Drum::Rim, 0, 12, "....x.......x...", 0.35);
    return s.finish(0.75f);
}

Buffer discochino(int n) {
    // A minor disco for the credits: intro, verse, chorus, break, verse, chorus,
    // ride-out, final chord
    Song s(kDiscoChino.beats_per_bar, kDiscoChino.bars, n, false);
    s.set_echo(0.75, 0.3);
    const auto intro = parse_chords("Am7:4 D9 Am7 D9");
    const auto verse = parse_chords("Am7:4 D9 Am7 D9 Fmaj7 E7 Am7 E7");
    const auto chorus = parse_chords("Fmaj7:4 G Em7 Am7 Dm7 G Cmaj7 E7");
    const auto verse2 = parse_chords("Am7:4 D9 Fmaj7 E7");
    // an instrumental ride-out, so that the song lasts as long as the scroll
    const auto outro = parse_chords("Am7:4 D9 Am7 D9 Fmaj7 E7");
    // Sections start at bars 0, 4, 12, 20, 24, 28 and 36. These numbers are written out in the
    // calls below, so changing the length of one section means moving each later one.
    const auto song = join({intro, verse, chorus, intro, verse2, chorus, outro});  // 42 bars
    const char* verse_tune =
        "e5:.5 g5:.5 a5:1 r:.5 c6:.5 a5:1 | f#5:.5 a5:.5 c6:.5 d6:.5 e6:1 d6:1 | "
        "c6:.5 a5:.5 g5:.5 e5:.5 g5:1 a5:1 | r:1 f#5:.5 a5:.5 d6:1 c6:1 | "
        "a5:1.5 g5:.5 a5:1 c6:1 | b5:1.5 g#5:.5 e5:1 d6:1 | c6:1 b5:.5 a5:.5 e5:1 g5:1 | "
        "g#5:2 b5:1 r:1";
    // Four bars taken from the first verse, its first two and its fifth and sixth, to match the
    // chords in verse2.
    const char* verse2_tune =
        "e5:.5 g5:.5 a5:1 r:.5 c6:.5 a5:1 | f#5:.5 a5:.5 c6:.5 d6:.5 e6:1 d6:1 | "
        "a5:1.5 g5:.5 a5:1 c6:1 | b5:1.5 g#5:.5 e5:1 d6:1";
    const char* chorus_tune =
        "a5:.5 a5:.5 c6:.5 e6:1.5 d6:.5 c6:.5 | b5:.5 b5:.5 d6:.5 g6:1.5 f6:.5 e6:.5 | "
        "e6:1 g6:1 b5:1 d6:1 | c6:1.5 b5:.5 a5:2 | f5:.5 a5:.5 c6:.5 f6:1.5 e6:.5 d6:.5 | "
        "d6:.5 d6:.5 b5:.5 g6:1.5 f6:.5 d6:.5 | e6:1 g6:1 b6:1.5 a6:.5 | g#6:2 e6:1 b5:1";
    const Instrument lead = in::disco_lead();
    // Each checked melody starts at its own section's bar and should end where the next one
    // starts, so a slip in one does not shift the others.
    expect_end(s, s.melody(lead, s.bar(4), verse_tune), 12, "disco verse");
    expect_end(s, s.melody(lead, s.bar(12), chorus_tune), 20, "disco chorus");
    // The break has no lead and no pad, so the arpeggio and the bells carry bars 20 to 23.
    s.arp(in::chip_arp(), s.bar(20), intro, "0123", 0.25, 57, 1.3);
    s.melody(in::bell(), s.bar(20), "e6:2 d6:2 | c6:2 a5:2 | e6:2 g6:2 | f#6:4", 0.8);
    expect_end(s, s.melody(lead, s.bar(24), verse2_tune), 28, "disco verse 2");
    expect_end(s, s.melody(lead, s.bar(28), chorus_tune), 36, "disco chorus 2");
    // Strings join the tune an octave lower in the second chorus only, which lifts it above the
    // first.
    s.melody(in::strings(), s.bar(28), chorus_tune, 1.5, -12);

    s.bass(in::saw_bass(), 0, song, "R8R8R8R8", 0.5, 45);
    // Pads are placed in separate calls to leave the intro and the break without them.
    s.pad(in::strings(), s.bar(4), join({verse, chorus}), 64, 0.9);
    s.pad(in::strings(), s.bar(24), join({verse2, chorus}), 64, 0.9);
    // Strikes on steps 2, 6, 10 and 14 fall halfway between the beats, where the open hat also
    // sounds.
    s.comp(in::clav(), s.bar(4), join({verse, chorus}), "..x...x...x...x.", 0.25, 67, 0.8);
    s.comp(in::clav(), s.bar(24), join({verse2, chorus}), "..x...x...x...x.", 0.25, 67, 0.8);
    // the ride-out: arpeggios and bells over the groove
    s.arp(in::chip_arp(), s.bar(36), outro, "0123", 0.25, 57, 1.3);
    s.melody(in::bell(), s.bar(36),
             "e6:2 d6:2 | c6:2 a5:2 | e6:2 g6:2 | f#6:4 | a5:2 c6:2 | b5:2 g#5:2", 0.8);
    s.pad(in::strings(), s.bar(36), outro, 64, 0.7);

    s.drums(Drum::Kick, 0, 42, "x...x...x...x...");
    s.drums(Drum::Clap, 0, 42, "....x.......x...", 0.8);
    // Silent on just the four steps that the open hat takes, so the two patterns interlock.
    s.drums(Drum::HatClosed, 0, 42, "xx.xxx.xxx.xxx.x", 0.3);
    s.drums(Drum::HatOpen, 4, 38, "..x...x...x...x.", 0.45);
    // These are the last bars before a new section or the final chord. High tom on steps 12 and 14
    // and low tom on 13 and 15 alternate through the last beat.
    for (int fill : {11, 19, 27, 35, 41}) s.drums(Drum::TomHigh, fill, 1, "............x.x.", 0.6);
    for (int fill : {11, 19, 27, 35, 41}) s.drums(Drum::TomLow, fill, 1, ".............x.x", 0.7);
    // The second verse at bar 24 starts without a crash; the one at bar 42 is placed with the
    // final chord.
    for (int crash : {4, 12, 20, 28, 36}) s.hit(Drum::Crash, s.bar(crash), 0.6);

    // the final chord: everything lands on A minor and rings out
    const double last = s.bar(42);
    s.hit(Drum::Crash, last, 0.9);
    s.hit(Drum::Kick, last, 1.0);
    // Note 81 is a5, 6 * 12 + 9, and the bass note 45 is a2, so the chord has its root at top and
    // bottom.
    s.note(lead, last, 2.5, 81, 1.0);
    s.pad(in::strings(), last, parse_chords("Am:2.5"), 64, 1.2);
    // Brass lets go half a beat before the strings, lead and bass.
    s.pad(in::brass(), last, parse_chords("Am:2"), 69, 0.8);
    s.note(in::saw_bass(), last, 2.5, 45, 1.0);
    return s.finish();
}

}  // namespace vimbo::audio::songs
