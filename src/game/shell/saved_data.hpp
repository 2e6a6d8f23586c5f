// The saved data: two INI files, their sections and keys, the three loaders
// that fill the global record at game start, and the writers that save a
// value at the moment it changes. Every access opens the file, reads or
// writes, and closes it again; nothing is cached.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/world.hpp"
#include "game/global_state.hpp"

namespace vimbo::game {

namespace saved {

// The files, their sections and the fields each holds are in the field
// table (game/global_state.hpp); every key is its field's name.

// Written by the scoreboard console and never read back.
inline constexpr const char* kConsoleScoreFile = "gamescore.ini";
inline constexpr const char* kConsoleScoreSection = "score_http";
inline constexpr const char* kLegacyDataFile = "vimbo_data.ini";
inline constexpr const char* kScoreHttpKey = "score_http";

// The name before one has been entered (no data file yet).
inline constexpr const char* kNoName = "000";
// The name when the data file exists but holds no name: the number 0.
inline constexpr const char* kNameKeyMissing = "0";

// A saved number: its key (the field's own name) and its field.
struct NumberKey {
    const char* key = nullptr;
    double GlobalState::*field = nullptr;
};

// The saved numbers of one section, in the order of the field table.
template <std::size_t N>
constexpr std::array<NumberKey, N> section_keys(std::string_view section) {
    std::array<NumberKey, N> out{};
    std::size_t n = 0;
    for (const Field& f : fields::kAll) {
        if (f.type != FieldType::number || f.section == nullptr || f.section != section) continue;
        if (n == N) throw "more saved numbers in the section than expected";
        out[n++] = {f.name, f.number};
    }
    if (n != N) throw "fewer saved numbers in the section than expected";
    return out;
}

// The twelve death counters of the run, in the order of the statistics screen.
inline constexpr std::array<NumberKey, 12> kDeathCounters = section_keys<12>(kDeathStatsSection);

}  // namespace saved

// The three mini-games, for their record ("minigames") and running total
// ("mini_stats").
enum class Minigame { basket, abc, western };
// Their keys and fields.
saved::NumberKey minigame_record_key(Minigame m);  // hibasket, hiabc, hiwestern
saved::NumberKey minigame_total_key(Minigame m);   // counter_basket, counter_abc, counter_western

// The loaders' work, one function per loader.
void load_player_name(World& world, GlobalState& g);
void load_scores(World& world, GlobalState& g);
void load_stats(World& world, GlobalState& g);

// Writers. Those that say so read the key straight back into the field, so
// that the field holds what the file holds.
// The name keyboard's Enter: writes `playername`, reads it back.
void save_playername(World& world, GlobalState& g);
// The new-record banner: writes `score` as the record, reads it back into `hiscore`.
void save_hiscore(World& world, GlobalState& g, double score);
// The score screen and the console: the offline flag (0 or 1), not read back.
void save_score_http(World& world, double flag);
// The tutorial director: course 1, 2 or 3 passed; writes 1, reads it back.
void save_tutorial_passed(World& world, GlobalState& g, int course);
// The end of a mini-game with a new record: writes `score`, reads it back.
void save_minigame_record(World& world, GlobalState& g, Minigame m, double score);
// The end of every mini-game: writes its running total, reads it back.
void save_minigame_total(World& world, GlobalState& g, Minigame m);
// The end of a run: the two run totals and the twelve death counters.
void save_run_stats(World& world, const GlobalState& g);
// The scoreboard console's two offline marks (written as 1, never read).
void save_console_offline(World& world);
void save_legacy_offline(World& world);

}  // namespace vimbo::game
