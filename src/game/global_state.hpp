// The one record of global fields that every entity of the game reads and
// writes. Saved fields are loaded at game start and written by their writers
// at the moment they change (see shell/saved_data.hpp). The field table below
// names every field once: the trace's JSON and the saved data both follow it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vimbo::game {

namespace saved {

// Player, records, tutorial progress and the scoreboard's offline flag.
inline constexpr const char* kDataFile = "vimbo_data_115.ini";
inline constexpr const char* kPlayerSection = "player";
inline constexpr const char* kScoresSection = "scores";
inline constexpr const char* kTutorialSection = "tutorial";
inline constexpr const char* kMinigamesSection = "minigames";

// Lifetime statistics.
inline constexpr const char* kStatsFile = "stats_115.ini";
inline constexpr const char* kGameStatsSection = "game_stats";
inline constexpr const char* kDeathStatsSection = "death_stats";
inline constexpr const char* kMiniStatsSection = "mini_stats";

}  // namespace saved

struct GlobalState {
    // Record and name.
    std::string playername = "000";  // "000": no name entered yet
    double hiscore = 0;
    double score_http = 0;  // offline flag of the online scoreboard

    // The current or last arcade run.
    double gamescore = 0;
    double click = 0;  // press gate of challenge entities

    // Lifetime statistics.
    double totalgames = 0, totalpoints = 0;

    // Death counters: runs lost on each challenge, in the order of the statistics screen.
    double counter_can = 0, counter_appear = 0, counter_camocan = 0, counter_colours = 0;
    double counter_falsecat = 0, counter_horizontal = 0, counter_timer = 0, counter_cat = 0;
    double counter_camocat = 0, counter_catncan = 0, counter_eyes = 0, counter_tail = 0;

    // Mini-games: records, running totals, the current or last score, and the
    // values their pieces pass among themselves (the letters also serve the arcade).
    double hibasket = 0, hiabc = 0, hiwestern = 0;
    double counter_basket = 0, counter_abc = 0, counter_western = 0;
    double basketscore = 0, abcscore = 0, westernscore = 0;
    double letter1 = 99, letter2 = 99, letter3 = 99, letter4 = 99, letter5 = 99;
    double abecedario = 0, abc_on = 0, abc_ok = 0;
    double image_index_western = 0;
    std::string chronowestern;

    // Tutorial: courses passed, the course running and its lesson scores.
    double tuto_a = 0, tuto_b = 0, tuto_c = 0;
    double button_score = 0;
    double tuto_1 = 0, tuto_2 = 0, tuto_3 = 0;

    // Music. A sound reference is its name; "" stands for 0 (none).
    double music_onoff = 1;
    std::string current_song;
    std::array<std::string, 9> song;  // slots 1..8; slot 0 unused

    // Flags passed among the pieces of one challenge.
    double image_index_can = 0, image_index_eyes = 0, pichi = 0, russian = 0;
    double click_away = 0, beard = 0;
    double background_change = 0;  // read by an inert menu button; never written

    // Every field under its own name, as JSON object members (no braces).
    std::string to_json_fields() const;
};

// ---------------------------------------------------------------- the field table
enum class FieldType { number, text, sound, sound_list };

// One field: its name (in the JSON and, when saved, its INI key), its member
// and, for a saved field, the INI file and section that hold it.
struct Field {
    const char* name;
    FieldType type;
    double GlobalState::*number = nullptr;
    std::string GlobalState::*text = nullptr;  // text and sound
    std::array<std::string, 9> GlobalState::*sounds = nullptr;
    const char* file = nullptr;  // nullptr: not saved
    const char* section = nullptr;

    bool saved_in(std::string_view f) const { return file != nullptr && f == file; }
};

