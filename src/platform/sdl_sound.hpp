// Sound on SDL_mixer. The effects are loaded when the mixer opens and each
// plays as a chunk on a channel of its own, so that each name has its own
// volume, pause and "is it playing". One voice per name: playing a name
// again restarts it. The long sounds (the songs) are streamed from their
// files instead of being held whole, one at a time: a paused song that
// gives its place to another (the credits' song over the paused track)
// stays paused where it stood and goes on from there when resumed. Without
// an audio device the game runs silent and the answers come from the fake
// mixer's timing.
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
    struct MusicDeleter {
        void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
    };
    struct Song {
        bool loop = false;
        bool paused = false;
        double position_s = 0;  // where a song without the stream stands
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
    double own_volume(const std::string& name) const;
    bool streamed(const std::string& name) const {
        return lengths_.count(name) != 0 && lengths_.at(name) >= kStreamFromMs;
    }
    // Gives the stream to `name`, from `position_s`; the song that had it
    // keeps its place when paused and stops otherwise.
    bool stream(const std::string& name, bool loop, double position_s);
    void release_stream();
    void apply_song_volume();

    static constexpr int kStreamFromMs = 10000;

    std::string folder_;
    std::ostream& err_;
    std::map<std::string, int> lengths_;
    std::unique_ptr<FakeSound> silent_;  // no audio device
    bool audio_started_ = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;  // null: missing
    std::vector<Voice> voices_;                                               // one per channel
    std::map<std::string, Level> levels_;
    std::unique_ptr<Mix_Music, MusicDeleter> music_;  // the stream
    std::string streaming_;                           // whose it is, "" for none
    std::map<std::string, Song> songs_;               // started and not stopped
    double master_ = 1;
    std::uint64_t plays_ = 0;
};

}  // namespace vimbo
