/*
 * Plays, pauses, fades and stops sounds by name through SDL's dummy audio driver, and judges the
 * outcome by is_playing() and by the text the mixer writes to err_. Each test starts with an empty
 * folder and a mixer already reading from it, so the WAV files that tone() writes are found when
 * play() asks for them. The last test swaps that mixer for one with a table of sounds, where songs
 * share a single stream.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "audio/synth.hpp"
#include "platform/sdl_sound.hpp"

namespace vimbo {
namespace {

namespace fs = std::filesystem;

// A mixer on SDL's dummy audio device, with a folder of plain tones.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the mixer is built, since the driver is picked when audio opens; the 1
        // overrides a driver already named in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() /
               ("vimbo_sound_" + std::to_string(SDL_GetTicks64()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        sound_ = std::make_unique<SdlSound>(dir_.string(), std::map<std::string, int>{}, err_);
        // A skip here leaves out the test body, but TearDown still runs and removes the folder.
        if (sound_->silent()) GTEST_SKIP() << "no audio device: " << err_.str();
    }
    void TearDown() override {
        // The mixer goes before its folder, so that no file is deleted while a sound may still be
        // read from it.
        sound_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void tone(const std::string& name) {
        // The length matters for sounds played once: they must still be sounding when is_playing()
        // is asked.
        const auto bytes = audio::wav_bytes(std::vector<std::int16_t>(audio::kSampleRate, 1000));
        std::ofstream(dir_ / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir_;
    std::ostringstream err_;
    // Declared after err_, which the mixer goes on writing to, so it is destroyed first.
    std::unique_ptr<SdlSound> sound_;
};

TEST_F(SoundTest, PlaysPausesAndStopsEachSoundByName) {
    tone("snd_a");
    tone("snd_b");
    sound_->play("snd_a", 1, true);
    sound_->play("snd_b", 1, true);
    EXPECT_TRUE(sound_->is_playing("snd_a"));
    sound_->pause("snd_a");
    EXPECT_TRUE(sound_->is_playing("snd_a"));  // paused still counts
    sound_->resume("snd_a");
    sound_->stop("snd_a");
    EXPECT_FALSE(sound_->is_playing("snd_a"));
    EXPECT_TRUE(sound_->is_playing("snd_b"));
    EXPECT_EQ(err_.str(), "");
}

TEST_F(SoundTest, AMissingFileStaysSilentAndIsReportedOnce) {
    sound_->play("snd_nowhere", 1, false);
    sound_->play("snd_nowhere", 1, false);
    EXPECT_FALSE(sound_->is_playing("snd_nowhere"));
    const std::string err = err_.str();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("snd_nowhere"), std::string::npos);
}

// One low sound and 31 busy ones make 32, all looping so that no channel frees itself. The 33rd
// then has to displace one: snd_low at priority 0 goes, and snd_busy0, equal to the newcomer at 5,
// stays.
TEST_F(SoundTest, WhenEveryChannelIsBusyTheLowestPriorityGivesWay) {
    tone("snd_low");
    sound_->play("snd_low", 0, true);
    for (int i = 0; i < 31; ++i) {
        const std::string name = "snd_busy" + std::to_string(i);
        tone(name);
        sound_->play(name, 5, true);
    }
    tone("snd_new");
    sound_->play("snd_new", 5, true);
    EXPECT_TRUE(sound_->is_playing("snd_new"));
    EXPECT_FALSE(sound_->is_playing("snd_low"));
    EXPECT_TRUE(sound_->is_playing("snd_busy0"));
}

TEST_F(SoundTest, PlayingAgainRestartsTheSameVoice) {
    tone("snd_a");
    sound_->play("snd_a", 1, true);
    sound_->play("snd_a", 1, false);
    EXPECT_TRUE(sound_->is_playing("snd_a"));
    sound_->stop("snd_a");
    EXPECT_FALSE(sound_->is_playing("snd_a"));  // no second copy left behind
}

TEST_F(SoundTest, FadesAndMasterVolumeAcceptAnyValue) {
    tone("snd_a");
    sound_->fade("snd_a", 0, 500);  // before it plays
    sound_->play("snd_a", 1, true);
    for (int f = 0; f < 20; ++f) sound_->tick(f);
    // Neither the level of 7 nor the master of -3 may end the sound; how loud it gets is not
    // checked.
    sound_->fade("snd_a", 7, 0);
    sound_->master(-3);
    sound_->tick(21);
    EXPECT_TRUE(sound_->is_playing("snd_a"));
}

// Songs stream, one at a time: the credits' song over the paused track, then
// the track again from where it stood.
TEST_F(SoundTest, SongsStreamOneAtATimeAndAPausedOneWaitsForItsTurn) {
    tone("snd_track");
    tone("snd_credits");
    tone("snd_hit");
    // The fixture's mixer is closed first, leaving the audio device to the one built here.
    sound_.reset();
    SdlSound sound(dir_.string(), {{"snd_track", 60000}, {"snd_credits", 30000}, {"snd_hit", 200}},
                   err_);
    ASSERT_FALSE(sound.silent());
    sound.play("snd_track", 10, true);
    sound.play("snd_hit", 1, false);
    EXPECT_TRUE(sound.is_playing("snd_track"));
    EXPECT_TRUE(sound.is_playing("snd_hit")) << "an effect beside the song";
    sound.pause("snd_track");
    sound.play("snd_credits", 1, false);
    EXPECT_TRUE(sound.is_playing("snd_credits"));
    EXPECT_TRUE(sound.is_playing("snd_track")) << "paused, waiting for the stream";
    sound.fade("snd_track", 0.5, 0);
    // Resuming takes the stream back, which ends the credits' song instead of pausing it.
    sound.resume("snd_track");
    EXPECT_TRUE(sound.is_playing("snd_track"));
    EXPECT_FALSE(sound.is_playing("snd_credits")) << "it gave the stream back";
    sound.stop("snd_track");
    EXPECT_FALSE(sound.is_playing("snd_track"));
    sound.resume("snd_track");
    EXPECT_FALSE(sound.is_playing("snd_track")) << "a stopped song stays stopped";
    EXPECT_EQ(err_.str(), "");
}

}  // namespace
}  // namespace vimbo
