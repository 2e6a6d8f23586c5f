#include "bench/tour.hpp"

#include <chrono>
#include <string_view>
#include <utility>

namespace vimbo::bench {

namespace {

// Frames the tour stays on a screen before moving on, and the songs' turn.
constexpr int kLook = 45;
constexpr int kSongTurn = 60;
constexpr int kScreenLimit = 600;  // frames a screen may take to show what the tour needs
constexpr int kArcadeFrames = 2400;
constexpr int kRunFrames = 900;  // one run of the long headless play
constexpr double kUnlockedRecord = 100;
constexpr int kTitleLimit = 1500;
constexpr int kKeyLock = 6;     // frames after a typed key before the next one counts
constexpr int kThrowRest = 20;  // frames after a throw before the next can
constexpr int kCourseFrames = 450;
constexpr int kMinigameLimit = 2400;
constexpr int kPracticeFrames = 600;
constexpr int kCreditsWait = 1810;  // the menu's frames before the credits open
constexpr int kCreditsLimit = 2400;
constexpr const char* kName = "BENCHER";

// Where the player presses: the name keyboard (rows of ten keys from 20 to
// 460, 54 pixels high from 545), the first course's button, the mini-game
// menu's entries, the first row of the clue sheet, the credits button.
constexpr double kKeyLeft = 20, kKeyWidth = 44, kKeyTop = 545, kKeyHeight = 54;
constexpr double kEnterX = 393, kEnterY = 733;
constexpr double kCourseX = 240, kCourseY = 200;
struct Entry {
    double x, y;
    const char* screen;
};
constexpr Entry kMinigames[] = {
    {90, 170, "rm_mini_basket"}, {240, 170, "rm_mini_abc"}, {390, 170, "rm_mini_western"}};
constexpr double kSheetRowX = 240, kSheetFirstRowY = 74 + 32;
constexpr double kCreditsX = 240, kCreditsY = 750;

std::pair<double, double> keyboard_key(char ch) {
    constexpr std::string_view kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKLM", "ZXCVBN"};
    for (int r = 0; r < 4; ++r) {
        const auto c = kRows[r].find(ch);
        if (c == std::string_view::npos) continue;
        return {kKeyLeft + kKeyWidth * (static_cast<double>(c) + 0.5),
                kKeyTop + kKeyHeight * (r + 0.5)};
    }
    return {0, 0};
}

// What a good player taps in the arcade: every can, never a cat.
constexpr const char* kCans[] = {"game_can", "game_can_falsecat"};

}  // namespace

void plant_unlocked_save(IniStore& ini) {
    auto data = ini.open("vimbo_data_115.ini");
    data->write_text("player", "playername", "000");  // none yet
    data->write_number("scores", "hiscore", kUnlockedRecord);
    data->write_number("scores", "score_http", 1);
    for (const char* t : {"tuto_a", "tuto_b", "tuto_c"}) data->write_number("tutorial", t, 1);
    data->close();
}

Player::Player(std::uint64_t seed, const std::string& room) {
    plant_unlocked_save(ini_);
    world_ = std::make_unique<World>(Ports{&sound_, &ini_}, &game_);
    game::install(*world_);
    world_->random().fix_seed(seed);
    world_->random().seed_with(seed);
    game::start(*world_, room);
}

void Player::step(std::vector<InputEvent> events) {
    if (!events.empty()) {
        auto& frame = script_[world_->frame()];
        frame.insert(frame.end(), events.begin(), events.end());
    }
    const auto t0 = std::chrono::steady_clock::now();
    world_->step(events);
    const auto t1 = std::chrono::steady_clock::now();
    if (hook_) hook_(*world_, std::chrono::duration<double, std::micro>(t1 - t0).count());
}

void Player::wait(int frames) {
    for (int i = 0; i < frames && !world_->quit_requested(); ++i) step();
}

bool Player::wait_for(const char* kind, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (world_->exists(kind)) return true;
        step();
    }
    return world_->exists(kind);
}

bool Player::tap(const char* kind) {
    Entity* e = world_->first(kind);
    if (e == nullptr) return false;
    const Box b = e->box();
    const double x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
    step({InputEvent::touch(InputEvent::Type::down, x, y)});
    step({InputEvent::touch(InputEvent::Type::up, x, y)});
    return true;
}

