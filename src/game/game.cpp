/*
 * Fills a world with the game's content and then starts it on a screen. A host runs the install
 * steps in their order, all at once or spread over frames, and only then calls start(). The host's
 * settings must be in the Game context by that time, because start() hands the language and motion
 * choices on to the world. The pressed look of buttons and the vibration of actors also read their
 * state from the world and that context each time they are used.
 */
#include "game/game.hpp"

#include "audio/synth.hpp"
#include "game/registry.hpp"

namespace vimbo::game {

std::span<const InstallStep> install_steps() {
    // Static, so the span returned stays valid after the call.
    static constexpr InstallStep kSteps[] = {
        add_run_sprites, add_ui_sprites,      add_tutorial_sprites, add_minigame_sprites,
        add_screen_ways, register_saved_data, register_run,         register_shell,
        register_scores, register_screens,    register_tutorial,    register_minigames,
    };
    return kSteps;
}

void install(World& world) {
    for (const InstallStep step : install_steps()) step(world);
}

void add_screen_ways(World& world) {
    // The buttons, keys and ends of runs that lead from one screen to
    // another, for the hosts to prepare the next screen's pictures ahead.
    // The menu does not prepare the tutorial's: they are many, while its
    // course menu shows few, and the courses' arrive while that shows.
    static constexpr std::pair<const char*, const char*> kWays[] = {
        {"rm_title", "rm_menu"},         {"rm_menu", "rm_game"},
        {"rm_menu", "rm_minigames"},     {"rm_menu", "rm_music"},
        {"rm_menu", "rm_stats"},         {"rm_menu", "rm_credits"},
        {"rm_menu", "rm_clues"},         {"rm_game", "rm_score"},
        {"rm_game", "rm_menu"},          {"rm_score", "rm_game"},
        {"rm_score", "rm_menu"},         {"rm_clues", "rm_practice"},
        {"rm_clues", "rm_menu"},         {"rm_practice", "rm_clues"},
        {"rm_tutorial", "rm_menu"},      {"rm_minigames", "rm_mini_basket"},
        {"rm_minigames", "rm_mini_abc"}, {"rm_minigames", "rm_mini_western"},
        {"rm_minigames", "rm_menu"},     {"rm_mini_basket", "rm_minigames"},
        {"rm_mini_abc", "rm_minigames"}, {"rm_mini_western", "rm_minigames"},
        {"rm_music", "rm_menu"},         {"rm_stats", "rm_menu"},
        {"rm_credits", "rm_menu"},
    };
    for (const auto& [from, to] : kWays) world.add_screen_way(from, to);
}

void start(World& world, const std::string& room) {
    // A world without a context skips the settings and still starts. The looks go over as a
    // pointer to the Game's own member, or null for any language but English.
    if (world.context() != nullptr) {
        Game* game = &world.context_as<Game>();
        const bool english = game->presentation.language == Language::english;
        world.set_looks(english ? &game->english : nullptr);
        world.set_calm_motion(game->presentation.calm_motion);
    }
    // Naming the first screen counts the same as naming none, so kBootKind is passed only for a
    // different screen.
    if (room.empty() || room == kFirstScreen) {
        world.start(kFirstScreen);
    } else {
        world.start(room, kBootKind);
    }
}

namespace {
constexpr double kPressedScale = 0.93;
constexpr double kPressedDrop = 2;  // pixels down
}  // namespace

void Actor::buzz(int ms) const {
    if (game().presentation.vibration) world().haptics().vibrate(ms);
}

// Tests where the finger is now, not where the touch began: sliding onto the button presses it in,
// and sliding off lets it out.
bool Button::pressed_in() const {
    const World& w = world();
    return w.touch_down() && mask_contains(w.touch_x(), w.touch_y());
}

void Button::on_draw(Canvas& c) {
    if (!pressed_in() || sprite() == nullptr || !visible) {
        draw_self(c);
        return;
    }
    // The drop and the scale go into this draw call alone, so the button's own position and scales
    // stay as they were. A button at y 400 is drawn at 402.
    c.sprite(*sprite(), shown_frame(), x, y + kPressedDrop, xscale * kPressedScale,
             yscale * kPressedScale, angle, alpha);
}

std::map<std::string, int> sound_lengths() {
    std::map<std::string, int> out;
    // If two entries share a name, the later one's length is kept.
    for (const auto& s : audio::catalog()) out[s.name] = s.length_ms;
    return out;
}

}  // namespace vimbo::game
