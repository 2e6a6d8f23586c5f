// The statistics and credits screens, and the screens still to come.
#include <array>
#include <memory>
#include <string>

#include "game/registry.hpp"
#include "game/screens/credits.hpp"
#include "game/screens/stats.hpp"

namespace vimbo::game {

namespace {

constexpr const char* kPlainBackground = "spr_menu_bkg";
constexpr int kBackgroundLayer = 4;
constexpr double kBackRoomX = 410, kBackRoomY = 760;
constexpr double kSoonTitleY = 300, kSoonLineY = 380;

std::array<std::string, 8> plain_background() {
    std::array<std::string, 8> out;
    out[kBackgroundLayer] = kPlainBackground;
    return out;
}

// The label of a screen that later work fills: its title and "PRÓXIMAMENTE".
class ComingSoon final : public Actor {
public:
    explicit ComingSoon(const char* title) : title_(title) {}

protected:
    void on_draw(Canvas& c) override {
        c.text("fnt_ui", title_, kFieldWidth / 2.0, kSoonTitleY, Align::center, kWhite, 1, 1.5);
        c.text("fnt_ui", "PRÓXIMAMENTE", kFieldWidth / 2.0, kSoonLineY, Align::center, kWhite, 1,
               1);
    }

private:
    const char* title_;
};

}  // namespace

void register_screens(World& world) {
    world.add_kind<StatsMaster>("stats_master");
    world.add_kind<Credits>("credits");
    world.add_kind<BackCredits>("back_credits", "spr_back_credits");
    world.add_kind_factory("tuto_coming_soon", "",
                           [] { return std::make_unique<ComingSoon>("TUTORIAL"); });

    world.add_screen(Screen{
        "rm_stats",
        {{"stats_master", 0, 0}, {"back_room", kBackRoomX, kBackRoomY}, {"master_pause", 0, 0}},
        plain_background()});
    // The scroll ends with its own way back, which also resumes the music.
    world.add_screen(
        Screen{"rm_credits", {{"credits", 240, 1250}, {"master_pause", 0, 0}}, plain_background()});
    world.add_screen(Screen{
        "rm_tutorial",
        {{"tuto_coming_soon", 0, 0}, {"back_room", kBackRoomX, kBackRoomY}, {"master_pause", 0, 0}},
        plain_background()});
}

}  // namespace vimbo::game
