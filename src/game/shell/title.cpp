/*
 * Runs the title screen from start-up to the step into the menu. The background actor seeds the
 * random generator and creates the save loaders, then keeps swapping two backgrounds. TitleTitle
 * drives the intro with timers that bring on the jingles, the logo, the first animation stage and
 * the music. That stage changes its own sprite and at last creates TitleAnimation2, whose release
 * leads to the menu. A press on the skip actor cancels the timers and jumps to the same end state.
 * An empty g.current_song means that the music has not begun.
 */
#include "game/shell/title.hpp"

#include "audio/synth.hpp"
#include "core/number.hpp"

namespace vimbo::game {

namespace {

constexpr int kBackgroundLayer = 4;  // the fifth layer
constexpr int kSwitchTimer = 0;
constexpr int kBackgroundSwitchFrames = 15;
constexpr const char* kBackgroundA = "spr_title_bkg_2";
constexpr const char* kBackgroundB = "spr_title_bkg_3";

constexpr int kTitleGrowsAt = 77;      // timer 0
constexpr int kFirstStageAt = 99;      // timer 1
constexpr int kSecondJingleAt = 68;    // timer 2
constexpr int kMusicAfterJingle = 34;  // timer 3: frame 102
// Growing from 0 to full size takes 20 of these steps.
constexpr double kGrowStep = 0.05;
constexpr double kStageX = 240, kStageY = 470;
constexpr int kMusicPriority = 10;
constexpr int kJinglePriority = 10;

constexpr double kStage1Speed = 0.35;
constexpr int kStage1Frames = 20;
constexpr double kStage1bSpeed = 0.3;
constexpr double kStage1cSpeed = 0.2;
constexpr double kStage2Speed = 0.25;

constexpr const char* kFirstJingle = "snd_intro1_happyalley";
constexpr const char* kSecondJingle = "snd_intro2_happyalley";
constexpr int kIntroTimers = 4;

constexpr double kVersionX = 240, kVersionY = 760;
constexpr const char* kVersion = "v: 1.0";

}  // namespace

// ---------------------------------------------------------------- start-up
void start_up_loaders(Entity& from) {
    World& w = from.world();
    // Seeding from the clock gives each start a different random sequence.
    w.random().reseed(w.clock().now_ms());
    from.create("title_score_load", 0, 0);
    from.create("title_playername_load", 0, 0);
    from.create("title_stats_load", 0, 0);
}

void set_up_music(GlobalState& g) {
    g.music_onoff = 1;
    // skip_intro reads an empty current_song as "the first track has not started yet", so it must
    // be cleared before the intro runs.
    g.current_song.clear();
    const auto& tracks = audio::music_tracks();
    for (std::size_t slot = 1; slot < g.song.size(); ++slot) {
        // Slot 1 takes tracks[0], since slot numbers start at 1. Slots beyond the last track get
        // an empty string, for which no sound is played.
        g.song[slot] = slot - 1 < tracks.size() ? tracks[slot - 1] : std::string();
    }
}

void start_first_track(World& w, GlobalState& g) {
    // A song that is already set is kept; slot 1 is only the fallback.
    if (g.current_song.empty()) g.current_song = g.song[1];
    if (!g.current_song.empty()) w.sound().play(g.current_song, kMusicPriority, true);
}

void switch_title_background(World& w) {
    // Anything other than background A counts as not A, so the first switch from some other
    // picture shows A.
    const bool showing_a = w.background(kBackgroundLayer) == kBackgroundA;
    w.set_background(kBackgroundLayer, showing_a ? kBackgroundB : kBackgroundA);
}

// ---------------------------------------------------------------- background
void BackgroundSwitcher::on_create() {
    set_timer(kSwitchTimer, kBackgroundSwitchFrames);
}

void BackgroundSwitcher::on_timer(int i) {
    if (i != kSwitchTimer) return;
    switch_title_background(world());
    // The timer has to be set again after it fires, or the flicker would stop after one change.
    set_timer(kSwitchTimer, kBackgroundSwitchFrames);
}

void TitleBkgRandomize::on_create() {
    start_up_loaders(*this);
    // This override replaces the base method, so it must call it for the switching timer to be
    // set.
    BackgroundSwitcher::on_create();
}

// ---------------------------------------------------------------- intro
void TitleTitle::on_create() {
    title_start = 0;
    // At scale 0 the logo cannot be seen; it stays so until timer 0 lets on_frame enlarge it.
    xscale = yscale = 0;
    anim_speed = 0;
    world().sound().play(kFirstJingle, kJinglePriority, false);
    create("title_skip", 0, 0);
    set_timer(0, kTitleGrowsAt);
    set_timer(1, kFirstStageAt);
    set_timer(2, kSecondJingleAt);
    set_up_music(g());
}

void TitleTitle::on_timer(int i) {
    switch (i) {
        case 0:
            title_start = 1;
            break;
        case 1:
            create("title_animation_1", kStageX, kStageY);
            break;
        case 2:
            world().sound().play(kSecondJingle, kJinglePriority, false);
            // Timer 3 is set only here, so the music is timed from the second jingle and not from
            // the start of the screen.
            set_timer(3, kMusicAfterJingle);
            break;
        case 3:
            start_first_track(world(), g());
            break;
        default:
            break;
    }
}

void TitleTitle::skip_intro() {
    // Setting -1 disarms a timer. Left running, they would play the second jingle after the skip
    // or create another first stage.
    for (int i = 0; i < kIntroTimers; ++i) set_timer(i, -1);
    world().sound().stop(kFirstJingle);
    world().sound().stop(kSecondJingle);
    // If timer 3 has already fired, the track is playing and must not be started over.
    if (g().current_song.empty()) start_first_track(world(), g());
    title_start = 1;
    xscale = yscale = 1;
    // Before timer 1 fires there is no first stage, so a skip that early has to create one to
    // reach the last stage through it.
    auto* first = world().first<TitleAnimation1>();
    if (first == nullptr) {
        first = dynamic_cast<TitleAnimation1*>(create("title_animation_1", kStageX, kStageY));
    }
    if (first != nullptr) first->skip_to_last_stage();
}

void TitleTitle::on_frame() {
    // Growth ends once either axis reaches 1. After a skip both are already 1, so title_start has
    // no further effect.
    if (title_start == 1 && !reached(xscale, 1) && !reached(yscale, 1)) {
        xscale += kGrowStep;
        yscale += kGrowStep;
    }
}

// ---------------------------------------------------------------- stages
void TitleAnimation1::on_create() {
    animation = 0;
    anim_speed = kStage1Speed;
    set_timer(0, kStage1Frames);
}

void TitleAnimation1::on_timer(int i) {
    if (i != 0) return;
    set_sprite("spr_title_animation_1b");
    frame = 0;
    anim_speed = kStage1bSpeed;
    // From here on the end of the animation counts; ends of the first sprite's loop come while
    // this is 0 and are ignored.
    animation = 1;
}

void TitleAnimation1::skip_to_last_stage() {
    // Were the timer left armed, it would bring the second sprite back and lead to a second last
    // stage. Animation is then set to 1 because on_animation_end returns at once otherwise.
    set_timer(0, -1);
    animation = 1;
    on_animation_end();
}

void TitleAnimation1::on_animation_end() {
    if (animation != 1) return;
    // The next sprite loops, and each end of it calls this method again; without the reset every
    // loop would create another last stage.
    animation = 0;
    set_sprite("spr_title_animation_1c");
    frame = 0;
    anim_speed = kStage1cSpeed;
    // The last stage stands in its place: this one loops on unseen beneath
    // it, so the picture does not show twice.
    visible = false;
    create("title_animation_2", x, y);
}

void TitleAnimation2::on_create() {
    depth = -1;  // over the first stage, which keeps looping unseen beneath
    keyboard = 0;
    // Once the last stage is up there is nothing left to skip, and a further press would create it
    // a second time.
    world().each("title_skip", [](Entity& skip) { skip.remove(); });
    // "000" is the name load_player_name gives when there is no file, so the keyboard opens for a
    // player who has not entered one.
    if (g().playername == "000") create("title_kb_master", 0, 0);
    anim_speed = kStage2Speed;
}

void TitleAnimation2::on_timer(int i) {
    if (i == 0) keyboard = 0;
}

void TitleAnimation2::on_release() {
    // While keyboard is not 0 a release here does not leave the screen; timer 0 sets it back to 0.
    if (keyboard == 0) world().goto_screen("rm_menu");
}

// ---------------------------------------------------------------- skip
void TitleSkip::on_create() {
    anim_speed = 0;
    visible = false;
}

void TitleSkip::on_press() {
    // The touch is claimed before skip_intro brings up the last stage, which itself answers a
    // release by going to the menu.
    world().claim_touch();
    if (auto* title = world().first<TitleTitle>()) title->skip_intro();
    // Creating the last stage already removes this actor; the call here also covers a screen
    // without a TitleTitle.
    remove();
}

// ---------------------------------------------------------------- version
void DrawVersion::on_draw_over(Canvas& c) {
    c.text("fnt_version", kVersion, kVersionX, kVersionY, Align::center, kWhite, 1, 1);
}

}  // namespace vimbo::game
