#include "game/tutorial/director.hpp"

#include <algorithm>
#include <array>

#include "core/number.hpp"
#include "game/run/score_draw.hpp"
#include "game/shell/saved_data.hpp"
#include "game/tutorial/contract.hpp"

namespace vimbo::game::tutorial {

namespace {
// Director timers: 0..2 the drill steps of courses 1..3, 3..5 their starts.
constexpr int kTimerFirstStart = 3;
constexpr int kCourseStartDelay = 30;
constexpr double kBannerX = 240, kBannerY = 300;
constexpr double kSuccessX = 240, kSuccessY = 300;

// The height bands of the three course buttons, bounds included.
struct Band {
    double top, bottom;
};
constexpr std::array<Band, kCourses> kBands = {{{150, 245}, {275, 370}, {400, 495}}};

constexpr const char* kPassedLook = "spr_tuto_buttons_2";
constexpr const char* kOpenLook = "spr_tuto_buttons_1";
// The banner sets of the courses; course 1 is the banner kind's own.
constexpr std::array<const char*, kCourses> kBannerSets = {
    "spr_tuto_banners_1", "spr_tuto_banners_2", "spr_tuto_banners_3"};
// The first demonstration piece of each course.
constexpr std::array<const char*, kCourses> kFirstPieces = {"tuto_can_1_0", "tuto_falsecat_2_0",
                                                            "tuto_away_3a_0"};

// Success display.
constexpr double kSuccessAnimSpeed = 0.25;
constexpr int kTimerDismissable = 0, kTimerDismiss = 1;
constexpr int kSuccessLocked = 120, kSuccessOpen = 90;

// Failure sequence.
constexpr int kTimerBanner = 0;
constexpr int kBannerDelay = 10;
constexpr double kFailureFadeStep = 0.015;
constexpr int kRestartDelay = 50;

// Hit effects and popup.
constexpr int kTimerGone = 0;
constexpr int kHitShown = 8;
constexpr int kLastSplash = 11;
constexpr int kPopupHeld = 10;
constexpr double kPopupFadeStart = 0.95, kPopupFadeStep = 0.05;

// The drill tables.
constexpr int kCrossingLeftX = -80, kCrossingRightX = 560;
constexpr int kCrossingTop = 250, kCrossingBottom = 550;
// The camouflaged can and the countdown can reach 75 pixels below their place:
// down to 640 they stay above the MENÚ button.
constexpr int kCamoLeft = 80, kCamoRight = 400, kCamoTop = 400, kCamoBottom = 640;
constexpr int kTimerLeft = 80, kTimerRight = 400, kTimerTop = 300, kTimerBottom = 640;

int button_course(const GlobalState& g) {
    return static_cast<int>(g.button_score);
}

// Every piece a drill challenge of each course is made of: while one of them
// is still in play, its challenge is not over.
constexpr std::array<std::string_view, 7> kCourse1Pieces = {
    "tuto_can_1",    "tuto_cat_1",        "tuto_appear_1",    "tuto_appearcat_1",
    "tuto_golden_1", "tuto_horizontal_1", "tuto_horizoncat_1"};
constexpr std::array<std::string_view, 13> kCourse2Pieces = {
    "tuto_can_2",         "tuto_cat_2",      "tuto_falsecat_2", "tuto_eyes_2a",
    "tuto_eyes_2b",       "tuto_tail_2",     "tuto_catncan_2a", "tuto_catncan_2b",
    "tuto_russian_2a",    "tuto_russian_2b", "tuto_russian_2c", "tuto_russian_2d",
    "tuto_pairs_master_2"};
constexpr std::array<std::string_view, 19> kCourse3Pieces = {
    "tuto_away_3a",    "tuto_away_3b",    "tuto_camo_3a",    "tuto_camo_3b",    "tuto_camo_3c",
    "tuto_colours_3a", "tuto_colours_3b", "tuto_colours_3c", "tuto_colours_3d", "tuto_maths_3a",
    "tuto_maths_3b",   "tuto_maths_3c",   "tuto_smoke_3a",   "tuto_smoke_3b",   "tuto_smoke_3c",
    "tuto_shit_3a",    "tuto_shit_3b",    "tuto_timer_3a",   "tuto_timer_3b"};

template <std::size_t N>
bool any_of(const World& world, const std::array<std::string_view, N>& kinds) {
    return std::any_of(kinds.begin(), kinds.end(),
                       [&world](std::string_view k) { return world.exists(k); });
}
}  // namespace

bool challenge_in_play(const World& world, int course) {
    switch (course) {
        case 1:
            return any_of(world, kCourse1Pieces);
        case 2:
            return any_of(world, kCourse2Pieces);
        default:
            return any_of(world, kCourse3Pieces);
    }
}

// ---------------------------------------------------------------- drill tables
int last_drill_draw(int course) {
    switch (course) {
        case 1:
            return 5;
        case 2:
            return 9;
        default:
            return 6;
    }
}

DrillSpawn drill_spawn(int course, int azar, Random& random) {
    if (course == 1) {
        switch (azar) {
            case 0:
            case 1:
                return {"tuto_can_1", kSpawnX, kSpawnY};
            case 2:
                return {"tuto_cat_1", kSpawnX, kSpawnY};
            case 3:
                return {"tuto_appear_1", kSpawnX, kSpawnY};
            case 4:
                return {"tuto_golden_1", kSpawnX, kSpawnY};
            default: {
                const double x = random.range(0, 1) == 0 ? kCrossingLeftX : kCrossingRightX;
                const double y = random.range(kCrossingTop, kCrossingBottom);
                return {"tuto_horizontal_1", x, y};
            }
        }
    }
    if (course == 2) {
        static constexpr std::array<std::string_view, 10> kCourse2 = {
            "tuto_can_2",          "tuto_can_2",         "tuto_cat_2",      "tuto_falsecat_2",
            "tuto_eyes_2a",        "tuto_tail_2",        "tuto_catncan_2a", "tuto_russian_2a",
            "tuto_pairs_master_2", "tuto_pairs_master_2"};
        return {kCourse2[static_cast<std::size_t>(std::clamp(azar, 0, 9))], kSpawnX, kSpawnY};
    }
    switch (azar) {
        case 0:
            return {"tuto_away_3a", kSpawnX, kSpawnY};
        case 1: {
            const double x = random.range(kCamoLeft, kCamoRight);
            const double y = random.range(kCamoTop, kCamoBottom);
            return {"tuto_camo_3a", x, y};
        }
        case 2:
            return {"tuto_colours_3a", kSpawnX, kSpawnY};
        case 3:
            return {"tuto_maths_3a", kSpawnX, kSpawnY};
        case 4:
            return {"tuto_smoke_3a", kSpawnX, kSpawnY};
        case 5:
            return {"tuto_shit_3a", kSpawnX, kSpawnY};
        default: {
            const double x = random.range(kTimerLeft, kTimerRight);
            const double y = random.range(kTimerTop, kTimerBottom);
            return {"tuto_timer_3a", x, y};
        }
    }
}

// ---------------------------------------------------------------- tuto_MASTER
void TutoMaster::on_create() {
    create(kBanners, kBannerX, kBannerY);
    g().click = 0;
    g().tuto_1 = g().tuto_2 = g().tuto_3 = 0;
}

void TutoMaster::on_timer(int i) {
    if (i < kTimerFirstStart) {
        drill_step(i + 1);
    } else if (i < kTimerFirstStart + kCourses) {
        start_course(i - kTimerFirstStart + 1);
    }
}

void TutoMaster::start_course(int course) {
    if (course > 1) {
        world().each(kBanners, [course](Entity& b) {
            b.set_sprite(kBannerSets[static_cast<std::size_t>(course - 1)]);
            b.frame = 0;
            b.anim_speed = 0;
        });
    }
    create(kFirstPieces[static_cast<std::size_t>(course - 1)], kSpawnX, kSpawnY);
}

void TutoMaster::drill_step(int course) {
    // One challenge at a time: the failure banner calls the next step itself,
    // and a piece still in play (the later half of a pair) calls it when it
    // reports; should it go without a word, the step comes the frame after.
    if (failure_on_screen(world())) return;
    if (challenge_in_play(world(), course)) {
        set_timer(course - 1, 1);
        return;
    }
    world().each(kBanners, [](Entity& b) { b.remove(); });
    g().click = 1;
    if (course_counter(g(), course) >= kPassScore) {
        // Passed before: nothing is saved, and the display says the course is
        // done and leads back to the course menu as the success display does.
        const bool first_pass = course_flag(g(), course) == 0;
        if (first_pass) save_tutorial_passed(world(), g(), course);
        create(first_pass ? kSuccess : kDone, kSuccessX, kSuccessY);
        remove();
        return;
    }
    Random& r = world().random();
    azar = r.range(0, last_drill_draw(course));
    const DrillSpawn s = drill_spawn(course, static_cast<int>(azar), r);
    create(s.kind, s.x, s.y);
}

// ---------------------------------------------------------------- tuto_buttons
void TutoButtons::on_create() {
    g().button_score = 0;
    anim_speed = 0;
    on_frame();
}

int TutoButtons::course() const {
    for (int c = 1; c <= kCourses; ++c) {
        const Band& b = kBands[static_cast<std::size_t>(c - 1)];
        if (y >= b.top && y <= b.bottom) return c;
    }
    return 0;
}

void TutoButtons::on_frame() {
    const int c = course();
    if (c == 0) return;
    frame = c - 1;
    set_sprite(course_flag(g(), c) == 1 ? kPassedLook : kOpenLook);
}

void TutoButtons::on_release() {
    const int c = course();
    if (c == 0) return;
    world().each(kMaster,
                 [c](Entity& m) { m.set_timer(kTimerFirstStart + c - 1, kCourseStartDelay); });
    g().button_score = c;
    create(kScoreDraw, 0, 0);
    world().each(kBackRoom, [](Entity& b) { b.change_to(kBack); });
    world().each(kButtons, [](Entity& b) { b.remove(); });
}

// ---------------------------------------------------------------- tuto_score_draw
void TutoScoreDraw::on_create() {
    depth = kDepthScore;
}

void TutoScoreDraw::on_draw(Canvas& c) {
    const int course = button_course(g());
    if (course < 1 || course > kCourses) return;
    // A wrong sum may take the counter below 0, and the line shows it so.
    run::draw_score_display(c, number_text(course_counter(g(), course)), kWhite);
}

// ---------------------------------------------------------------- tuto_banners
void TutoBanners::on_create() {
    frame = 0;
    anim_speed = 0;
    depth = kDepthBanner;
}

// ---------------------------------------------------------------- tuto_success
void TutoSuccess::on_create() {
    if (!g().current_song.empty()) world().sound().pause(g().current_song);
    world().sound().play("snd_newrecord", kEndPriority, false);
    g().click = 0;
    anim_speed = kSuccessAnimSpeed;
    depth = kDepthFailure;
    set_timer(kTimerDismissable, kSuccessLocked);
}

void TutoSuccess::on_timer(int i) {
    if (i == kTimerDismissable) {
        g().click = 1;
        set_timer(kTimerDismiss, kSuccessOpen);
    } else if (i == kTimerDismiss) {
        close();
    }
}

void TutoSuccess::on_press() {
    if (gate_open(g())) close();
}

void TutoSuccess::close() {
    // The touch on the display (or held over it while it went) ends here: its
    // release reaches nothing of the course menu that comes in its place.
    world().claim_touch();
    back_to_the_music(world(), g());
    world().restart_screen();
}

// ---------------------------------------------------------------- failure
void TutoGameover::on_create() {
    g().click = 0;
    // One challenge at a time: nothing is spawned until the banner calls.
    world().each(kMaster, [](Entity& m) {
        for (int t = 0; t < kCourses; ++t) m.set_timer(t, -1);
    });
    if (!g().current_song.empty()) world().sound().pause(g().current_song);
    if (!world().sound().is_playing("snd_gameover")) {
        world().sound().play("snd_gameover", kEndPriority, false);
    }
    set_timer(kTimerBanner, kBannerDelay);
}

void TutoGameover::on_timer(int i) {
    if (i != kTimerBanner) return;
    create(kGameoverBanner, 0, 0);
    remove();
}

void TutoGameoverBanner::on_create() {
    alpha = 0;
    depth = kDepthFailure;
}

void TutoGameoverBanner::on_frame() {
    if (alpha < 1) alpha += kFailureFadeStep;
    if (alpha < 1) return;
    alpha = 1;
    back_to_the_music(world(), g());
    const int course = button_course(g());
    if (course >= 1 && course <= kCourses) {
        course_counter(g(), course) = 0;
        world().each(kMaster, [course](Entity& m) { m.set_timer(course - 1, kRestartDelay); });
    }
    remove();
}

// ---------------------------------------------------------------- hit effects and popup
void TutoHitNopoint::on_create() {
    world().sound().play("snd_hit", kEffectPriority, false);
    frame = world().random().range(0, kLastSplash);
    anim_speed = 0;
    depth = kDepthHit;
    set_timer(kTimerGone, kHitShown);
}

void TutoHitNopoint::on_timer(int i) {
    if (i == kTimerGone) remove();
}

void TutoHit::on_create() {
    TutoHitNopoint::on_create();
    create(kPoints, kPointsX, kPointsY);
}

void TutoPoints::on_create() {
    frame = 0;
    anim_speed = 0;
    depth = kDepthPopup;
    set_timer(kTimerGone, kPopupHeld);
}

void TutoPoints::on_timer(int i) {
    if (i == kTimerGone) alpha = kPopupFadeStart;
}

void TutoPoints::on_frame() {
    if (alpha >= 1) return;
    alpha -= kPopupFadeStep;
    if (alpha <= kTolerance) remove();
}

// ---------------------------------------------------------------- tuto_back
void back_to_the_music(World& world, GlobalState& g) {
    world.sound().stop("snd_gameover");
    world.sound().stop("snd_newrecord");
    if (!g.current_song.empty()) world.sound().resume(g.current_song);
}

void TutoBack::on_create() {
    set_sprite("spr_tuto_back");  // the menu's MENÚ turns into this one in place
    frame = 0;
}

void TutoBack::on_release() {
    // Leaving a failure or a success must not leave the menu silent.
    if (failure_on_screen(world()) || world().exists(kSuccess) || world().exists(kDone)) {
        back_to_the_music(world(), g());
    }
    world().restart_screen();
}

}  // namespace vimbo::game::tutorial
