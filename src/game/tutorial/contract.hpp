// The tutorial contract: how the course pieces report to the tutorial
// director. A piece earns points into its course's counter, shows the hit
// effect above itself, calls the next drill step of its course, or starts
// the failure sequence; the director, the banner and the course counters are
// the only things it talks to.
#pragma once

#include <string_view>

#include "core/world.hpp"
#include "game/game.hpp"

namespace vimbo::game::tutorial {

// Kinds the pieces address by name.
inline constexpr std::string_view kMaster = "tuto_MASTER";
inline constexpr std::string_view kBanners = "tuto_banners";
inline constexpr std::string_view kButtons = "tuto_buttons";
inline constexpr std::string_view kScoreDraw = "tuto_score_draw";
inline constexpr std::string_view kSuccess = "tuto_success";
inline constexpr std::string_view kDone = "tuto_done";  // a course passed before, done again
inline constexpr std::string_view kGameover = "tuto_gameover";
inline constexpr std::string_view kGameoverBanner = "tuto_gameover_banner";
inline constexpr std::string_view kHit = "tuto_hit";
inline constexpr std::string_view kHitNopoint = "tuto_hit_nopoint";
inline constexpr std::string_view kPoints = "tuto_points";
inline constexpr std::string_view kBack = "tuto_back";
inline constexpr std::string_view kBackRoom = "back_room";

// Places and distances every course shares.
inline constexpr double kSpawnX = 240, kSpawnY = 540;
inline constexpr double kLeftX = 180, kRightX = 300;  // the halves of a pair
inline constexpr double kHitRise = 60;                // the hit effect shows this far above
inline constexpr double kPointsX = 300, kPointsY = 50;
inline constexpr int kRearm = 30;            // a report to the next drill step
inline constexpr double kMissedAlpha = 0.5;  // a failed piece dims to this
inline constexpr int kPassScore = 25;        // a course is passed at this many points
inline constexpr int kLastCanLook = 5;       // six can colours, frames 0..5
inline constexpr double kCatIdleSpeed = 0.2;
inline constexpr int kAngryCatLook = 0;  // frame of spr_cats_angry

// Where a piece may stand: its picture, badge and press area wholly on the
// field, below the score line and above the MENÚ button of the bottom right
// corner (tuto_back at (410, 760), 70 pixels high). The random places of the
// pieces are drawn within ranges that keep to this.
inline constexpr double kScoreLineBottom = 80;
inline constexpr double kBackButtonTop = 725;

// Drawing order: higher is further back.
inline constexpr double kDepthPiece = 0;
inline constexpr double kDepthOverlay = -2;  // clouds and droppings over the pieces
inline constexpr double kDepthBanner = -4;
inline constexpr double kDepthHit = -5;
inline constexpr double kDepthPopup = -10;
inline constexpr double kDepthScore = -20;
inline constexpr double kDepthFailure = -100;

inline constexpr int kEffectPriority = 10;
inline constexpr int kEndPriority = 20;

// The courses: 1, 2 and 3.
inline constexpr int kCourses = 3;
// The counter and the saved flag of a course (1..3).
double& course_counter(GlobalState& g, int course);
double& course_flag(GlobalState& g, int course);

// True while the director exists: pieces earn points only then.
bool course_goes_on(const World& world);
// True while the failure sequence is on screen.
bool failure_on_screen(const World& world);

// Shows frame `frame` of the running course's banner set.
void show_banner(World& world, int frame);

// Adds `points` to the course's counter while the course goes on.
void earn(World& world, int course, double points);
// Success by a tap: the points, the hit effect (with its one-point popup)
// at (x, y - 60).
void hit_and_earn(Entity& self, int course, double points = 1);
// The next drill step of `course` in `frames` (a set, never an addition).
// While a failure is on screen only the failure banner calls the next step,
// so that one challenge runs at a time.
void next_drill_step(World& world, int course, int frames = kRearm);
// Starts the failure sequence.
void start_failure(World& world);

// The can colours: a frame drawn from 0 to 5.
int random_can_look(World& world);

// The press gate of gated pieces.
bool gate_open(const GlobalState& g);
// A press on a gated piece counts: the gate is open and the course goes on.
bool press_counts(const World& world, const GlobalState& g);

// A tapped cat: the angry sound, then picture `sprite` at `look`, still.
void turn_angry(Entity& cat, std::string_view sprite, int look);
// Removes every piece of `kind`.
void remove_all(World& world, std::string_view kind);

}  // namespace vimbo::game::tutorial
