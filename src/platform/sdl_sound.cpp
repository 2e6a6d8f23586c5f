/*
 * Plays named sounds through SDL_mixer: those listed at ten seconds or more take turns on the one
 * music stream, the others sound as chunks on the channels. voices_ records who holds each
 * channel, songs_ which long sounds were started, and streaming_ whose file the stream has open.
 * Volumes live apart from both, by name in levels_, and are multiplied by master_ whenever they
 * are handed to the mixer. fade() only sets a target, so tick() has to run once a frame for it to
 * move. When the device does not open, silent_ is set and answers these calls instead.
 */
#include "platform/sdl_sound.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vimbo {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 32;
// Every sound is synthesized in mono: mixed in mono, an effect is held in
// memory as it lies in its file, and SDL spreads the mix over the device's
// speakers.
constexpr int kOutputChannels = 1;
constexpr int kBufferSamples = 1024;
constexpr double kFramesPerSecondD = 30.0;
}  // namespace

SdlSound::SdlSound(std::string folder, std::map<std::string, int> lengths_ms, std::ostream& err)
    : folder_(std::move(folder)), err_(err), lengths_(lengths_ms) {
    // Audio is started only when nobody has done so yet, and audio_started_ remembers it, so that
    // the destructor shuts down no subsystem that was already running.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audio_started_ = true;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 ||
        Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kOutputChannels, kBufferSamples, nullptr, 0) !=
            0) {
        err_ << "vimbo: no sound (" << SDL_GetError() << "); the game runs silent\n";
        silent_ = std::make_unique<FakeSound>(std::move(lengths_ms));
        return;
    }
    Mix_AllocateChannels(kChannels);
    // An index in voices_ is the mixer's channel number, so the two must stay the same size.
    voices_.resize(kChannels);
    // Every effect ready before the first frame; the songs stream.
    for (const auto& [name, length] : lengths_) {
        if (!streamed(name)) chunk(name);
    }
}

SdlSound::~SdlSound() {
    // The order matters: playback halts before the chunks and the stream it reads are freed, and
    // both are freed while the mixer is still open. Left to the members' own destructors, they
    // would go after Mix_CloseAudio.
    if (!silent_) {
        Mix_HaltChannel(-1);
        release_stream();
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlSound::chunk(const std::string& name) {
    // A file that fails to load leaves its null entry in the map, so it is tried and reported once
    // and later calls just get null.
    auto [it, fresh] = chunks_.try_emplace(name);
    if (fresh) {
        const std::string file = folder_ + "/" + name + ".wav";
        it->second.reset(Mix_LoadWAV(file.c_str()));
        if (!it->second) {
            err_ << "vimbo: sound " << name << ": cannot load " << file << " (" << Mix_GetError()
                 << "); it stays silent\n";
        }
    }
    return it->second.get();
}

// The name alone proves nothing, since a voice keeps it after its sound has run out; the mixer
// must also report the channel busy, which it does for a paused one too.
int SdlSound::channel_of(const std::string& name) const {
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch) {
        if (voices_[ch].name == name && Mix_Playing(ch) != 0) return ch;
    }
    return -1;
}

// Takes the first idle channel, or else halts the voice of lowest priority, the oldest among
// equals. With priorities 5, 2, 2 started as plays 1, 7, 4, the third gives way. The voice is
// cleared here, and the caller fills it in.
int SdlSound::free_channel() {
    int victim = -1;
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch) {
        if (Mix_Playing(ch) == 0) {
            voices_[ch] = Voice{};
            return ch;
        }
        const Voice& v = voices_[ch];
        if (victim < 0 || v.priority < voices_[victim].priority ||
            (v.priority == voices_[victim].priority && v.started < voices_[victim].started)) {
            victim = ch;
        }
    }
    if (victim >= 0) {
        Mix_HaltChannel(victim);
        voices_[victim] = Voice{};
    }
    return victim;
}

double SdlSound::own_volume(const std::string& name) const {
    const auto it = levels_.find(name);
    return it == levels_.end() ? 1.0 : it->second.volume;
}

