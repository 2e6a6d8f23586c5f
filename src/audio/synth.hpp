// Every sound and song of the game, computed by our own synthesizer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vimbo::audio {

inline constexpr int kSampleRate = 44100;

struct SoundSpec {
    std::string name;    // "snd_hit"
    int length_ms = 0;   // exact length of what render() returns
    bool music = false;  // a music track (streamed by the host, looped)
};

// Every sound of the game, effects, jingles and music tracks.
const std::vector<SoundSpec>& catalog();
const SoundSpec* find(std::string_view name);
// The eight background tracks, in the order of the music screen's slots 1..8.
const std::vector<std::string>& music_tracks();
// Mono 16-bit samples at kSampleRate; empty for an unknown name.
std::vector<std::int16_t> render(std::string_view name);
// A RIFF/WAVE file image of the samples.
std::vector<std::uint8_t> wav_bytes(const std::vector<std::int16_t>& samples);

}  // namespace vimbo::audio
