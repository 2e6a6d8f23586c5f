// The score screen and the online scoreboard client.
#include "game/registry.hpp"
#include "game/scores/cause_card.hpp"
#include "game/scores/requests.hpp"
#include "game/scores/score_screen.hpp"
#include "game/scores/scoreboard.hpp"

namespace vimbo::game {

void register_scores(World& world) {
    world.add_kind<ScoreMaster>("score_master");
    world.add_kind<ScoreBanner>("score_banner", "spr_score_banner");
    world.add_kind<ScoreHighscore>("score_highscore", "spr_score_highscore");
    world.add_kind<ScoreNewscore>("score_newscore", "spr_score_newscore");
    world.add_kind<ScoreRetry>("score_retry", "spr_score_retry");
    world.add_kind<ScoreBack>("score_back", "spr_score_back");
    world.add_kind<ScoreHttp>("score_http", "spr_score_http");
    world.add_kind<ScoreboardConsole>("scoreboard_console");
    world.add_kind<ScoreCause>("score_cause", "spr_score_cause");
    keep_sheet_pictures_for(world, "rm_score");
    world.add_screen_way("rm_score", "rm_practice");
    world.add_screen_way("rm_practice", "rm_score");
    world.hide_in_trace(scores::setting_query_keys());

    // The buttons come first so that a new-record banner, created by the
    // master, finds them to hold them. It opens with the master's banners and
    // the scoreboard's line.
    world.add_screen(
        Screen{.name = "rm_score",
               .layout = {{"score_retry", 130, 720},
                          {"score_back", 350, 720},
                          {"score_master", 0, 0},
                          {"master_pause", 0, 0}},
               .backgrounds = {"spr_menu_bkg", "", "", "", "", "", "", ""},
               .opening = {{"spr_score_highscore"}, {"spr_score_newscore"}, {"spr_score_http"}}});
}

}  // namespace vimbo::game
