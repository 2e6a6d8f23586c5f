#include "platform/sdl_sound.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vimbo {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 32;
constexpr int kBufferSamples = 1024;
constexpr double kFramesPerSecondD = 30.0;
}  // namespace

SdlSound::SdlSound(std::string folder, std::map<std::string, int> lengths_ms, std::ostream& err)
    : folder_(std::move(folder)), err_(err) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audio_started_ = true;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 ||
        Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferSamples) != 0) {
        err_ << "vimbo: no sound (" << SDL_GetError() << "); the game runs silent\n";
        silent_ = std::make_unique<FakeSound>(std::move(lengths_ms));
        return;
    }
    Mix_AllocateChannels(kChannels);
    voices_.resize(kChannels);
}

SdlSound::~SdlSound() {
    if (!silent_) {
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlSound::chunk(const std::string& name) {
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

int SdlSound::channel_of(const std::string& name) const {
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch) {
        if (voices_[ch].name == name && Mix_Playing(ch) != 0) return ch;
    }
    return -1;
}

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

void SdlSound::apply_volume(int channel) {
    const auto it = levels_.find(voices_[channel].name);
    const double own = it == levels_.end() ? 1.0 : it->second.volume;
    const double v = std::clamp(own * master_, 0.0, 1.0);
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlSound::play(const std::string& name, int priority, bool loop) {
    if (silent_) return silent_->play(name, priority, loop);
    Mix_Chunk* c = chunk(name);
    if (c == nullptr) return;
    int ch = channel_of(name);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
    } else {
        ch = free_channel();
    }
    if (ch < 0) return;
    voices_[ch] = Voice{name, priority, ++plays_};
    apply_volume(ch);
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) voices_[ch] = Voice{};
}

void SdlSound::stop(const std::string& name) {
    if (silent_) return silent_->stop(name);
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch) {
        if (voices_[ch].name == name) {
            Mix_HaltChannel(ch);
            voices_[ch] = Voice{};
        }
    }
}

void SdlSound::pause(const std::string& name) {
    if (silent_) return silent_->pause(name);
    if (const int ch = channel_of(name); ch >= 0) Mix_Pause(ch);
}

void SdlSound::resume(const std::string& name) {
    if (silent_) return silent_->resume(name);
    if (const int ch = channel_of(name); ch >= 0) Mix_Resume(ch);
}

// A paused sound still counts as playing, as it does for the fake mixer.
bool SdlSound::is_playing(const std::string& name) const {
    if (silent_) return silent_->is_playing(name);
    return channel_of(name) >= 0;
}

void SdlSound::fade(const std::string& name, double volume, int ms) {
    if (silent_) return silent_->fade(name, volume, ms);
    Level& l = levels_[name];
    l.target = std::clamp(volume, 0.0, 1.0);
    const double frames = std::max(0, ms) * kFramesPerSecondD / 1000.0;
    if (frames < 1) {
        l.volume = l.target;
        l.step = 0;
    } else {
        l.step = std::abs(l.target - l.volume) / frames;
    }
    if (const int ch = channel_of(name); ch >= 0) apply_volume(ch);
}

void SdlSound::master(double volume) {
    if (silent_) return silent_->master(volume);
    master_ = std::clamp(volume, 0.0, 1.0);
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch) {
        if (!voices_[ch].name.empty()) apply_volume(ch);
    }
}

void SdlSound::tick(std::int64_t frame) {
    if (silent_) return silent_->tick(frame);
    for (auto& [name, l] : levels_) {
        if (l.volume == l.target) continue;
        if (l.step <= 0 || std::abs(l.target - l.volume) <= l.step) {
            l.volume = l.target;
        } else {
            l.volume += l.target > l.volume ? l.step : -l.step;
        }
        if (const int ch = channel_of(name); ch >= 0) apply_volume(ch);
    }
}

}  // namespace vimbo
