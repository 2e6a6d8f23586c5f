#include "game/screens/best_run.hpp"

#include "game/replay/replay.hpp"

namespace vimbo::game {

namespace {

constexpr const char* kFont = "fnt_stats";
constexpr const char* kLabel = "VER MI MEJOR PARTIDA";
constexpr double kWidth = 360, kHeight = 56;
constexpr double kTextDrop = 16;  // from the button's top to its text's top
constexpr double kPressedDrop = 2;
constexpr Color kFace = Color::rgb(0x3B2A63);
constexpr Color kEdge = Color::rgb(0xFFD23F);
// The press area is the back button's picture stretched to the button's size
// (the button draws itself and has no picture of its own).
constexpr const char* kAreaSprite = "spr_back_room";
constexpr double kAreaWidth = 130, kAreaHeight = 70;

}  // namespace

void StatsBestRun::on_create() {
    if (!world().replays().find(replay::kBestRun)) {
        remove();
        return;
    }
    set_sprite(kAreaSprite);
    xscale = kWidth / kAreaWidth;
    yscale = kHeight / kAreaHeight;
}

void StatsBestRun::on_release() {
    // The touch that starts the replay reaches nothing else.
    world().claim_touch();
    world().replays().show(replay::kBestRun);
}

void StatsBestRun::on_draw(Canvas& c) {
    const double drop = pressed_in() ? kPressedDrop : 0;
    const double left = x - kWidth / 2, top = y - kHeight / 2 + drop;
    c.rect(left, top, left + kWidth, top + kHeight, kFace, 1, false);
    c.rect(left, top, left + kWidth, top + kHeight, kEdge, 1, true);
    c.text(kFont, kLabel, x, top + kTextDrop, Align::center, kWhite, 1, 1);
}

}  // namespace vimbo::game
