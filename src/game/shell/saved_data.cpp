/*
 * Moves numbers and the player's name between the INI files and GlobalState. The field table
 * drives most of it: a field's entry gives the file, section and key, and the loaders walk the
 * table for whatever belongs to their file. Three small actors run the loaders at game start. Most
 * writers go through write_number, which closes the file and, when given a GlobalState, opens it
 * again to read the value back, so the field passes the same range check as at loading.
 */
#include "game/shell/saved_data.hpp"

#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "game/game.hpp"
#include "game/registry.hpp"
#include "game/shell/saved_ranges.hpp"

namespace vimbo::game {

namespace {

using saved::NumberKey;

// Indexed by index_of, like kMinigameTotals below, so both must keep the order basket, abc,
// western.
constexpr std::array<double GlobalState::*, 3> kMinigameRecords = {
    &GlobalState::hibasket, &GlobalState::hiabc, &GlobalState::hiwestern};
constexpr std::array<double GlobalState::*, 3> kMinigameTotals = {
    &GlobalState::counter_basket, &GlobalState::counter_abc, &GlobalState::counter_western};
// Indexed by course number minus one: course 1 is tuto_a and course 3 is tuto_c.
constexpr std::array<double GlobalState::*, 3> kTutorialCourses = {
    &GlobalState::tuto_a, &GlobalState::tuto_b, &GlobalState::tuto_c};
// What a run's end writes: the run totals and the twelve death counters.
bool written_at_run_end(const Field& field) {
    // The file test comes before the section is used, because a string_view cannot be built from
    // the null section of a field that is not saved.
    if (!field.saved_in(saved::kStatsFile)) return false;
    const std::string_view section = field.section;
    return section == saved::kGameStatsSection || section == saved::kDeathStatsSection;
}

constexpr double kDefault = 0;

// A saved number, 0 when the key is missing; the store reports a value that
// is not a number (once, its bytes escaped) and gives 0 for it; a value out
// of its range becomes the nearest valid one.
double read_number(const IniFile& f, const Field& field) {
    if (!f.has_key(field.section, field.name)) return kDefault;
    // The range check prints a message and corrects only the value returned; the file keeps what
    // it held until the key is written again.
    return within_range(field.file, field.section, field.name,
                        f.read_number(field.section, field.name, kDefault));
}

// The saved name, as the keyboard could have typed it.
std::string read_name(const IniFile& f) {
    // A missing key gives "0", which typable_name passes unchanged because a digit is a character
    // of the name keyboard.
    const Field& name = field_of(&GlobalState::playername);
    return typable_name(name.file, name.section, name.name,
                        f.read_text(name.section, name.name, saved::kNameKeyMissing));
}

void read_into(const IniFile& f, GlobalState& g, const Field& field) {
    g.*(field.number) = read_number(f, field);
}

// Reads every number the table saves in `file`, or sets them to 0 when the
// file does not exist.
void load_numbers(World& world, GlobalState& g, const char* file) {
    // A missing file leaves f null, and the loop then sets this file's fields to 0 instead of
    // leaving their earlier values in place.
    const bool present = world.ini().exists(file);
    std::unique_ptr<IniFile> f = present ? world.ini().open(file) : nullptr;
    for (const Field& field : fields::kAll) {
        if (field.type != FieldType::number || !field.saved_in(file)) continue;
        g.*(field.number) = f ? read_number(*f, field) : kDefault;
    }
    if (f) f->close();
}

// Writes one number and closes the file; reads it back when asked.
void write_number(World& world, GlobalState* read_back, const Field& field, double value) {
    if (!field.file || !field.number) return;  // a field the table does not save
    std::unique_ptr<IniFile> f = world.ini().open(field.file);
    f->write_number(field.section, field.name, value);
    // The writing handle is closed before the same file is opened for the read-back.
    f->close();
    if (!read_back) return;
    std::unique_ptr<IniFile> again = world.ini().open(field.file);
    // The read-back goes through within_range, so the field ends as a whole count within its
    // limits even if the value passed in was not one.
    read_into(*again, *read_back, field);
    again->close();
}

NumberKey key_of(double GlobalState::*member) {
    return {field_of(member).name, member};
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
    // Reached only by a value outside the enumeration; it keeps the array index valid.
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
    return key_of(kMinigameRecords[index_of(m)]);
}

saved::NumberKey minigame_total_key(Minigame m) {
    return key_of(kMinigameTotals[index_of(m)]);
}

// The two fallbacks differ on purpose of use: with no file the name becomes "000", which makes the
// last title stage open the name keyboard, while a file without the key gives "0" and the keyboard
// stays away.
void load_player_name(World& world, GlobalState& g) {
    const Field& name = field_of(&GlobalState::playername);
    if (!world.ini().exists(name.file)) {
        g.playername = saved::kNoName;
        return;
    }
    std::unique_ptr<IniFile> f = world.ini().open(name.file);
    g.playername = read_name(*f);
    f->close();
}

void load_scores(World& world, GlobalState& g) {
    g.gamescore = 0;
    g.basketscore = 0;
    g.abcscore = 0;
    g.westernscore = 0;
    load_numbers(world, g, saved::kDataFile);
}

void load_stats(World& world, GlobalState& g) {
    load_numbers(world, g, saved::kStatsFile);
}

void save_playername(World& world, GlobalState& g) {
    const Field& name = field_of(&GlobalState::playername);
    {
        // The inner block destroys the writing handle before the file is opened again below.
        std::unique_ptr<IniFile> f = world.ini().open(name.file);
        f->write_text(name.section, name.name, g.playername);
        f->close();
    }
    std::unique_ptr<IniFile> f = world.ini().open(name.file);
    // What comes back may differ from what was written: characters the keyboard cannot type are
    // dropped, and an empty name returns as "0".
    g.playername = read_name(*f);
    f->close();
}

// The score is not compared with the old record, so the caller must already know that it is
// higher; a lower one would simply replace it.
void save_hiscore(World& world, GlobalState& g, double score) {
    write_number(world, &g, field_of(&GlobalState::hiscore), score);
}

void save_score_http(World& world, double flag) {
    // With no GlobalState to read back into, the score_http field in memory keeps its former value
    // after this write.
    write_number(world, nullptr, field_of(&GlobalState::score_http), flag);
}

void save_tutorial_passed(World& world, GlobalState& g, int course) {
    // Courses 0 and 4, for example, are reported and nothing is written; the check must come
    // before the index course - 1 is formed.
    if (course < 1 || course > static_cast<int>(kTutorialCourses.size())) {
        std::cerr << "vimbo: there is no tutorial course " << course << " to save\n";
        return;
    }
    write_number(world, &g, field_of(kTutorialCourses[static_cast<std::size_t>(course - 1)]), 1);
}

void save_minigame_record(World& world, GlobalState& g, Minigame m, double score) {
    // As with save_hiscore, the caller decides that this is a record; nothing here compares it
    // with the saved one.
    write_number(world, &g, field_of(kMinigameRecords[index_of(m)]), score);
}

void save_minigame_total(World& world, GlobalState& g, Minigame m) {
    // The value comes from the field itself, so the caller must have raised the counter before
    // calling.
    const auto total = kMinigameTotals[index_of(m)];
    write_number(world, &g, field_of(total), g.*total);
}

void save_run_stats(World& world, const GlobalState& g) {
    // One open file takes all the values, instead of an open and close for each as write_number
    // does. Nothing is read back, since the global state is const here.
    std::unique_ptr<IniFile> f = world.ini().open(saved::kStatsFile);
    for (const Field& field : fields::kAll) {
        // The filter looks at file and section but not at the type, so every field in those two
        // sections must be a number.
        if (written_at_run_end(field))
            f->write_number(field.section, field.name, g.*(field.number));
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
    // These names must match the ones start_up_loaders passes to create; a loader acts only once
    // such an entity exists.
    world.add_kind<TitleScoreLoad>("title_score_load");
    world.add_kind<TitlePlayernameLoad>("title_playername_load");
    world.add_kind<TitleStatsLoad>("title_stats_load");
}

}  // namespace vimbo::game
