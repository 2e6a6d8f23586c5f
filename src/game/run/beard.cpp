#include "game/run/beard.hpp"

#include <array>
#include <vector>

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;
constexpr int kTimerPay = 1;
constexpr int kTimeLimit = 115;
constexpr int kSmileFrames = 30;  // the shaved face shows this long before the point
constexpr double kShaving = 0, kShaved = 1, kFailed = 2;
constexpr double kSuccessBegun = -1;  // `beard` once the last hair is off
constexpr double kOwnPopupX = 280;

constexpr std::string_view kHair = "game_can_hair";
constexpr std::string_view kFaces = "spr_beard_faces";

constexpr double kDrawScale = kBeardDrawScale;
constexpr double kDrawLeft = kBeardDrawLeft, kDrawTop = kBeardDrawTop;
constexpr double kDepthHair = kDepthChallenge - 1;
constexpr int kCurls = 3;  // frames of spr_can_hair

// The beard, row by row: each row's height from the can's place and its
// hairs' offsets across.
struct Row {
    double dy;
    std::vector<double> dx;
};

std::vector<double> every_ten(double from, double to) {
    std::vector<double> out;
    for (double v = from; v <= to; v += 10) out.push_back(v);
    return out;
}

const std::vector<Row>& beard_rows() {
    static const std::vector<Row> kRows = {
        {-96, {45, 50}},           {-86, {-40, -30, -20, -10, 0, 10, 20, 45, 50}},
        {-76, {-40, 20, 45, 50}},  {-66, {-40, 20, 45, 50}},
        {-56, every_ten(-50, 50)}, {-46, every_ten(-50, 50)},
        {-36, every_ten(-50, 50)}, {-26, every_ten(-50, 50)},
        {-16, every_ten(-50, 50)}, {-6, every_ten(-40, 40)},
    };
    return kRows;
}
}  // namespace

int beard_hairs() {
    return static_cast<int>(beard_offsets().size());
}

std::vector<std::array<double, 2>> beard_offsets() {
    std::vector<std::array<double, 2>> out;
    for (const Row& row : beard_rows()) {
        for (double dx : row.dx) out.push_back({dx, row.dy});
    }
    return out;
}

// ---------------------------------------------------------------- the can
void GameCanBeard::on_create() {
    frame = world().random().range(0, kLastCanFrame);
    anim_speed = 0;
    depth = kDepthChallenge;
    g().beard = beard_hairs();
    int n = 0;
    for (const auto& [dx, dy] : beard_offsets()) {
        // The hairs' three curls in turn, so that the beard looks grown.
        if (Entity* hair = create(kHair, x + dx, y + dy)) hair->frame = n++ % kCurls;
    }
    face = kShaving;
    set_timer(kTimerOut, kTimeLimit);
}

void GameCanBeard::on_frame() {
    if (g().beard != 0) return;
    // The last hair is off: a smile, and the point 30 frames later.
    set_timer(kTimerOut, -1);
    world().each<GameCanBeard>([](GameCanBeard& can) { can.face = kShaved; });
    set_timer(kTimerPay, kSmileFrames);
    g().beard = kSuccessBegun;
}

void GameCanBeard::on_timer(int i) {
    if (i == kTimerPay) {
        pay(world(), kPlus1, kOwnPopupX);
        rearm_director(world());
        remove();
    } else if (i == kTimerOut) {
        // Not shaved in time: the can and what is left of its beard stay
        // while the run ends with a score of zero.
        face = kFailed;
        create(kZeroOver, kOwnPopupX, kPopupY);
    }
}

void GameCanBeard::on_draw(Canvas& c) {
    if (!visible) return;
    const double w = kDrawScale * (sprite() ? sprite()->width : 0);
    const double h = kDrawScale * (sprite() ? sprite()->height : 0);
    if (sprite())
        c.sprite_stretched(*sprite(), shown_frame(), x + kDrawLeft, y + kDrawTop, w, h, alpha);
    if (const SpriteInfo* s = world().find_sprite(kFaces)) {
        c.sprite_stretched(*s, static_cast<int>(face), x + kDrawLeft, y + kDrawTop, w, h, alpha);
    }
}

// ---------------------------------------------------------------- a hair
void GameCanHair::on_create() {
    anim_speed = 0;
    depth = kDepthHair;
}

void GameCanHair::on_hold() {
    if (!press_counts(*this, g())) return;
    g().beard -= 1;
    world().sound().play("snd_razor", kEffectPriority, false);
    remove();
}

}  // namespace vimbo::game::run
