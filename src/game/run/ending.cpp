#include "game/run/ending.hpp"

#include <algorithm>

#include "core/number.hpp"
#include "game/replay/run_replay.hpp"
#include "game/run/challenge.hpp"
#include "game/run/practice.hpp"
#include "game/shell/saved_data.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerFreeze = 0;
constexpr int kPauseBeforeBanner = 50;
constexpr double kBannerFadeStep = 0.05;  // fully shown after 20 frames
constexpr double kRecordForZeroJingle = 10;
constexpr const char* kScoreScreen = "rm_score";
}  // namespace

void GameGameover::on_create() {
    // Two pieces of one challenge may fail in the same run (both halves of a
    // pair), each creating its own end. The run itself is counted only once;
    // each end still saves the statistics with the death counters as they
    // stand.
    // A practice run is counted nowhere: what its pieces counted goes back.
    undo_practice_counts(game());
    if (!game().run_counted) buzz(kBuzzFailed);
    if (!game().run_counted && !game().practising) {
        game().run_counted = true;
        g().totalgames += 1;
        g().totalpoints += g().gamescore;
        replay::end_run(world(), game());
    }
    // One challenge at a time: the last one sent is the one that failed.
    if (!game().practising) game().run_end_row = game().live_row;
    world().each(kDirector, [](Entity& director) { director.remove(); });
    g().click = 0;
    if (!g().current_song.empty()) world().sound().pause(g().current_song);
    if (!world().sound().is_playing("snd_gameover")) {
        world().sound().play("snd_gameover", kEndPriority, false);
    }
    if (!game().practising) save_run_stats(world(), g());
    set_timer(kTimerFreeze, kPauseBeforeBanner);
}

void GameGameover::on_timer(int i) {
    if (i != kTimerFreeze) return;
    undo_practice_counts(game());
    world().suspend_all_except(this);
    world().resume_kind(kExitConfirmation);
    create(kGameOverBanner, 0, 0);
    remove();
}

void GameOverBanner::on_create() {
    alpha = 0;
    click_on = 0;
    depth = kDepthBanner;
}

void GameOverBanner::on_frame() {
    if (!reached(alpha, 1)) {
        alpha = std::min(1.0, alpha + kBannerFadeStep);
    } else {
        click_on = 1;
    }
}

void GameOverBanner::on_release() {
    if (click_on != 1) return;
    if (game().practising) {
        // Back to the score screen it came from, which resumes the music
        // as it is left, or to the sheet, with the music the run paused.
        if (finish_practice(game())) {
            world().goto_screen(kScoreScreen);
            return;
        }
        if (!g().current_song.empty()) world().sound().resume(g().current_song);
        world().goto_screen(kSheetScreen);
        return;
    }
    if (g().gamescore == 0 && g().hiscore >= kRecordForZeroJingle) {
        world().sound().play("snd_gameover_zero", kEndPriority, false);
    }
    world().goto_screen(kScoreScreen);
}

}  // namespace vimbo::game::run
