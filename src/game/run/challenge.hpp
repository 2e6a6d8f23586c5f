// The challenge contract: how every challenge of a run reports to the
// director. A challenge reacts to presses only while the press gate is open,
// succeeds by a tap (hit effect, score popup, next challenge 30 frames later)
// or by being left alone (next challenge 30 frames later, no points), and
// fails by raising its death counter and ending the run.
#pragma once

#include <array>
#include <string_view>

#include "core/world.hpp"
#include "game/global_state.hpp"

namespace vimbo::game::run {

// Kinds that the pieces of a run address by name.
inline constexpr std::string_view kDirector = "game_MASTER";
inline constexpr std::string_view kGameOver = "game_gameover";
inline constexpr std::string_view kGameOverBanner = "game_over_banner";
inline constexpr std::string_view kScoreDraw = "game_score_draw";
inline constexpr std::string_view kHit = "game_hit";
inline constexpr std::string_view kPlus1 = "game_points_plus1";
inline constexpr std::string_view kZeroOver = "game_points_zero_over";
inline constexpr std::string_view kExitConfirmation = "exit_game";

// Frames between a finished challenge and the next one.
inline constexpr int kRearmDelay = 30;
// Where score popups appear: just right of the score value.
inline constexpr double kPopupX = 300;
inline constexpr double kPopupY = 50;
// The score line: the band across the top of the field that the score and
// its popups take. Every piece, with its picture, badge and press area,
// stands below it and wholly on the field.
inline constexpr double kScoreLineBottom = 80;
// The hit effect shows this far above the solved challenge.
inline constexpr double kHitRise = 60;
// Where the director and the decoys put a challenge.
inline constexpr double kSpawnX = 240;
inline constexpr double kSpawnY = 540;

// Drawing order of the run: higher is further back.
inline constexpr double kDepthChallenge = 0;
inline constexpr double kDepthHit = -5;
inline constexpr double kDepthPopup = -10;
inline constexpr double kDepthScore = -20;
inline constexpr double kDepthBanner = -100;

// Sound priorities: the end of a run outranks the effects of play.
inline constexpr int kEffectPriority = 10;
inline constexpr int kEndPriority = 20;

// The kinds a pairs challenge draws its two halves from.
inline constexpr std::array<std::string_view, 10> kPairKinds = {
    "game_can",           "game_can_falsecat",   "game_cat",     "game_cat_tail",
    "game_cat_eyes_piju", "game_cat_eyes_pichi", "game_catncan", "game_cat_falsecan",
    "game_smoke_can",     "game_toxic_can"};

// Presses on challenge entities count only while the gate is open.
bool gate_open(const GlobalState& g);

// The next challenge comes `frames` later: sets (never adds to) timer 0 of
// every director. Does nothing once the run has ended and the director is gone.
void rearm_director(World& world, int frames = kRearmDelay);

// Success by a tap: the hit effect above the challenge, the popup at its
// place, the next challenge 30 frames later, and the challenge is gone.
// `self` must do nothing more afterwards.
void succeed_by_tap(Entity& self, std::string_view popup = kPlus1);
// The same with the hit effect at a point of the piece's own.
void succeed_by_tap(Entity& self, double hit_x, double hit_y, std::string_view popup = kPlus1);

// Success by waiting: no points; the next challenge 30 frames later, and the
// challenge is gone. `self` must do nothing more afterwards.
void succeed_by_waiting(Entity& self);

// Failure: the death counter grows by one and the run ends, at once or
// (the rare variants) through the zero-and-end popup.
enum class RunEnd { at_once, through_zero };
void fail_run(Entity& self, double& death_counter, RunEnd how);

// A pressed cat-like challenge freezes every piece of the pair kinds except
// those of its own kind, so the other half cannot fail after it. Kinds that
// are not registered are skipped.
void freeze_the_pair(World& world, std::string_view own_kind);

// Draws frame `frame` of the named picture at the piece's place and with its
// looks (a colour or a can drawn with a piece). Nothing when it is hidden.
void draw_with(const Entity& piece, Canvas& c, std::string_view sprite, double frame);

}  // namespace vimbo::game::run

namespace vimbo::game::run {

// ---------------------------------------------------------------- after the run
// Once a run has been counted nothing may change its score: a piece pays,
// costs or re-arms only while the director exists, and a press counts only
// while, in addition, the press gate is open. Pieces that ignore the gate by
// their own rule (a flag of their own) still check that the run goes on.
bool run_goes_on(const World& world);
bool press_counts(const Entity& self, const GlobalState& g);

// Reopens the press gate after a piece closed it for itself, unless the run
// ended in between (the end of the run keeps it closed).
void reopen_gate(const World& world, GlobalState& g);

// The popup only while the run goes on.
void pay(World& world, std::string_view popup, double x = kPopupX, double y = kPopupY);

// Kinds the challenges of this family address by name.
inline constexpr std::string_view kPlus3 = "game_points_plus3";
inline constexpr std::string_view kMinus1 = "game_points_minus1";
inline constexpr std::string_view kDivide2 = "game_points_divide2";
inline constexpr std::string_view kDivide3 = "game_points_divide3";
inline constexpr std::string_view kZero = "game_points_zero";

// The six can looks every plain can shares, frames 0..5.
inline constexpr int kLastCanFrame = 5;
// Cats idle at this animation speed; one in six is the pichi variant.
inline constexpr double kCatIdleSpeed = 0.2;
inline constexpr int kPichiOdds = 6;
// A piece that failed stays on screen half transparent.
inline constexpr double kFailedAlpha = 0.5;
// Frames of spr_cats_angry.
inline constexpr int kAngryCatFrame = 0, kAngryPichiFrame = 1;

// A pressed cat ends the run: at once, or through the zero-and-end popup
// (at `popup_x`) for the pichi variant. Its death counter grows by one and
// the press gate closes.
void end_by_cat(Entity& self, double pichi, double popup_x = kPopupX);

}  // namespace vimbo::game::run
