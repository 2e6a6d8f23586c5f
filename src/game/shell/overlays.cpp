/*
 * Freezes a screen under a question or a pause picture and thaws it again. The exit question and
 * the pause watcher each suspend everything but themselves and then create what the player can
 * touch. The release that dismisses it calls resume_all and sets a field on the actor that froze
 * the screen, so that it can act again. The music switch stands apart: it changes the master
 * volume and g.music_onoff together.
 */
#include "game/shell/overlays.hpp"

#include "game/shell/menu.hpp"

namespace vimbo::game {

namespace {

constexpr double kQuestionDepth = -1000;  // over everything
// Lower depths lie in front: the answers at -1001 cover the question at -1000, which covers the
// pause picture at -900.
constexpr double kAnswerDepth = -1001;
constexpr double kPauseDepth = -900;
constexpr double kYesX = 190, kNoX = 290, kAnswerY = 500;
constexpr int kYesFrame = 0, kNoFrame = 1;
constexpr int kSoundOnFrame = 0, kMutedFrame = 1;

}  // namespace

// ---------------------------------------------------------------- exit
void ExitGame::on_create() {
    depth = kQuestionDepth;
    anim_speed = 0;
    persistent = true;
    activation = 0;
    alpha = 0;
}

void ExitGame::on_key_held(Key k) {
    // Held for many frames, the key asks once: one pair of buttons, one freeze.
    if (k != Key::back || asking_) return;
    asking_ = true;
    // The freeze comes before the two buttons are created, so it does not catch them and they can
    // still take a release.
    world().suspend_all_except(this);
    alpha = 1;
    create("exit_yes", kYesX, kAnswerY);
    create("exit_no", kNoX, kAnswerY);
}

void ExitGame::on_frame() {
    // ExitNo only sets activation; the question clears up after itself here, on its next frame.
    // Resetting asking_ is what lets the back key ask again.
    if (activation != 1) return;
    world().each("exit_yes", [](Entity& e) { e.remove(); });
    world().each("exit_no", [](Entity& e) { e.remove(); });
    alpha = 0;
    activation = 0;
    asking_ = false;
}

void ExitYes::on_create() {
    depth = kAnswerDepth;
    anim_speed = 0;
    frame = kYesFrame;
}

void ExitYes::on_release() {
    world().quit();
}

void ExitNo::on_create() {
    depth = kAnswerDepth;
    anim_speed = 0;
    frame = kNoFrame;
}

void ExitNo::on_release() {
    world().resume_all();
    world().each<ExitGame>([](ExitGame& question) { question.activation = 1; });
}

// ---------------------------------------------------------------- pause
void MasterPause::on_create() {
    pause_on = 0;
}

void MasterPause::on_frame() {
    // os_paused() may hold for many frames; pause_on keeps them from stacking further pause
    // pictures until Pause sets it back to 0.
    if (pause_on == 0 && world().os_paused()) {
        world().suspend_all_except(this);
        create("pause", 0, 0);
        pause_on = 1;
    }
}

void Pause::on_create() {
    depth = kPauseDepth;
    anim_speed = 0;
}

void Pause::on_release() {
    world().resume_all();
    world().each<MasterPause>([](MasterPause& watcher) { watcher.pause_on = 0; });
    remove();
}

// ---------------------------------------------------------------- music switch
void MusicOnOff::on_create() {
    anim_speed = 0;
    // The picture is taken from the global flag, so a newly created button shows the state chosen
    // earlier.
    frame = g().music_onoff == 1 ? kSoundOnFrame : kMutedFrame;
}

void MusicOnOff::on_release() {
    if (!no_lock_message(world())) return;
    if (g().music_onoff == 1) {
        frame = kMutedFrame;
        // Only the master volume changes; current_song is left alone, so the music screen still
        // marks the same slot.
        world().sound().master(0);
        g().music_onoff = 0;
    } else {
        frame = kSoundOnFrame;
        world().sound().master(1);
        g().music_onoff = 1;
    }
}

}  // namespace vimbo::game
