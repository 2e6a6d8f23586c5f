/*
 * Shows the challenge that ended the run as a card on the score screen, and turns a release on it
 * into practice of that challenge. The row read at creation drives both the drawing and the
 * practice choice. The sheet's pictures must be registered for the screen beforehand, which
 * register_scores does.
 */
#include "game/scores/cause_card.hpp"

#include <algorithm>
#include <string>

#include "game/scores/score_screen.hpp"
#include "game/shell/clues.hpp"
#include "game/shell/menu.hpp"

namespace vimbo::game {

namespace {

constexpr double kRowInset = 6;  // the row's picture from the card's left edge
constexpr double kMarkInset = 12;
constexpr const char* kPracticeMark = "TOCA PARA PRACTICAR";

}  // namespace

void keep_sheet_pictures_for(World& world, std::string_view screen) {
    std::vector<std::string_view> names = clue_sheet_sprites();
    std::sort(names.begin(), names.end());
    // unique drops only equal neighbours, so the sort has to come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (std::string_view name : names) {
        const SpriteInfo* s = world.find_sprite(name);
        // A sprite of every screen needs nothing; one kept already neither.
        if (s == nullptr || s->screens.empty() ||
            std::find(s->screens.begin(), s->screens.end(), screen) != s->screens.end()) {
            continue;
        }
        // The found sprite is const, so a copy gets the extra screen and is registered again.
        SpriteInfo kept = *s;
        kept.screens.emplace_back(screen);
        world.add_sprite(std::move(kept));
    }
}

void ScoreCause::on_create() {
    anim_speed = 0;
    row = game().run_end_row;
    // on_draw indexes practice_rows() with no check of its own and relies on this range.
    if (row < 0 || row >= run::kPracticeRows) remove();
}

void ScoreCause::on_release() {
    if (!no_lock_message(world()) || row < 0) return;
    game().practice_row = row;
    game().practice_from_score = true;
    leave_score_screen(world(), g(), run::kPracticeScreen);
}

void ScoreCause::on_draw(Canvas& c) {
    draw_self(c);
    const Box b = box();
    const run::PracticeRow& r = run::practice_rows()[static_cast<std::size_t>(row)];
    draw_sheet_row(world(), c, r, b.left + kRowInset, b.top);
    draw_sheet_mark(c, kPracticeMark, b.right - kMarkInset, b.top);
}

}  // namespace vimbo::game
