/*
 * Turns a chosen row of a fixed challenge table into the next spawn, and keeps practice runs out
 * of the saved totals. The row index that practice_row yields is what practice_spawn expects; from
 * it comes either the row's own fixed spawn or a freshly drawn one of its spawn case. Around the
 * run, begin_practice copies the global state, undo_practice_counts writes the counters back from
 * that copy, and finish_practice does so a last time before it clears the practising flag. The
 * copy means something only between those two calls.
 */
#include "game/run/practice.hpp"

#include <string_view>

#include "game/run/challenge.hpp"
#include "game/shell/saved_data.hpp"

namespace vimbo::game::run {

namespace {

// Fills the last column of rows that have a spawn case; practice_spawn tests the case first, so
// this value is never sent.
constexpr Spawn kNone{};
constexpr double kBeardY = 620;  // its beard well inside the field
constexpr double kOvniStartY = 100;

// clang-format off
constexpr std::array<PracticeRow, kPracticeRows> kRows = {{
    {"LATA", "TÓCALA ANTES DE QUE SE VAYA", {{{"spr_can", 0}, {}}}, 0, kNone},
    {"GATO", "¡NO LO TOQUES! (NI A LA PICHI)", {{{"spr_cat", 0}, {"spr_pichi_normal", 0}}}, 1, kNone},
    {"PAREJAS", "RESUELVE LAS DOS A LA VEZ", {{{"spr_can", 1}, {"spr_cat", 1}}}, 2, kNone},
    {"OJOS EN LA LATA", "ES UN GATO: DÉJALA", {{{"spr_cat_eyes_piju", 0, "spr_can_normal"}, {}}}, 3, kNone},
    {"LATA Y GATO", "HAY UN GATO DENTRO: DÉJALA", {{{"spr_catncan", 0, "spr_only_colours"}, {}}}, 4, kNone},
    {"LATA CON COLA", "ES UN GATO: DÉJALA", {{{"spr_cat_tail", 0, "spr_only_colours"}, {}}}, 5, kNone},
    {"DISFRACES", "FALSO GATO: TÓCALO; FALSA LATA: NO",
     {{{"spr_can_falsecat", 0}, {"spr_cat_falsecan", 0}}}, 6, kNone},
    {"LATA QUE ASOMA", "TÓCALA ANTES DE QUE SE VAYA", {{{"spr_appear", 0}, {}}}, 7, kNone},
    {"3 COLORES", "PON LAS TRES DEL MISMO COLOR",
     {{{"spr_colours", 0}, {"spr_colours", 2}}}, 8, kNone},
    {"CAMUFLADA", "TÓCALA; AL GATO CAMUFLADO NO", {{{"spr_camo", 0}, {}}}, 9, kNone},
    {"DORADA", "+3; LA FALSA DIVIDE ENTRE 3", {{{"spr_golden", 0}, {}}}, 10, kNone},
    {"LATA QUE CRUZA", "TÓCALA ANTES DE QUE SALGA", {{{"spr_can", 2}, {}}}, 11, kNone},
    {"4 LATAS", "TOCA UNA; CADA UNA HACE ALGO", {{{"spr_can_maths", 0}, {}}}, 12, kNone},
    {"MATRIOSKA", "ÁBRELAS TODAS; A LOS GATOS NO", {{{"spr_russian", 0}, {}}}, 13, kNone},
    {"LATA 321", "TÓCALA MIENTRAS SE VE", {{{"spr_timer_can", 0}, {"spr_timer_321", 1}}}, 14, kNone},
    {"GATO ENCIMA", "APÁRTALO Y TOCA LA LATA", {{{"spr_can_away_cat", 0}, {}}}, 15, kNone},
    {"LATA SUCIA", "+2, PERO DEJA CACAS QUE ESTORBAN", {{{"spr_can_shit", 0}, {}}}, 16, kNone},
    {"HUMO", "TOCA LA LATA POR ARRIBA", {{{"spr_smoke_can", 0}, {}}}, 17, kNone},
    {"LATA DURA", "12 TOQUES EN 2 SEGUNDOS", {{{"spr_chuck", 0}, {}}}, -1,
     {"game_chuck", kSpawnX, kSpawnY}},
    {"LATA QUE VUELVE", "TÓCALA CADA VEZ QUE VUELVA", {{{"spr_can_repeat", 0}, {}}}, -1,
     {"game_repeat", kSpawnX, kSpawnY}},
    {"LATA GRANDE", "TÓCALA HASTA QUE DESAPAREZCA", {{{"spr_can_bigsmall", 0}, {}}}, -1,
     {"game_bigsmall", kSpawnX, kSpawnY}},
    {"LATA MENOS", "NO LA TOQUES: RESTA 1", {{{"spr_can_minus", 0}, {}}}, -1,
     {"game_can_minus", kSpawnX, kSpawnY}},
    {"OVNI", "DALE 8 VECES SIN ESCUDO", {{{"spr_can_ovni", 0}, {}}}, -1,
     {"game_ovni", kSpawnX, kOvniStartY}},
    {"LATA BARBUDA", "AFEÍTALA CON EL DEDO", {{{"spr_beard_faces", 0, "spr_can_beard", true}, {}}}, -1,
     {"game_can_beard", kSpawnX, kBeardY}},
    {"LETRAS", "TÓCALAS EN ORDEN ALFABÉTICO", {{{"spr_abc_tiles", 0}, {"spr_abc_tiles", 1}}}, -1,
     {"game_abc_master", 0, 0}},
}};
// clang-format on

// The sub-choices of a spawn, drawn as the run draws them.
constexpr int kLastCan = 7, kLastFalse = 4, kLastCamo = 6;

}  // namespace

const std::array<PracticeRow, kPracticeRows>& practice_rows() {
    return kRows;
}

int practice_row(const Game& game) {
    // Both ends are checked because the result indexes the table directly: -1 and 25 both give row
    // 0, while 24 stays 24.
    return game.practice_row >= 0 && game.practice_row < kPracticeRows ? game.practice_row : 0;
}

int row_of_case(int spawn_case) {
    // Practice-only rows all carry -1, so without this test a lookup of -1 would match the first
    // of them, row 18.
    if (spawn_case < 0) return -1;
    for (int row = 0; row < kPracticeRows; ++row) {
        if (kRows[static_cast<std::size_t>(row)].spawn_case == spawn_case) return row;
    }
    return -1;
}

Spawn practice_spawn(int row, Random& random) {
    // The index is not checked here; the caller must pass 0 to 24, as practice_row does.
    const PracticeRow& r = kRows[static_cast<std::size_t>(row)];
    // Returns before any draw, so a practice-only row leaves the random sequence where it was.
    if (r.practice_only()) return r.only;
    SpawnDraws d;
    d.azar = r.spawn_case;
    // All three sub-choices are drawn whatever the case, so each spawn case takes the same number
    // of draws here before spawn_for makes its own.
    d.azar_can = random.range(0, kLastCan);
    d.azar_false = random.range(0, kLastFalse);
    d.azar_camo = random.range(0, kLastCamo);
    return spawn_for(d, random);
}

void begin_practice(Game& game) {
    game.practising = true;
    // Must run before the run changes any score or counter. A second call before finish_practice
    // replaces the copy with the practice run's own values.
    game.before_practice = game.g;
}

bool finish_practice(Game& game) {
    // Has to come before the flag is cleared, since the undo does nothing once practising is
    // false.
    undo_practice_counts(game);
    game.practising = false;
    if (!game.practice_from_score) return false;
    // On the way back to the sheet this is skipped, and the practice score stays in the state.
    game.g.gamescore = game.before_practice.gamescore;
    return true;
}

void undo_practice_counts(Game& game) {
    // Outside practice the copy is stale, and restoring it would wipe out counts that an arcade
    // run has earned.
    if (!game.practising) return;
    GlobalState& g = game.g;
    const GlobalState& kept = game.before_practice;
    // Values are copied back, not subtracted, so repeated calls during one run do no harm: with 40
    // kept and 41 now, each call leaves 40.
    g.totalgames = kept.totalgames;
    g.totalpoints = kept.totalpoints;
    // The twelve death counters: the numbers of the statistics' death section.
    for (const Field& f : fields::kAll) {
        if (f.number != nullptr && f.saved_in(saved::kStatsFile) &&
            std::string_view(f.section) == saved::kDeathStatsSection) {
            // The member pointer picks the same counter in both states, so a number added to that
            // section of the field table is restored without a change here.
            g.*(f.number) = kept.*(f.number);
        }
    }
}

}  // namespace vimbo::game::run
