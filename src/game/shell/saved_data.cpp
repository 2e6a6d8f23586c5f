#include "game/shell/saved_data.hpp"

#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

#include "game/game.hpp"
#include "game/registry.hpp"
#include "game/shell/saved_ranges.hpp"

namespace vimbo::game {

namespace {

using saved::NumberKey;

constexpr std::array<NumberKey, 3> kMinigameRecords = {{
    {"hibasket", &GlobalState::hibasket},
    {"hiabc", &GlobalState::hiabc},
    {"hiwestern", &GlobalState::hiwestern},
}};
constexpr std::array<NumberKey, 3> kMinigameTotals = {{
    {"counter_basket", &GlobalState::counter_basket},
    {"counter_abc", &GlobalState::counter_abc},
    {"counter_western", &GlobalState::counter_western},
}};

constexpr double kDefault = 0;

// A saved number, 0 when the key is missing; the store reports a value that
// is not a number (once, its bytes escaped) and gives 0 for it; a value out
// of its range becomes the nearest valid one.
double read_number(const IniFile& f, const char* file, const char* section, const char* key) {
    if (!f.has_key(section, key)) return kDefault;
    return within_range(file, section, key, f.read_number(section, key, kDefault));
}

// The saved name, as the keyboard could have typed it.
std::string read_name(const IniFile& f) {
    using namespace saved;
    const std::string name = f.read_text(kPlayerSection, kPlayerNameKey, kNameKeyMissing);
    return typable_name(kDataFile, kPlayerSection, kPlayerNameKey, name);
}

void read_into(const IniFile& f, GlobalState& g, const char* file, const char* section,
               const NumberKey& k) {
    g.*(k.field) = read_number(f, file, section, k.key);
}

// Writes one number and closes the file; reads it back when asked.
void write_number(World& world, GlobalState* read_back, const char* file, const char* section,
                  const NumberKey& k, double value) {
    std::unique_ptr<IniFile> f = world.ini().open(file);
    f->write_number(section, k.key, value);
    f->close();
    if (!read_back) return;
    std::unique_ptr<IniFile> again = world.ini().open(file);
    read_into(*again, *read_back, file, section, k);
    again->close();
}

std::size_t index_of(Minigame m) {
    switch (m) {
        case Minigame::basket:
            return 0;
        case Minigame::abc:
            return 1;
        case Minigame::western:
            return 2;
    }
    return 0;
}

// ---------------------------------------------------------------- the loaders
// Each acts once, at game start, and then stays until its screen ends.
class TitleScoreLoad final : public Actor {
protected:
    void on_game_start() override { load_scores(world(), g()); }
};

class TitlePlayernameLoad final : public Actor {
protected:
    void on_game_start() override { load_player_name(world(), g()); }
};

class TitleStatsLoad final : public Actor {
protected:
    void on_game_start() override { load_stats(world(), g()); }
};

}  // namespace

saved::NumberKey minigame_record_key(Minigame m) {
    return kMinigameRecords[index_of(m)];
}

saved::NumberKey minigame_total_key(Minigame m) {
    return kMinigameTotals[index_of(m)];
}

void load_player_name(World& world, GlobalState& g) {
    using namespace saved;
    if (!world.ini().exists(kDataFile)) {
        g.playername = kNoName;
        return;
    }
    std::unique_ptr<IniFile> f = world.ini().open(kDataFile);
    g.playername = read_name(*f);
    f->close();
}

void load_scores(World& world, GlobalState& g) {
    using namespace saved;
    g.gamescore = 0;
    g.basketscore = 0;
    g.abcscore = 0;
    g.westernscore = 0;
    const NumberKey hiscore{kHiscoreKey, &GlobalState::hiscore};
    const NumberKey score_http{kScoreHttpKey, &GlobalState::score_http};
    if (!world.ini().exists(kDataFile)) {
        g.hiscore = 0;
        for (const NumberKey& k : kTutorialFlags) g.*(k.field) = 0;
        for (const NumberKey& k : kMinigameRecords) g.*(k.field) = 0;
        g.score_http = 0;
        return;
    }
    {
        std::unique_ptr<IniFile> f = world.ini().open(kDataFile);
        read_into(*f, g, kDataFile, kScoresSection, hiscore);
        for (const NumberKey& k : kTutorialFlags) read_into(*f, g, kDataFile, kTutorialSection, k);
        for (const NumberKey& k : kMinigameRecords) {
            read_into(*f, g, kDataFile, kMinigamesSection, k);
        }
        f->close();
    }
    std::unique_ptr<IniFile> f = world.ini().open(kDataFile);
    read_into(*f, g, kDataFile, kScoresSection, score_http);
    f->close();
}

void load_stats(World& world, GlobalState& g) {
    using namespace saved;
    const NumberKey games{kTotalGamesKey, &GlobalState::totalgames};
    const NumberKey points{kTotalPointsKey, &GlobalState::totalpoints};
    if (!world.ini().exists(kStatsFile)) {
        g.totalgames = 0;
        g.totalpoints = 0;
        for (const NumberKey& k : kDeathCounters) g.*(k.field) = 0;
        for (const NumberKey& k : kMinigameTotals) g.*(k.field) = 0;
        return;
    }
    std::unique_ptr<IniFile> f = world.ini().open(kStatsFile);
    read_into(*f, g, kStatsFile, kGameStatsSection, games);
    read_into(*f, g, kStatsFile, kGameStatsSection, points);
    for (const NumberKey& k : kDeathCounters) read_into(*f, g, kStatsFile, kDeathStatsSection, k);
    for (const NumberKey& k : kMinigameTotals) read_into(*f, g, kStatsFile, kMiniStatsSection, k);
    f->close();
}

void save_playername(World& world, GlobalState& g) {
    using namespace saved;
    {
        std::unique_ptr<IniFile> f = world.ini().open(kDataFile);
        f->write_text(kPlayerSection, kPlayerNameKey, g.playername);
        f->close();
    }
    std::unique_ptr<IniFile> f = world.ini().open(kDataFile);
    g.playername = read_name(*f);
    f->close();
}

void save_hiscore(World& world, GlobalState& g, double score) {
    using namespace saved;
    write_number(world, &g, kDataFile, kScoresSection, {kHiscoreKey, &GlobalState::hiscore}, score);
}

void save_score_http(World& world, double flag) {
    using namespace saved;
    write_number(world, nullptr, kDataFile, kScoresSection,
                 {kScoreHttpKey, &GlobalState::score_http}, flag);
}

void save_tutorial_passed(World& world, GlobalState& g, int course) {
    using namespace saved;
    if (course < 1 || course > static_cast<int>(kTutorialFlags.size())) {
        std::cerr << "vimbo: there is no tutorial course " << course << " to save\n";
        return;
    }
    write_number(world, &g, kDataFile, kTutorialSection,
                 kTutorialFlags[static_cast<std::size_t>(course - 1)], 1);
}

void save_minigame_record(World& world, GlobalState& g, Minigame m, double score) {
    write_number(world, &g, saved::kDataFile, saved::kMinigamesSection, minigame_record_key(m),
                 score);
}

void save_minigame_total(World& world, GlobalState& g, Minigame m) {
    const NumberKey k = minigame_total_key(m);
    write_number(world, &g, saved::kStatsFile, saved::kMiniStatsSection, k, g.*(k.field));
}

void save_run_stats(World& world, const GlobalState& g) {
    using namespace saved;
    std::unique_ptr<IniFile> f = world.ini().open(kStatsFile);
    f->write_number(kGameStatsSection, kTotalGamesKey, g.totalgames);
    f->write_number(kGameStatsSection, kTotalPointsKey, g.totalpoints);
    for (const NumberKey& k : kDeathCounters) {
        f->write_number(kDeathStatsSection, k.key, g.*(k.field));
    }
    f->close();
}

void save_console_offline(World& world) {
    using namespace saved;
    std::unique_ptr<IniFile> f = world.ini().open(kConsoleScoreFile);
    f->write_number(kConsoleScoreSection, kScoreHttpKey, 1);
    f->close();
}

void save_legacy_offline(World& world) {
    using namespace saved;
    std::unique_ptr<IniFile> f = world.ini().open(kLegacyDataFile);
    f->write_number(kScoresSection, kScoreHttpKey, 1);
    f->close();
}

void register_saved_data(World& world) {
    world.add_kind<TitleScoreLoad>("title_score_load");
    world.add_kind<TitlePlayernameLoad>("title_playername_load");
    world.add_kind<TitleStatsLoad>("title_stats_load");
}

}  // namespace vimbo::game