void SdlSound::apply_volume(int channel) {
    const double v = std::clamp(own_volume(voices_[channel].name) * master_, 0.0, 1.0);
    // The mixer counts volume from 0 to 128: an own volume of 0.5 under a master of 0.5 gives
    // 0.25, hence 32.
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlSound::apply_song_volume() {
    if (streaming_.empty()) return;
    const double v = std::clamp(own_volume(streaming_) * master_, 0.0, 1.0);
    Mix_VolumeMusic(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlSound::release_stream() {
    Mix_HaltMusic();
    music_.reset();
    streaming_.clear();
}

bool SdlSound::stream(const std::string& name, bool loop, double position_s) {
    if (!streaming_.empty() && streaming_ != name) {
        auto it = songs_.find(streaming_);
        if (it != songs_.end() && it->second.paused) {
            // The position has to be read before release_stream() closes the file. A negative
            // answer means it is unknown, and the song will then start over.
            const double at = Mix_GetMusicPosition(music_.get());
            it->second.position_s = at > 0 ? at : 0;
        } else if (it != songs_.end()) {
            songs_.erase(it);
        }
    }
    release_stream();
    const std::string file = folder_ + "/" + name + ".wav";
    music_.reset(Mix_LoadMUS(file.c_str()));
    if (!music_) {
        err_ << "vimbo: sound " << name << ": cannot stream " << file << " (" << Mix_GetError()
             << "); it stays silent\n";
        return false;
    }
    streaming_ = name;
    // Needs streaming_ already set, as it looks the volume up by that name and does nothing when
    // it is empty.
    apply_song_volume();
    // Music counts times played, channels count repeats: the 1 here and the 0 in play() both mean
    // once.
    if (Mix_PlayMusic(music_.get(), loop ? -1 : 1) != 0) {
        release_stream();
        return false;
    }
    // Seeking works only on music that is already playing, so it follows Mix_PlayMusic.
    if (position_s > 0) Mix_SetMusicPosition(position_s);
    return true;
}

void SdlSound::play(const std::string& name, int priority, bool loop) {
    if (silent_) return silent_->play(name, priority, loop);
    if (streamed(name)) {
        // Entered before stream() runs and taken out again if that fails, so a song that could not
        // start is not taken for a playing one.
        songs_[name] = Song{loop, false, 0};
        if (!stream(name, loop, 0)) songs_.erase(name);
        return;
    }
    Mix_Chunk* c = chunk(name);
    if (c == nullptr) return;
    int ch = channel_of(name);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
    } else {
        ch = free_channel();
    }
    if (ch < 0) return;
    // The growing play number is what free_channel() compares to find the oldest voice.
    voices_[ch] = Voice{name, priority, ++plays_};
    // A channel keeps the volume of its last sound, so the new one's is set before it starts.
    apply_volume(ch);
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) voices_[ch] = Voice{};
}

void SdlSound::stop(const std::string& name) {
    if (silent_) return silent_->stop(name);
    if (streamed(name)) {
        // A paused song that has lost the stream exists only as this entry, so erasing it is all
        // that stopping it takes.
        songs_.erase(name);
        if (streaming_ == name) release_stream();
        return;
    }
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch) {
        if (voices_[ch].name == name) {
            Mix_HaltChannel(ch);
            voices_[ch] = Voice{};
        }
    }
}

void SdlSound::pause(const std::string& name) {
    if (silent_) return silent_->pause(name);
    if (streamed(name)) {
        const auto it = songs_.find(name);
        if (it == songs_.end()) return;
        it->second.paused = true;
        if (streaming_ == name) Mix_PauseMusic();
        return;
    }
    if (const int ch = channel_of(name); ch >= 0) Mix_Pause(ch);
}

void SdlSound::resume(const std::string& name) {
    if (silent_) return silent_->resume(name);
    if (streamed(name)) {
        const auto it = songs_.find(name);
        if (it == songs_.end() || !it->second.paused) return;
        it->second.paused = false;
        // A song still holding the stream just goes on. One that lost it is opened again at its
        // saved place: paused at 42 s and displaced, it restarts at 42 s, and takes the stream
        // from the song now there.
        if (streaming_ == name) {
            Mix_ResumeMusic();
        } else if (!stream(name, it->second.loop, it->second.position_s)) {
            songs_.erase(name);
        }
        return;
    }
    if (const int ch = channel_of(name); ch >= 0) Mix_Resume(ch);
}

// A paused sound still counts as playing, as it does for the fake mixer.
bool SdlSound::is_playing(const std::string& name) const {
    if (silent_) return silent_->is_playing(name);
    if (streamed(name)) {
        const auto it = songs_.find(name);
        if (it == songs_.end()) return false;
        // A song waiting for the stream, paused, still plays.
        return streaming_ != name ? it->second.paused : Mix_PlayingMusic() != 0;
    }
    return channel_of(name) >= 0;
}

void SdlSound::fade(const std::string& name, double volume, int ms) {
    if (silent_) return silent_->fade(name, volume, ms);
    // The level is kept by name whether or not the sound is playing, and neither stop() nor play()
    // resets it: a sound faded to 0 starts at 0 until it is faded up again.
    Level& l = levels_[name];
    l.target = std::clamp(volume, 0.0, 1.0);
    // Counted at 30 frames a second: 500 ms is 15 frames, so going from 1 to 0.25 takes steps of
    // 0.05. Up to 33 ms is less than one frame, and the volume jumps at once.
    const double frames = std::max(0, ms) * kFramesPerSecondD / 1000.0;
    if (frames < 1) {
        l.volume = l.target;
        l.step = 0;
    } else {
        l.step = std::abs(l.target - l.volume) / frames;
    }
    if (const int ch = channel_of(name); ch >= 0) apply_volume(ch);
    if (streaming_ == name) apply_song_volume();
}

void SdlSound::master(double volume) {
    if (silent_) return silent_->master(volume);
    master_ = std::clamp(volume, 0.0, 1.0);
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch) {
        if (!voices_[ch].name.empty()) apply_volume(ch);
    }
    apply_song_volume();
}

void SdlSound::tick(std::int64_t frame) {
    if (silent_) return silent_->tick(frame);
    for (auto& [name, l] : levels_) {
        if (l.volume == l.target) continue;
        // The last step lands on the target itself; adding steps in floating point could miss it,
        // and the equality test above would never end the fade.
        if (l.step <= 0 || std::abs(l.target - l.volume) <= l.step) {
            l.volume = l.target;
        } else {
            l.volume += l.target > l.volume ? l.step : -l.step;
        }
        if (const int ch = channel_of(name); ch >= 0) apply_volume(ch);
        if (streaming_ == name) apply_song_volume();
    }
}

}  // namespace vimbo
