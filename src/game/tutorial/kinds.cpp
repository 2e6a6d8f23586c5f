// The tutorial: its screen and every kind of the course menu, the director
// and the three courses, one line per kind.
#include <array>
#include <memory>
#include <string>

#include "game/registry.hpp"
#include "game/tutorial/course1.hpp"
#include "game/tutorial/course2.hpp"
#include "game/tutorial/course3.hpp"
#include "game/tutorial/director.hpp"

namespace vimbo::game {

namespace {
constexpr const char* kPlainBackground = "spr_menu_bkg";
// Indexes the eight background slots built in register_tutorial(), so it has to stay from 0 to 7;
// operator[] on std::array promises no bounds check.
constexpr int kBackgroundLayer = 4;
constexpr double kBackRoomX = 410, kBackRoomY = 760;
constexpr double kButtonX = 240;
// TutoButtons::course() finds the course from these heights alone, both band edges included: 200
// falls in 150 to 245 and gives 1, 322 falls in 275 to 370 and gives 2, 447 falls in 400 to 495
// and gives 3. A button moved to 260 would sit between two bands, get 0 and ignore its release.
constexpr double kCourse1Y = 200, kCourse2Y = 322, kCourse3Y = 447;  // within their bands

// The big nesting can, its split and the small cans, one line per kind.
void add_nesting(World& world, const char* big, const char* split, const char* small) {
    using namespace tutorial;
    // A factory is needed because NestingBig takes the name of its split in the constructor. The
    // lambda copies the pointer, not the text, and can run long after this function has returned,
    // so callers must pass strings that live on, such as the literals used below.
    world.add_kind_factory(big, "spr_russian",
                           [split] { return std::make_unique<NestingBig>(split); });
    world.add_kind_factory(split, "spr_hit1",
                           [small] { return std::make_unique<NestingSplit>(small); });
    world.add_kind<NestingSmall>(small, "spr_russian");
}

// A sums answer: the right one shows its own picture and earns a point, the
// wrong one costs a point.
template <class Answer>
void add_answer(World& world, const char* kind, bool right) {
    // One flag settles both the picture and the behaviour, so the two cannot disagree: true gives
    // spr_tuto_maths_right and Answer(true). It is captured by value because the lambda outlives
    // this call.
    world.add_kind_factory(kind, right ? "spr_tuto_maths_right" : "spr_tuto_maths_wrong",
                           [right] { return std::make_unique<Answer>(right); });
}

// The countdown can's badge, following the count of its can.
void add_badge(World& world, const char* kind, const char* owner) {
    // The owner is given as a kind name, not as an entity, and its text must stay valid as long as
    // the factory does.
    world.add_kind_factory(kind, "spr_timer_321",
                           [owner] { return std::make_unique<tutorial::CountBadge>(owner); });
}
}  // namespace

// Ties the kind names to their classes and starting sprites. The director creates and looks up
// pieces by such strings, for instance when drill_spawn() returns "tuto_can_1", so renaming a kind
// here means changing the director's tables as well; the compiler cannot notice a mismatch.
void register_tutorial(World& world) {
    using namespace tutorial;

    // Director, course menu, score line, banner, success and failure.
    world.add_kind<TutoMaster>("tuto_MASTER");
    world.add_kind<TutoButtons>("tuto_buttons", "spr_tuto_buttons_1");
    world.add_kind<TutoScoreDraw>("tuto_score_draw");
    // Course 1 keeps this set; TutoMaster::start_course() puts the sets of courses 2 and 3 on the
    // same entity.
    world.add_kind<TutoBanners>("tuto_banners", "spr_tuto_banners_1");
    world.add_kind<TutoSuccess>("tuto_success", "spr_tuto_success");
    // Shares TutoSuccess with the line above, so timing and closing are the same. On a pass,
    // drill_step() saves the course and shows the success kind if its flag was still 0, and
    // otherwise shows the done kind without saving.
    world.add_kind<TutoSuccess>("tuto_done", "spr_tuto_done");
    world.add_kind<TutoGameover>("tuto_gameover");
    world.add_kind<TutoGameoverBanner>("tuto_gameover_banner", "spr_tuto_gameover_banner");
    world.add_kind<TutoHit>("tuto_hit", "spr_hit1");
    world.add_kind<TutoHitNopoint>("tuto_hit_nopoint", "spr_hit1");
    world.add_kind<TutoPoints>("tuto_points", "spr_points_plus");
    // Absent from the layout below: the menu's back button turns into this kind in place once a
    // course is chosen.
    world.add_kind<TutoBack>("tuto_back", "spr_tuto_back");

    // Course 1.
    world.add_script("tml_tuto_appearL", tuto_appear_script_from_left());
    world.add_script("tml_tuto_appearR", tuto_appear_script_from_right());
    world.add_kind<TutoCan10>("tuto_can_1_0", "spr_can");
    world.add_kind<TutoCat10>("tuto_cat_1_0", "spr_cat");
    world.add_kind<TutoGolden10>("tuto_golden_1_0", "spr_golden");
    // From here to tuto_horizoncat_1 the names are those in kCourse1Pieces. challenge_in_play()
    // looks for them before each new draw, so a drill kind added here but left out of that list
    // would not hold the next challenge back.
    world.add_kind<TutoCan1>("tuto_can_1", "spr_can");
    world.add_kind<TutoCat1>("tuto_cat_1", "spr_cat");
    world.add_kind<TutoAppear1>("tuto_appear_1", "spr_appear");
    world.add_kind<TutoAppearcat1>("tuto_appearcat_1", "spr_appearcat");
    world.add_kind<TutoGolden1>("tuto_golden_1", "spr_golden");
    world.add_kind<TutoHorizontal1>("tuto_horizontal_1", "spr_can");
    world.add_kind<TutoHorizoncat1>("tuto_horizoncat_1", "spr_cat");
    // Neither this can nor the cat below is in kCourse1Pieces, so drill_step() does not wait for
    // them.
    world.add_kind<TutoCan0>("tuto_can_0", "spr_can");
    world.add_kind<TutoCat0>("tuto_cat_0", "spr_cat");

    // Course 2.
    world.add_kind<TutoFalsecat20>("tuto_falsecat_2_0", "spr_can_falsecat");
    world.add_kind<TutoTail20>("tuto_tail_2_0", "spr_cat_tail");
    world.add_kind<TutoCatncan20a>("tuto_catncan_2_0a", "spr_catncan");
    world.add_kind<TutoEyes20a>("tuto_eyes_2_0a", "spr_cat_eyes_piju");
    world.add_kind<TutoCatncan20b>("tuto_catncan_2_0b", "spr_catncan_piju");
    world.add_kind<TutoEyes20b>("tuto_eyes_2_0b", "spr_cat_eyes_fail");
    world.add_kind<TutoRussian20a>("tuto_russian_2_0a");
    // The split is the second name and the small can the third, so the letters run b, d, c.
    add_nesting(world, "tuto_russian_2_0b", "tuto_russian_2_0d", "tuto_russian_2_0c");
    world.add_kind<TutoCan2>("tuto_can_2", "spr_can");
    world.add_kind<TutoFalsecat2>("tuto_falsecat_2", "spr_can_falsecat");
    world.add_kind<TutoCat2>("tuto_cat_2", "spr_cat");
    world.add_kind<TutoPairsMaster2>("tuto_pairs_master_2");
    world.add_kind<TutoCatncan2a>("tuto_catncan_2a", "spr_catncan");
    world.add_kind<TutoCatncan2b>("tuto_catncan_2b", "spr_catncan_piju");
    world.add_kind<TutoEyes2a>("tuto_eyes_2a", "spr_cat_eyes_piju");
    world.add_kind<TutoEyes2b>("tuto_eyes_2b", "spr_cat_eyes_fail");
    world.add_kind<TutoTail2>("tuto_tail_2", "spr_cat_tail");
    world.add_kind<TutoRussian2a>("tuto_russian_2a");
    add_nesting(world, "tuto_russian_2b", "tuto_russian_2d", "tuto_russian_2c");

    // Course 3, demonstration.
    world.add_kind<TutoAway3a0>("tuto_away_3a_0", "spr_can_away_cat");
    world.add_kind<TutoAway3b0>("tuto_away_3b_0", "spr_can");
    world.add_kind<TutoCamo3a0>("tuto_camo_3a_0", "spr_camo");
    world.add_kind<TutoCamo3b0>("tuto_camo_3b_0", "spr_camo");
    world.add_kind<TutoCamo3c0>("tuto_camo_3c_0", "spr_camo");
    world.add_kind<TutoColours3a0>("tuto_colours_3a_0");
    world.add_kind<DemoColourCan>("tuto_colours_3b_0", "spr_colours");
    world.add_kind<DemoColourCan>("tuto_colours_3c_0", "spr_colours");
    world.add_kind<DemoColourCan>("tuto_colours_3d_0", "spr_colours");
    world.add_kind<TutoMaths3a0>("tuto_maths_3a_0");
    add_answer<DemoAnswer>(world, "tuto_maths_3b_0", true);
    add_answer<DemoAnswer>(world, "tuto_maths_3c_0", false);
    world.add_kind<TutoSmoke3a0>("tuto_smoke_3a_0", "spr_smoke_can");
    world.add_kind<TutoSmoke3b0>("tuto_smoke_3b_0", "spr_smoke_out");
    world.add_kind<TutoSmoke3c0>("tuto_smoke_3c_0", "spr_smoke_ok");
    world.add_kind<TutoSmoke3d0>("tuto_smoke_3d_0", "spr_smokegas");
    world.add_kind<TutoShit3a0>("tuto_shit_3a_0", "spr_can_shit");
    world.add_kind<TutoShit3b0>("tuto_shit_3b_0", "spr_shit_out");
    world.add_kind<TutoShit3c0>("tuto_shit_3c_0", "spr_shit");
    world.add_kind<TutoTimer3a0>("tuto_timer_3a_0", "spr_timer_can");
    add_badge(world, "tuto_timer_3b_0", "tuto_timer_3a_0");

    // Course 3, drill.
    world.add_kind<TutoAway3a>("tuto_away_3a", "spr_can_away_cat");
    world.add_kind<TutoAway3b>("tuto_away_3b", "spr_can");
    world.add_kind<TutoCamo3a>("tuto_camo_3a", "spr_camo");
    world.add_kind<TutoCamo3b>("tuto_camo_3b", "spr_camo");
    world.add_kind<TutoCamo3c>("tuto_camo_3c", "spr_camo");
    world.add_kind<TutoColours3a>("tuto_colours_3a");
    world.add_kind<DrillColourCan>("tuto_colours_3b", "spr_colours");
    world.add_kind<DrillColourCan>("tuto_colours_3c", "spr_colours");
    world.add_kind<DrillColourCan>("tuto_colours_3d", "spr_colours");
    world.add_kind<TutoMaths3a>("tuto_maths_3a");
    add_answer<DrillAnswer>(world, "tuto_maths_3b", true);
    add_answer<DrillAnswer>(world, "tuto_maths_3c", false);
    world.add_kind<TutoSmoke3a>("tuto_smoke_3a", "spr_smoke_can");
    world.add_kind<TutoSmoke3b>("tuto_smoke_3b", "spr_smoke_out");
    world.add_kind<TutoSmoke3c>("tuto_smoke_3c", "spr_smoke_ok");
    world.add_kind<TutoShit3a>("tuto_shit_3a", "spr_can_shit");
    world.add_kind<TutoShit3b>("tuto_shit_3b", "spr_shit_out");
    world.add_kind<TutoTimer3a>("tuto_timer_3a", "spr_timer_can");
    // The owner has to be the drill can here, just as the demonstration badge names
    // tuto_timer_3a_0; crossing the two would tie a badge to a can of the other phase.
    add_badge(world, "tuto_timer_3b", "tuto_timer_3a");

    std::array<std::string, 8> backgrounds;
    backgrounds[kBackgroundLayer] = kPlainBackground;
    // The name is the one add_tutorial_sprites() gives to SpritesFor, so both must change
    // together. The three buttons are one kind, told apart by height only. Designated initialisers
    // must follow the order in which Screen declares its members.
    world.add_screen(Screen{.name = "rm_tutorial",
                            .layout = {{"tuto_MASTER", 0, 0},
                                       {"tuto_buttons", kButtonX, kCourse1Y},
                                       {"tuto_buttons", kButtonX, kCourse2Y},
                                       {"tuto_buttons", kButtonX, kCourse3Y},
                                       {"back_room", kBackRoomX, kBackRoomY},
                                       {"master_pause", 0, 0}},
                            .backgrounds = backgrounds,
                            .opening = {{"spr_tuto_banners_1"}}});
}

}  // namespace vimbo::game
