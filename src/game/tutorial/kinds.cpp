// The tutorial: its screen and every kind of the course menu, the director
// and the three courses, one line per kind.
#include <array>
#include <memory>
#include <string>

#include "game/registry.hpp"
#include "game/tutorial/course1.hpp"
#include "game/tutorial/course2.hpp"
#include "game/tutorial/director.hpp"

namespace vimbo::game {

namespace {
constexpr const char* kPlainBackground = "spr_menu_bkg";
constexpr int kBackgroundLayer = 4;
constexpr double kBackRoomX = 410, kBackRoomY = 760;
constexpr double kButtonX = 240;
constexpr double kCourse1Y = 200, kCourse2Y = 322, kCourse3Y = 447;  // within their bands

// The big nesting can, its split and the small cans, one line per kind.
void add_nesting(World& world, const char* big, const char* split, const char* small) {
    using namespace tutorial;
    world.add_kind_factory(big, "spr_russian",
                           [split] { return std::make_unique<NestingBig>(split); });
    world.add_kind_factory(split, "spr_hit1",
                           [small] { return std::make_unique<NestingSplit>(small); });
    world.add_kind<NestingSmall>(small, "spr_russian");
}
}  // namespace

void register_tutorial(World& world) {
    using namespace tutorial;

    // Director, course menu, score line, banner, success and failure.
    world.add_kind<TutoMaster>("tuto_MASTER");
    world.add_kind<TutoButtons>("tuto_buttons", "spr_tuto_buttons_1");
    world.add_kind<TutoScoreDraw>("tuto_score_draw");
    world.add_kind<TutoBanners>("tuto_banners", "spr_tuto_banners_1");
    world.add_kind<TutoSuccess>("tuto_success", "spr_tuto_success");
    world.add_kind<TutoGameover>("tuto_gameover");
    world.add_kind<TutoGameoverBanner>("tuto_gameover_banner", "spr_tuto_gameover_banner");
    world.add_kind<TutoHit>("tuto_hit", "spr_hit1");
    world.add_kind<TutoHitNopoint>("tuto_hit_nopoint", "spr_hit1");
    world.add_kind<TutoPoints>("tuto_points", "spr_points_plus");
    world.add_kind<TutoBack>("tuto_back", "spr_back_room");

    // Course 1.
    world.add_script("tml_tuto_appearL", tuto_appear_script_from_left());
    world.add_script("tml_tuto_appearR", tuto_appear_script_from_right());
    world.add_kind<TutoCan10>("tuto_can_1_0", "spr_can");
    world.add_kind<TutoCat10>("tuto_cat_1_0", "spr_cat");
    world.add_kind<TutoGolden10>("tuto_golden_1_0", "spr_golden");
    world.add_kind<TutoCan1>("tuto_can_1", "spr_can");
    world.add_kind<TutoCat1>("tuto_cat_1", "spr_cat");
    world.add_kind<TutoAppear1>("tuto_appear_1", "spr_appear");
    world.add_kind<TutoAppearcat1>("tuto_appearcat_1", "spr_appearcat");
    world.add_kind<TutoGolden1>("tuto_golden_1", "spr_golden");
    world.add_kind<TutoHorizontal1>("tuto_horizontal_1", "spr_can");
    world.add_kind<TutoHorizoncat1>("tuto_horizoncat_1", "spr_cat");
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

    std::array<std::string, 8> backgrounds;
    backgrounds[kBackgroundLayer] = kPlainBackground;
    world.add_screen(Screen{"rm_tutorial",
                            {{"tuto_MASTER", 0, 0},
                             {"tuto_buttons", kButtonX, kCourse1Y},
                             {"tuto_buttons", kButtonX, kCourse2Y},
                             {"tuto_buttons", kButtonX, kCourse3Y},
                             {"back_room", kBackRoomX, kBackRoomY},
                             {"master_pause", 0, 0}},
                            backgrounds});
}

}  // namespace vimbo::game