namespace fields {

constexpr Field number(const char* name, double GlobalState::*m, const char* file = nullptr,
                       const char* section = nullptr) {
    return {name, FieldType::number, m, nullptr, nullptr, file, section};
}
constexpr Field text(const char* name, std::string GlobalState::*m, const char* file = nullptr,
                     const char* section = nullptr) {
    return {name, FieldType::text, nullptr, m, nullptr, file, section};
}
constexpr Field sound(const char* name, std::string GlobalState::*m) {
    return {name, FieldType::sound, nullptr, m, nullptr, nullptr, nullptr};
}
constexpr Field sound_list(const char* name, std::array<std::string, 9> GlobalState::*m) {
    return {name, FieldType::sound_list, nullptr, nullptr, m, nullptr, nullptr};
}

using namespace saved;
using G = GlobalState;

// Every field, in the order of the JSON record.
inline constexpr Field kAll[] = {
    text("playername", &G::playername, kDataFile, kPlayerSection),
    number("hiscore", &G::hiscore, kDataFile, kScoresSection),
    number("score_http", &G::score_http, kDataFile, kScoresSection),
    number("tuto_a", &G::tuto_a, kDataFile, kTutorialSection),
    number("tuto_b", &G::tuto_b, kDataFile, kTutorialSection),
    number("tuto_c", &G::tuto_c, kDataFile, kTutorialSection),
    number("hibasket", &G::hibasket, kDataFile, kMinigamesSection),
    number("hiabc", &G::hiabc, kDataFile, kMinigamesSection),
    number("hiwestern", &G::hiwestern, kDataFile, kMinigamesSection),
    number("totalgames", &G::totalgames, kStatsFile, kGameStatsSection),
    number("totalpoints", &G::totalpoints, kStatsFile, kGameStatsSection),
    number("counter_can", &G::counter_can, kStatsFile, kDeathStatsSection),
    number("counter_appear", &G::counter_appear, kStatsFile, kDeathStatsSection),
    number("counter_camocan", &G::counter_camocan, kStatsFile, kDeathStatsSection),
    number("counter_colours", &G::counter_colours, kStatsFile, kDeathStatsSection),
    number("counter_falsecat", &G::counter_falsecat, kStatsFile, kDeathStatsSection),
    number("counter_horizontal", &G::counter_horizontal, kStatsFile, kDeathStatsSection),
    number("counter_timer", &G::counter_timer, kStatsFile, kDeathStatsSection),
    number("counter_cat", &G::counter_cat, kStatsFile, kDeathStatsSection),
    number("counter_camocat", &G::counter_camocat, kStatsFile, kDeathStatsSection),
    number("counter_catncan", &G::counter_catncan, kStatsFile, kDeathStatsSection),
    number("counter_eyes", &G::counter_eyes, kStatsFile, kDeathStatsSection),
    number("counter_tail", &G::counter_tail, kStatsFile, kDeathStatsSection),
    number("counter_basket", &G::counter_basket, kStatsFile, kMiniStatsSection),
    number("counter_abc", &G::counter_abc, kStatsFile, kMiniStatsSection),
    number("counter_western", &G::counter_western, kStatsFile, kMiniStatsSection),
    number("gamescore", &G::gamescore),
    number("basketscore", &G::basketscore),
    number("abcscore", &G::abcscore),
    number("westernscore", &G::westernscore),
    number("click", &G::click),
    number("button_score", &G::button_score),
    number("tuto_1", &G::tuto_1),
    number("tuto_2", &G::tuto_2),
    number("tuto_3", &G::tuto_3),
    number("music_onoff", &G::music_onoff),
    sound("current_song", &G::current_song),
    sound_list("song", &G::song),
    number("image_index_can", &G::image_index_can),
    number("image_index_eyes", &G::image_index_eyes),
    number("pichi", &G::pichi),
    number("russian", &G::russian),
    number("click_away", &G::click_away),
    number("beard", &G::beard),
    number("letter1", &G::letter1),
    number("letter2", &G::letter2),
    number("letter3", &G::letter3),
    number("letter4", &G::letter4),
    number("letter5", &G::letter5),
    number("abecedario", &G::abecedario),
    number("abc_on", &G::abc_on),
    number("abc_ok", &G::abc_ok),
    number("image_index_western", &G::image_index_western),
    text("chronowestern", &G::chronowestern),
    number("background_change", &G::background_change),
};

}  // namespace fields

// The table's row of a field.
const Field& field_of(double GlobalState::*member);
const Field& field_of(std::string GlobalState::*member);

}  // namespace vimbo::game
