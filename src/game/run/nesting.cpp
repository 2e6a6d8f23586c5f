#include "game/run/nesting.hpp"

#include <array>
#include <string_view>

#include "game/run/challenge.hpp"

namespace vimbo::game::run {

namespace {
constexpr int kTimerOut = 0;    // the master's time limit
constexpr int kTimerLand = 0;   // a split lands
constexpr int kTimerLeave = 0;  // a cat leaves
constexpr int kTimeLimit = 85;
constexpr int kRearmAfterNest = 32;
constexpr int kSplitFrames = 5;
constexpr int kCatStay = 30;
constexpr int kCatOdds = 8;  // a small piece is a cat one time in eight

constexpr double kBigX = 240, kBigY = 545;
// The medium cans land 120 pixels apart; each gives its small pieces 30 to
// either side (60 apart) at its own height. The pictures are narrower than
// those distances at their scales, so one tap presses one piece.
constexpr double kMedLeftX = 180, kMedRightX = 300, kMedY = 540;
constexpr double kSmallSpread = 30, kSmallDrop = 60;
constexpr double kSmallHitRise = 30;
constexpr double kCatScale = 0.6;
constexpr double kPichiPopupX = 280;

constexpr int kLastSplash = 10;  // splits show one of spr_hit1's frames 0..10
// The splashes of the nest stand behind its pieces, so that none hides a
// neighbour still to be tapped; a small can's splash is as small as the can.
constexpr double kDepthSplash = kDepthChallenge + 1;
constexpr double kSmallSplashScale = 0.6;

// Frames of spr_russian_cat_angry.
constexpr int kAngryOrdinary = 0, kAngryPichi = 1;

constexpr std::array<std::string_view, 3> kNestCans = {"game_russian_big", "game_russian_med",
                                                       "game_russian_sma"};
constexpr std::array<std::string_view, 2> kSplits = {"game_russian_hit1", "game_russian_hit2"};

void remove_all(World& world, std::string_view kind) {
    world.each(kind, [](Entity& e) { e.remove(); });
}

// A small can, or one time in eight a small cat.
void small_piece(Entity& split, double x, double y) {
    const bool cat = split.world().random().one_in(kCatOdds);
    split.create(cat ? "game_russian_cat" : "game_russian_sma", x, y);
}
}  // namespace

// ---------------------------------------------------------------- game_russian_master
void GameRussianMaster::on_create() {
    create("game_russian_big", kBigX, kBigY);
    g().russian = 0;
    set_timer(kTimerOut, kTimeLimit);
}

void GameRussianMaster::on_frame() {
    if (g().russian < kNestPieces) return;
    pay(world(), kPlus1);
    rearm_director(world(), kRearmAfterNest);
    remove();
}

void GameRussianMaster::on_timer(int i) {
    if (i != kTimerOut) return;
    for (std::string_view kind : kNestCans) {
        world().each(kind, [](Entity& can) { can.alpha = kFailedAlpha; });  // cats stay as they are
    }
    // Nothing of the nest lands once the run has ended.
    for (std::string_view kind : kSplits) remove_all(world(), kind);
    fail_run(*this, g().counter_can, RunEnd::at_once);
    remove();
}

// ---------------------------------------------------------------- the cans
void NestCan::on_create() {
    frame = world().random().range(0, kLastCanFrame);
    anim_speed = 0;
    depth = kDepthChallenge;
    xscale = yscale = scale();
}

void NestCan::on_press() {
    if (!press_counts(*this, g())) return;
    g().russian += 1;
    open();
    remove();
}

void GameRussianBig::open() {
    create("game_russian_hit1", x, y - kHitRise);
}

void GameRussianMed::open() {
    create("game_russian_hit2", x, y - kHitRise);
}

void GameRussianSma::open() {
    if (Entity* splash = create(kHit, x, y - kSmallHitRise)) {
        splash->depth = kDepthSplash;
        splash->xscale = splash->yscale = kSmallSplashScale;
    }
}

// ---------------------------------------------------------------- game_russian_cat
void GameRussianCat::on_create() {
    g().russian += 1;  // a cat is finished as soon as it is there
    anim_speed = kCatIdleSpeed;
    depth = kDepthChallenge;
    pichi = 0;
    if (world().random().one_in(kPichiOdds)) {
        set_sprite("spr_russian_pichi");
        frame = 0;
        anim_speed = kCatIdleSpeed;
        pichi = 1;
    }
    xscale = yscale = kCatScale;
    set_timer(kTimerLeave, kCatStay);
}

void GameRussianCat::on_timer(int i) {
    if (i == kTimerLeave) remove();  // it leaves on its own, whatever happened
}

void GameRussianCat::on_press() {
    if (!press_counts(*this, g())) return;
    // The whole nest goes at once: its master, the cans still standing and the
    // splits still to land, so nothing of it can pay or fail after this.
    remove_all(world(), "game_russian_master");
    for (std::string_view kind : kNestCans) remove_all(world(), kind);
    for (std::string_view kind : kSplits) remove_all(world(), kind);
    set_timer(kTimerLeave, -1);  // the cat that ended the run stays to the banner
    set_sprite("spr_russian_cat_angry");
    anim_speed = 0;
    frame = pichi == 1 ? kAngryPichi : kAngryOrdinary;
    end_by_cat(*this, pichi, kPichiPopupX);
}

// ---------------------------------------------------------------- the splits
void NestSplit::on_create() {
    world().sound().play("snd_hit", kEffectPriority, false);
    frame = world().random().range(0, kLastSplash);
    anim_speed = 0;
    depth = kDepthSplash;
    set_timer(kTimerLand, kSplitFrames);
}

void NestSplit::on_timer(int i) {
    if (i != kTimerLand) return;
    land();
    remove();
}

void GameRussianHit1::land() {
    create("game_russian_med", kMedLeftX, kMedY);
    create("game_russian_med", kMedRightX, kMedY);
}

void GameRussianHit2::land() {
    small_piece(*this, x - kSmallSpread, y + kSmallDrop);
    small_piece(*this, x + kSmallSpread, y + kSmallDrop);
}

}  // namespace vimbo::game::run
