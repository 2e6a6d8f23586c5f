/*
 * Lets the course pieces report results without handling the director's details themselves. Points
 * and flags go through pick, which turns a course number into a reference into GlobalState, so a
 * caller changes the stored value itself. Whether the course runs or has failed is read from which
 * entities exist in the world, not from a flag.
 */
#include "game/tutorial/contract.hpp"

#include <iostream>

namespace vimbo::game::tutorial {

namespace {
double& pick(double& a, double& b, double& c, int course) {
    if (course == 2) return b;
    if (course == 3) return c;
    // Any other number is reported but still yields the first field, so the reference is valid:
    // points for course 7 would land in tuto_1.
    if (course != 1) std::cerr << "vimbo: there is no tutorial course " << course << "\n";
    return a;
}
}  // namespace

double& course_counter(GlobalState& g, int course) {
    return pick(g.tuto_1, g.tuto_2, g.tuto_3, course);
}

double& course_flag(GlobalState& g, int course) {
    return pick(g.tuto_a, g.tuto_b, g.tuto_c, course);
}

bool course_goes_on(const World& world) {
    return world.exists(kMaster);
}

bool failure_on_screen(const World& world) {
    return world.exists(kGameover) || world.exists(kGameoverBanner);
}

void show_banner(World& world, int frame) {
    world.each(kBanners, [frame](Entity& b) { b.frame = frame; });
}

void earn(World& world, int course, double points) {
    if (!course_goes_on(world)) return;
    course_counter(world.context_as<Game>().g, course) += points;
}

// Only the points depend on the director; the hit effect appears even when earn has added nothing.
void hit_and_earn(Entity& self, int course, double points) {
    World& world = self.world();
    earn(world, course, points);
    world.create(kHit, self.x, self.y - kHitRise);
}

void next_drill_step(World& world, int course, int frames) {
    if (course < 1 || course > kCourses || failure_on_screen(world)) return;
    // The director's timers count from 0, so course 3 arms timer 2.
    world.each(kMaster, [course, frames](Entity& m) { m.set_timer(course - 1, frames); });
}

void start_failure(World& world) {
    world.create(kGameover, 0, 0);
}

int random_can_look(World& world) {
    return world.random().range(0, kLastCanLook);
}

bool gate_open(const GlobalState& g) {
    return g.click == 1;
}

bool press_counts(const World& world, const GlobalState& g) {
    return gate_open(g) && course_goes_on(world);
}

void turn_angry(Entity& cat, std::string_view sprite, int look) {
    cat.world().sound().play("snd_cat_angry", kEffectPriority, false);
    cat.set_sprite(sprite);
    cat.frame = look;
    cat.anim_speed = 0;
}

void remove_all(World& world, std::string_view kind) {
    world.each(kind, [](Entity& e) { e.remove(); });
}

}  // namespace vimbo::game::tutorial
