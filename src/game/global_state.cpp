#include "game/global_state.hpp"

#include "core/trace.hpp"

namespace vimbo::game {

std::string GlobalState::to_json_fields() const {
    std::string out;
    auto num = [&out](const char* name, double v) {
        out += out.empty() ? "" : ",";
        out += json_string(name) + ":" + json_number(v);
    };
    auto text = [&out](const char* name, const std::string& v) {
        out += out.empty() ? "" : ",";
        out += json_string(name) + ":" + json_string(v);
    };
    auto sound = [&out](const char* name, const std::string& v) {
        out += out.empty() ? "" : ",";
        out += json_string(name) + ":" + (v.empty() ? std::string("0") : json_string(v));
    };
    text("playername", playername);
    num("hiscore", hiscore);
    num("score_http", score_http);
    num("tuto_a", tuto_a);
    num("tuto_b", tuto_b);
    num("tuto_c", tuto_c);
    num("hibasket", hibasket);
    num("hiabc", hiabc);
    num("hiwestern", hiwestern);
    num("totalgames", totalgames);
    num("totalpoints", totalpoints);
    num("counter_can", counter_can);
    num("counter_appear", counter_appear);
    num("counter_camocan", counter_camocan);
    num("counter_colours", counter_colours);
    num("counter_falsecat", counter_falsecat);
    num("counter_horizontal", counter_horizontal);
    num("counter_timer", counter_timer);
    num("counter_cat", counter_cat);
    num("counter_camocat", counter_camocat);
    num("counter_catncan", counter_catncan);
    num("counter_eyes", counter_eyes);
    num("counter_tail", counter_tail);
    num("counter_basket", counter_basket);
    num("counter_abc", counter_abc);
    num("counter_western", counter_western);
    num("gamescore", gamescore);
    num("basketscore", basketscore);
    num("abcscore", abcscore);
    num("westernscore", westernscore);
    num("click", click);
    num("button_score", button_score);
    num("tuto_1", tuto_1);
    num("tuto_2", tuto_2);
    num("tuto_3", tuto_3);
    num("music_onoff", music_onoff);
    sound("current_song", current_song);
    std::string list = "[";
    for (std::size_t i = 0; i < song.size(); ++i) {
        if (i) list += ",";
        list += song[i].empty() ? std::string("0") : json_string(song[i]);
    }
    out += ",\"song\":" + list + "]";
    num("image_index_can", image_index_can);
    num("image_index_eyes", image_index_eyes);
    num("pichi", pichi);
    num("russian", russian);
    num("click_away", click_away);
    num("beard", beard);
    num("letter1", letter1);
    num("letter2", letter2);
    num("letter3", letter3);
    num("letter4", letter4);
    num("letter5", letter5);
    num("abecedario", abecedario);
    num("abc_on", abc_on);
    num("abc_ok", abc_ok);
    num("image_index_western", image_index_western);
    text("chronowestern", chronowestern);
    num("background_change", background_change);
    return out;
}

}  // namespace vimbo::game