void Player::key(Key k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::key_down : InputEvent::Type::key_up;
    e.key = k;
    step({e});
}

void Player::play_arcade(int frames) {
    for (int i = 0;
         i < frames && world_->screen_name() == "rm_game" && !world_->exists("game_gameover");
         ++i) {
        bool tapped = false;
        for (const char* kind : kCans) {
            if (tap(kind)) {
                tapped = true;
                break;
            }
        }
        if (!tapped) step();
    }
}

bool Player::lose_and_leave(std::ostream& log) {
    // A can left alone times out and loses the run.
    if (!wait_for("game_over_banner", kScreenLimit)) {
        log << "tour: the run did not end\n";
        return false;
    }
    while (world_->exists("game_over_banner") && world_->screen_name() == "rm_game") {
        const std::int64_t before = world_->frame();
        tap("game_over_banner");
        if (world_->frame() - before > kScreenLimit) break;
    }
    return wait_for("score_retry", kScreenLimit);
}

bool Player::tap_at(double x, double y) {
    step({InputEvent::touch(InputEvent::Type::down, x, y)});
    step({InputEvent::touch(InputEvent::Type::up, x, y)});
    return true;
}

bool Player::throw_up(const char* kind) {
    constexpr double kThrow = 400;  // field units up, in a few frames
    constexpr int kSteps = 4;
    Entity* e = world_->first(kind);
    if (e == nullptr) return false;
    const double x = e->x, y = e->y;
    step({InputEvent::touch(InputEvent::Type::down, x, y)});
    for (int i = 1; i <= kSteps; ++i)
        step({InputEvent::touch(InputEvent::Type::move, x, y - kThrow * i / kSteps)});
    step({InputEvent::touch(InputEvent::Type::up, x, y - kThrow)});
    wait(kThrowRest);
    return true;
}

bool Player::reach(const char* screen, int limit) {
    for (int i = 0; i < limit && world_->screen_name() != screen; ++i) step();
    return world_->screen_name() == screen;
}

void Player::tap_for(int frames, std::initializer_list<const char*> kinds) {
    for (int i = 0; i < frames; ++i) {
        bool tapped = false;
        for (const char* kind : kinds) {
            if (tap(kind)) {
                tapped = true;
                ++i;
                break;
            }
        }
        if (!tapped) step();
    }
}

