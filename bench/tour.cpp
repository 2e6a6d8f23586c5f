#include "bench/tour.hpp"

#include <chrono>

namespace vimbo::bench {

namespace {

// Frames the tour stays on a screen before moving on, and the songs' turn.
constexpr int kLook = 45;
constexpr int kSongTurn = 60;
constexpr int kScreenLimit = 600;  // frames a screen may take to show what the tour needs
constexpr int kArcadeFrames = 2400;
constexpr int kRunFrames = 900;  // one run of the long headless play
constexpr double kUnlockedRecord = 100;

// What a good player taps in the arcade: every can, never a cat.
constexpr const char* kCans[] = {"game_can", "game_can_falsecat"};

InputEvent touch(InputEvent::Type type, double x, double y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace

void plant_unlocked_save(IniStore& ini) {
    auto data = ini.open("vimbo_data_115.ini");
    data->write_text("player", "playername", "BENCHER");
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
    step({touch(InputEvent::Type::down, x, y)});
    step({touch(InputEvent::Type::up, x, y)});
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

void Player::tour(std::ostream& log) {
    const auto go = [&](const char* button, const char* screen) {
        if (!wait_for(button, kScreenLimit) || !tap(button)) {
            log << "tour: no " << button << " on " << world_->screen_name() << "\n";
            return false;
        }
        wait(2);
        if (world_->screen_name() != screen) {
            log << "tour: " << button << " did not lead to " << screen << "\n";
            return false;
        }
        wait(kLook);
        return true;
    };
    const auto back = [&](const char* button) {
        if (wait_for(button, kScreenLimit)) tap(button);
        wait_for("menu_can_start", kScreenLimit);
        wait(kLook);
    };

    // Title: the intro's last stage, then a tap on it opens the menu.
    if (!wait_for("title_animation_2", kScreenLimit)) log << "tour: the intro did not end\n";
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
        back("back_room");
    }
    if (go("menu_button_start", "rm_game")) {
        play_arcade(kArcadeFrames);
        if (lose_and_leave(log)) {
            wait(kLook);
            back("score_back");
        }
    }
    for (const auto& [button, screen] :
         {std::pair{"menu_button_stats", "rm_stats"}, std::pair{"menu_button_tuto", "rm_tutorial"},
          std::pair{"menu_button_mini", "rm_minigames"}}) {
        if (go(button, screen)) back("back_room");
    }
    if (go("menu_button_score", "rm_score")) back("score_back");
    key(Key::m, true);
    wait(2);
    if (world_->screen_name() != "rm_clues") log << "tour: M did not open the clues\n";
    wait(kLook);
    key(Key::m, false);
    back("back_room");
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
            }
            out << '\n';
        }
    }
}

}  // namespace vimbo::bench
