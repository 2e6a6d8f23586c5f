// Sound on SDL_mixer. Every sound, music included, plays as a chunk on a
// channel of its own, so that each name has its own volume, pause and
// "is it playing". One voice per name: playing a name again restarts it.
// Without an audio device the game runs silent and the answers come from
// the fake mixer's timing.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/fakes.hpp"
#include "core/ports.hpp"

namespace vimbo {

class SdlSound final : public Sound {
public:
    // `folder` holds "<name>.wav"; `lengths_ms` is what the silent stand-in
    // needs when there is no audio device.
    SdlSound(std::string folder, std::map<std::string, int> lengths_ms,
             std::ostream& err = std::cerr);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void play(const std::string& name, int priority, bool loop) override;
    void stop(const std::string& name) override;
    void pause(const std::string& name) override;
    void resume(const std::string& name) override;
    bool is_playing(const std::string& name) const override;
    void fade(const std::string& name, double volume, int ms) override;
    void master(double volume) override;
    void tick(std::int64_t frame) override;

    bool silent() const { return silent_ != nullptr; }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct Voice {
        std::string name;  // "" when the channel is free
        int priority = 0;
        std::uint64_t started = 0;
    };
    struct Level {
        double volume = 1, target = 1, step = 0;  // step per frame
    };
    Mix_Chunk* chunk(const std::string& name);
    int channel_of(const std::string& name) const;  // -1 when not sounding
    int free_channel();
    void apply_volume(int channel);

    std::string folder_;
    std::ostream& err_;
    std::unique_ptr<FakeSound> silent_;  // no audio device
    bool audio_started_ = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;  // null: missing
    std::vector<Voice> voices_;                                               // one per channel
    std::map<std::string, Level> levels_;
    double master_ = 1;
    std::uint64_t plays_ = 0;
};

}  // namespace vimbo
