#include "game/minigames/leave.hpp"

namespace vimbo::game::mini {

namespace {

constexpr double kQuestionDepth = -1000;  // over everything
constexpr double kAnswerDepth = -1001;
constexpr double kYesX = 190, kNoX = 290, kAnswerY = 500;
constexpr int kYesFrame = 0, kNoFrame = 1;  // "SÍ" and "NO" of the exit question's buttons
constexpr const char* kYes = "mini_leave_yes";
constexpr const char* kNo = "mini_leave_no";

constexpr const char* kQuestion = "¿SALIR DEL MINIJUEGO?";
constexpr const char* kQuestionFont = "fnt_score";  // DejaVu Sans Bold
constexpr double kQuestionScale = 0.7;
constexpr double kQuestionTextY = 388;

}  // namespace

void MiniLeave::on_create() {
    depth = kQuestionDepth;
    anim_speed = 0;
    visible = false;
    asking_ = false;
}

void MiniLeave::on_key_held(Key k) {
    // Held for many frames, the key asks once.
    if (k != Key::back || asking_) return;
    const std::optional<Minigame> m = played(world());
    if (!m) return;
    minigame_ = *m;
    asking_ = true;
    world().suspend_all_except(this);
    visible = true;
    create(kYes, kYesX, kAnswerY);
    create(kNo, kNoX, kAnswerY);
}

void MiniLeave::close() {
    world().each(kYes, [](Entity& e) { e.remove(); });
    world().each(kNo, [](Entity& e) { e.remove(); });
    visible = false;
    asking_ = false;
}

void MiniLeave::on_draw(Canvas& c) {
    if (!visible) return;
    draw_self(c);
    c.text(kQuestionFont, kQuestion, x, kQuestionTextY, Align::center, kWhite, 1, kQuestionScale);
}

void MiniLeaveYes::on_create() {
    depth = kAnswerDepth;
    anim_speed = 0;
    frame = kYesFrame;
}

// The frozen play is left frozen: it goes with the screen, and nothing of it
// runs again. The points scored stay in the total; a play left unfinished
// sets no record.
void MiniLeaveYes::on_release() {
    World& w = world();
    w.claim_touch();
    w.each<MiniLeave>([&w](MiniLeave& question) {
        save_minigame_total(w, w.context_as<Game>().g, question.frozen_game());
    });
    leave_to_menu(w);
}

void MiniLeaveNo::on_create() {
    depth = kAnswerDepth;
    anim_speed = 0;
    frame = kNoFrame;
}

void MiniLeaveNo::on_release() {
    World& w = world();
    w.claim_touch();
    w.resume_all();
    w.each<MiniLeave>([](MiniLeave& question) { question.close(); });
}

}  // namespace vimbo::game::mini
