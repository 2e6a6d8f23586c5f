// The one record of global fields that every entity of the game reads and
// writes. Saved fields are loaded at game start and written by their writers
// at the moment they change (see shell/saved_data.hpp).
#pragma once

#include <array>
#include <string>

namespace vimbo::game {

struct GlobalState {
    // Player, records and progress ("vimbo_data_115.ini").
    std::string playername = "000";  // "000": no name entered yet
    double hiscore = 0;
    double score_http = 0;  // offline flag of the online scoreboard
    double tuto_a = 0, tuto_b = 0, tuto_c = 0;
    double hibasket = 0, hiabc = 0, hiwestern = 0;

    // Lifetime statistics ("stats_115.ini").
    double totalgames = 0, totalpoints = 0;
    double counter_can = 0, counter_appear = 0, counter_camocan = 0, counter_colours = 0;
    double counter_falsecat = 0, counter_horizontal = 0, counter_timer = 0, counter_cat = 0;
    double counter_camocat = 0, counter_catncan = 0, counter_eyes = 0, counter_tail = 0;
    double counter_basket = 0, counter_abc = 0, counter_western = 0;

    // Current run and screens.
    double gamescore = 0;
    double basketscore = 0, abcscore = 0, westernscore = 0;
    double click = 0;  // press gate of challenge entities
    double button_score = 0;
    double tuto_1 = 0, tuto_2 = 0, tuto_3 = 0;

    // Music. A sound reference is its name; "" stands for 0 (none).
    double music_onoff = 1;
    std::string current_song;
    std::array<std::string, 9> song;  // slots 1..8; slot 0 unused

    // Values passed among the pieces of one challenge or mini-game.
    double image_index_can = 0, image_index_eyes = 0, pichi = 0, russian = 0;
    double click_away = 0, beard = 0;
    double letter1 = 99, letter2 = 99, letter3 = 99, letter4 = 99, letter5 = 99;
    double abecedario = 0, abc_on = 0, abc_ok = 0;
    double image_index_western = 0;
    std::string chronowestern;
    double background_change = 0;  // read by an inert menu button; never written

    // Every field under its own name, as JSON object members (no braces).
    std::string to_json_fields() const;
};

}  // namespace vimbo::game
