// The instrument presets our songs and jingles play.
#pragma once

#include "audio/sequencer.hpp"

namespace vimbo::audio::instruments {

// The default of 0.3 counts only when a caller gives no width; the jingles pass 0.25 or 0.4. All
// presets are returned by value, so a caller may adjust its own copy freely.
Instrument square_lead(double pulse_width = 0.3);
Instrument chip_lead();
Instrument chip_arp();
Instrument triangle_bass();
Instrument saw_bass();
Instrument slap_bass();
Instrument pluck_bass();
Instrument epiano();
Instrument lofi_keys();
Instrument bell();
Instrument marimba();
Instrument strings();
Instrument warm_pad();
Instrument brass();
Instrument accordion();
Instrument organ();
Instrument flute();
Instrument nylon_guitar();
Instrument twang_guitar();
Instrument zither();
Instrument fiddle();
Instrument clav();
Instrument whistle();
Instrument disco_lead();

}  // namespace vimbo::audio::instruments