void Player::tour(std::ostream& log) {
    const auto on = [&](const char* screen) {
        if (reach(screen, kScreenLimit)) return true;
        log << "tour: " << screen << " did not open (on " << world_->screen_name() << ")\n";
        return false;
    };
    const auto go = [&](const char* button, const char* screen) {
        if (!wait_for(button, kScreenLimit) || !tap(button)) {
            log << "tour: no " << button << " on " << world_->screen_name() << "\n";
            return false;
        }
        if (!on(screen)) return false;
        wait(kLook);
        return true;
    };
    const auto back = [&](const char* button, const char* screen) {
        if (!wait_for(button, kScreenLimit) || !tap(button)) {
            log << "tour: no " << button << " on " << world_->screen_name() << "\n";
        }
        if (on(screen)) wait(kLook);
    };

    // Title: the intro, then the name keyboard of a first launch: a name
    // typed key by key and entered; a tap on the last stage opens the menu.
    if (!wait_for("title_kb_full", kTitleLimit)) log << "tour: the name keyboard did not open\n";
    wait(kLook);
    for (const char ch : std::string_view(kName)) {
        const auto [x, y] = keyboard_key(ch);
        tap_at(x, y);
        wait(kKeyLock);
    }
    tap_at(kEnterX, kEnterY);
    for (int i = 0; i < kScreenLimit && world_->exists("title_kb_full"); ++i) step();
    wait(kLook);
    tap("title_animation_2");
    if (!wait_for("menu_can_start", kScreenLimit)) log << "tour: the menu did not open\n";
    wait(kLook);

    if (go("menu_button_music", "rm_music")) {
        for (const char* slot : {"music_song01", "music_song02", "music_song03", "music_song04",
                                 "music_song05", "music_song06", "music_song07", "music_song08"}) {
            if (!tap(slot)) log << "tour: no " << slot << "\n";
            wait(kSongTurn);
        }
        back("back_room", "rm_menu");
    }
    if (go("menu_button_start", "rm_game")) {
        play_arcade(kArcadeFrames);
        if (lose_and_leave(log)) {
            wait(kLook);
            back("score_back", "rm_menu");
        }
    }
    if (go("menu_button_stats", "rm_stats")) back("back_room", "rm_menu");
    if (go("menu_button_tuto", "rm_tutorial")) {
        // The first course, played for a while by a player who taps its
        // cans, then its back button to the course menu.
        tap_at(kCourseX, kCourseY);
        wait(kLook);
        tap_for(kCourseFrames, {"tuto_can_1_0", "tuto_can_1", "tuto_golden_1_0", "tuto_golden_1",
                                "tuto_appear_1", "tuto_horizontal_1", "tuto_can_0"});
        back("tuto_back", "rm_tutorial");
        back("back_room", "rm_menu");
    }
    if (go("menu_button_mini", "rm_minigames")) {
        // Each mini-game played until it ends by its own rules: cans thrown
        // up at the basket, the western's can tapped once and let fall, the
        // letters left to run out.
        for (const auto& [x, y, screen] : kMinigames) {
            tap_at(x, y);
            if (!on(screen)) continue;
            // The rule card: the touch that takes it away starts the play,
            // which ends with its results panel (and its OTRA VEZ).
            wait(kLook);
            tap("mini_rules");
            bool tapped = false;
            for (int i = 0; i < kMinigameLimit && !world_->exists("mini_again"); ++i) {
                if (throw_up("mini_basketcan_1") || throw_up("mini_basketcan_2")) continue;
                if (!tapped && tap("mini_can_western")) {
                    tapped = true;
                    continue;
                }
                step();
            }
            wait(kLook);
            back("mini_back", "rm_minigames");
        }
        back("back_room", "rm_menu");
    }
    if (go("menu_button_score", "rm_score")) back("score_back", "rm_menu");
    // The clue sheet, a practice run of its first challenge until it is lost
    // and back to the sheet.
    key(Key::m, true);
    key(Key::m, false);
    if (on("rm_clues")) {
        wait(kLook);
        tap_at(kSheetRowX, kSheetFirstRowY);
        if (on("rm_practice")) {
            play_arcade(kPracticeFrames);
            if (wait_for("game_over_banner", kScreenLimit)) {
                while (world_->exists("game_over_banner") &&
                       world_->screen_name() == "rm_practice") {
                    tap("game_over_banner");
                }
            }
            if (on("rm_clues")) wait(kLook);
        }
        back("back_room", "rm_menu");
    }
    // The credits open after a long look at the menu.
    for (int i = 0; i < kCreditsWait && world_->screen_name() == "rm_menu"; ++i) step();
    if (tap_at(kCreditsX, kCreditsY) && on("rm_credits")) {
        wait_for("back_credits", kCreditsLimit);  // once they have scrolled by
        back("back_credits", "rm_menu");
    }
}

void Player::runs(std::int64_t frames, std::ostream& log) {
    while (world_->frame() < frames) {
        play_arcade(kRunFrames);
        if (!lose_and_leave(log)) return;
        tap("score_retry");
        if (!wait_for("game_MASTER", kScreenLimit)) {
            log << "tour: retry did not start a run\n";
            return;
        }
    }
}

void write_script(const InputScript& script, std::ostream& out) {
    using T = InputEvent::Type;
    for (const auto& [frame, events] : script) {
        for (const InputEvent& e : events) {
            out << frame << ' ';
            switch (e.type) {
                case T::down:
                    out << "down " << e.x << ' ' << e.y;
                    break;
                case T::move:
                    out << "move " << e.x << ' ' << e.y;
                    break;
                case T::up:
                    out << "up";
                    break;
                case T::key_down:
                case T::key_up:
                    out << "key " << key_name(e.key) << (e.type == T::key_down ? " down" : " up");
                    break;
                case T::background:
                    out << "background";
                    break;
                case T::text:
                    out << "type " << e.ch;
                    break;
            }
            out << '\n';
        }
    }
}

}  // namespace vimbo::bench
