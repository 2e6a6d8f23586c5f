/*
 * Builds the instrument presets for the songs and jingles. Each function starts from a default
 * Instrument, changes just the settings that give its sound and returns it by value, so nothing is
 * shared between calls and whatever a preset leaves out keeps its default. The choice of voice
 * decides which group of settings shapes the tone: waves and filter, FM, plucked string or organ
 * partials. The gains differ widely from preset to preset, so one instrument cannot be swapped for
 * another without checking the balance of the piece.
 */
#include "audio/instruments.hpp"

namespace vimbo::audio::instruments {

using dsp::Wave;

// The caller picks the width, which changes the colour of the square wave. Since the result is a
// copy, the game-over jingle can widen its vibrato without touching other uses.
Instrument square_lead(double pulse_width) {
    Instrument i;
    i.wave = Wave::Square;
    i.pulse_width = pulse_width;
    i.env = {0.006, 0.15, 0.65, 0.09};
    i.cutoff = 3200.0;
    i.env_cutoff = 2500.0;
    i.filter_decay = 0.12;
    i.vibrato_hz = 5.5;
    i.vibrato_semis = 0.12;
    i.vibrato_delay = 0.22;
    i.gain = 0.17;
    i.echo = 0.25;
    return i;
}

Instrument chip_lead() {
    Instrument i;
    i.wave = Wave::Square;
    i.pulse_width = 0.5;
    i.env = {0.002, 0.08, 0.7, 0.04};
    i.vibrato_hz = 6.0;
    i.vibrato_semis = 0.15;
    i.vibrato_delay = 0.18;
    i.gain = 0.13;
    i.echo = 0.15;
    return i;
}

// About half the gain of chip_lead and a much narrower pulse, so quick broken chords stay thin
// beneath a lead. Filter, vibrato and echo keep their defaults.
Instrument chip_arp() {
    Instrument i;
    i.wave = Wave::Square;
    i.pulse_width = 0.125;
    i.env = {0.001, 0.06, 0.35, 0.02};
    i.gain = 0.07;
    return i;
}

Instrument triangle_bass() {
    Instrument i;
    i.wave = Wave::Triangle;
    i.env = {0.003, 0.12, 0.8, 0.04};
    i.gain = 0.42;
    return i;
}

Instrument saw_bass() {
    Instrument i;
    i.wave = Wave::Saw;
    i.sub = 0.6;
    i.env = {0.003, 0.2, 0.6, 0.05};
    i.cutoff = 320.0;
    i.env_cutoff = 1400.0;
    i.filter_decay = 0.07;
    i.q = 1.2;
    i.gain = 0.32;
    return i;
}

// Compared with saw_bass, the filter setting decays faster, 0.045 against 0.07, and has a larger
// envelope amount and a higher q, which sharpens the start of each note.
Instrument slap_bass() {
    Instrument i;
    i.wave = Wave::Saw;
    i.mix2 = 0.5;
    i.wave2 = Wave::Square;
    i.sub = 0.7;
    i.env = {0.002, 0.25, 0.45, 0.05};
    i.cutoff = 260.0;
    i.env_cutoff = 2600.0;
    i.filter_decay = 0.045;
    i.q = 1.8;
    i.gain = 0.3;
    return i;
}

Instrument pluck_bass() {
    Instrument i;
    i.voice = Voice::Pluck;
    // The plucked presets differ mainly in this value: 0.8 here, 0.45 for the nylon guitar, 0.1
    // for the twang and 0.05 for the zither.
    i.pluck_damp = 0.8;
    i.env = {0.001, 0.1, 1.0, 0.08};
    i.gain = 0.55;
    return i;
}

Instrument epiano() {
    Instrument i;
    i.voice = Voice::Fm;
    i.fm_ratio = 1.0;
    i.fm_index = 1.6;
    i.fm_decay = 0.35;
    i.env = {0.003, 1.4, 0.35, 0.3};
    i.gain = 0.12;
    i.echo = 0.15;
    return i;
}

Instrument lofi_keys() {
    // Starting from epiano means that a change to its voice, fm_ratio, fm_decay or gain reaches
    // this preset too; the settings below are its own.
    Instrument i = epiano();
    i.fm_index = 1.1;
    i.vibrato_hz = 0.6;  // a worn tape, slowly wavering
    i.vibrato_semis = 0.09;
    i.vibrato_delay = 0.0;
    i.env = {0.008, 1.8, 0.3, 0.5};
    i.echo = 0.3;
    return i;
}

Instrument bell() {
    Instrument i;
    i.voice = Voice::Fm;
    // A ratio that is not a whole number puts FM side tones off the harmonic series, at 2.5 and
    // 4.5 times the note for example, which is what sounds metallic.
    i.fm_ratio = 3.5;
    i.fm_index = 2.2;
    i.fm_decay = 0.25;
    i.env = {0.001, 1.2, 0.0, 0.4};
    i.gain = 0.1;
    i.echo = 0.35;
    return i;
}

Instrument marimba() {
    Instrument i;
    i.voice = Voice::Fm;
    i.fm_ratio = 4.0;
    i.fm_index = 1.4;
    // The FM brightness is far shorter than the bell's 0.25, so it marks only the strike and
    // leaves a plain tone behind it.
    i.fm_decay = 0.03;
    i.env = {0.001, 0.45, 0.0, 0.12};
    i.gain = 0.3;
    i.echo = 0.12;
    return i;
}

Instrument strings() {
    Instrument i;
    i.wave = Wave::Saw;
    i.mix2 = 0.9;
    i.detune2 = 0.1;
    i.env = {0.35, 0.4, 0.85, 0.5};
    i.cutoff = 1900.0;
    i.q = 0.6;
    i.vibrato_hz = 5.0;
    i.vibrato_semis = 0.05;
    i.vibrato_delay = 0.3;
    // The lowest gain of the presets: pads sound several notes at once, and their levels add up.
    i.gain = 0.045;
    i.echo = 0.2;
    return i;
}

Instrument warm_pad() {
    Instrument i;
    i.wave = Wave::Triangle;
    i.wave2 = Wave::Saw;
    i.mix2 = 0.35;
    i.detune2 = -0.08;
    i.env = {0.5, 0.5, 0.8, 0.7};
    i.cutoff = 1000.0;
    i.gain = 0.06;
    i.echo = 0.2;
    return i;
}

Instrument brass() {
    Instrument i;
    i.wave = Wave::Saw;
    i.mix2 = 0.8;
    i.detune2 = 0.07;
    i.env = {0.03, 0.2, 0.8, 0.12};
    i.cutoff = 700.0;
    i.env_cutoff = 2600.0;
    i.filter_decay = 0.18;
    i.key_track = 0.5;
    // The slide is smaller and quicker than the fiddle's, 0.6 of a semitone in 0.03 against 1.0 in
    // 0.05.
    i.slide_semis = -0.6;
    i.slide_time = 0.03;
    i.vibrato_hz = 5.2;
    i.vibrato_semis = 0.1;
    i.vibrato_delay = 0.3;
    i.gain = 0.11;
    i.echo = 0.15;
    return i;
}

Instrument accordion() {
    Instrument i;
    i.voice = Voice::Organ;
    // The four levels add up to 2.25 here and 2.6 in organ; times their gains that is about 0.25
    // and 0.26, so the two are close in loudness.
    i.organ[0] = 1.0;
    i.organ[1] = 0.55;
    i.organ[2] = 0.45;
    i.organ[3] = 0.25;
    i.env = {0.03, 0.1, 0.9, 0.08};
    i.vibrato_hz = 5.6;  // the reedy musette wobble
    i.vibrato_semis = 0.08;
    i.gain = 0.11;
    i.echo = 0.15;
    return i;
}

Instrument organ() {
    Instrument i;
    i.voice = Voice::Organ;
    i.organ[0] = 1.0;
    i.organ[1] = 0.8;
    i.organ[2] = 0.5;
    i.organ[3] = 0.3;
    i.env = {0.01, 0.05, 1.0, 0.06};
    i.vibrato_hz = 6.5;
    i.vibrato_semis = 0.05;
    i.gain = 0.1;
    i.echo = 0.1;
    return i;
}

Instrument flute() {
    Instrument i;
    i.wave = Wave::Sine;
    i.wave2 = Wave::Triangle;
    i.mix2 = 0.25;
    i.detune2 = 12.0;
    i.noise = 0.06;
    i.cutoff = 3500.0;
    i.env = {0.06, 0.15, 0.8, 0.15};
    i.vibrato_hz = 5.0;
    i.vibrato_semis = 0.12;
    i.vibrato_delay = 0.25;
    i.gain = 0.22;
    i.echo = 0.3;
    return i;
}

Instrument nylon_guitar() {
    Instrument i;
    i.voice = Voice::Pluck;
    i.pluck_damp = 0.45;
    i.env = {0.001, 0.1, 1.0, 0.15};
    i.gain = 0.22;
    i.echo = 0.1;
    return i;
}

Instrument twang_guitar() {
    Instrument i;
    i.voice = Voice::Pluck;
    i.pluck_damp = 0.1;
    i.env = {0.001, 0.1, 1.0, 0.2};
    i.gain = 0.26;
    i.echo = 0.3;
    return i;
}

Instrument zither() {
    Instrument i;
    i.voice = Voice::Pluck;
    i.pluck_damp = 0.05;
    i.env = {0.001, 0.1, 1.0, 0.4};
    i.gain = 0.24;
    i.echo = 0.35;
    return i;
}

Instrument fiddle() {
    Instrument i;
    i.wave = Wave::Saw;
    i.env = {0.07, 0.2, 0.85, 0.12};
    i.cutoff = 2300.0;
    i.q = 1.4;
    i.slide_semis = -1.0;
    i.slide_time = 0.05;
    i.vibrato_hz = 6.2;
    i.vibrato_semis = 0.25;
    i.vibrato_delay = 0.12;
    i.gain = 0.12;
    i.echo = 0.3;
    return i;
}

Instrument clav() {
    Instrument i;
    i.wave = Wave::Square;
    i.pulse_width = 0.3;
    i.env = {0.001, 0.14, 0.25, 0.04};
    i.cutoff = 1200.0;
    i.env_cutoff = 3500.0;
    i.filter_decay = 0.05;
    i.q = 2.0;
    i.gain = 0.075;
    return i;
}

Instrument whistle() {
    Instrument i;
    i.wave = Wave::Sine;
    i.noise = 0.02;
    i.env = {0.04, 0.1, 0.85, 0.12};
    i.slide_semis = -1.2;
    i.slide_time = 0.05;
    i.vibrato_hz = 6.0;
    i.vibrato_semis = 0.2;
    i.vibrato_delay = 0.2;
    i.gain = 0.2;
    i.echo = 0.4;
    return i;
}

Instrument disco_lead() {
    Instrument i;
    i.wave = Wave::Saw;
    i.mix2 = 0.7;
    i.wave2 = Wave::Square;
    i.detune2 = 0.12;
    i.env = {0.005, 0.2, 0.7, 0.1};
    i.cutoff = 2200.0;
    i.env_cutoff = 3000.0;
    i.filter_decay = 0.1;
    i.vibrato_hz = 5.5;
    i.vibrato_semis = 0.1;
    i.vibrato_delay = 0.25;
    i.gain = 0.1;
    i.echo = 0.3;
    return i;
}

}  // namespace vimbo::audio::instruments
