#include "game/run/director.hpp"

#include <array>

#include "game/replay/run_replay.hpp"
#include "game/run/challenge.hpp"
#include "game/run/practice.hpp"

namespace vimbo::game::run {

namespace {

constexpr int kTimerNext = 0;   // the next challenge
constexpr int kTimerFirst = 1;  // the first can of the run
constexpr int kOpeningDelay = 30;

constexpr int kLastCase = kSpawnCases - 1;
constexpr int kLastCan = 7;    // azar_can: 0..6 a can, 7 the decoy
constexpr int kLastFalse = 4;  // azar_false: 0..3 a false cat, 4 a false can
constexpr int kLastCamo = 6;   // azar_camo: 0..5 a camouflaged can, 6 the cat

int from(Random& r, int a, int b) {
    return r.range(a, b);
}

template <std::size_t N>
std::string_view one_of(Random& r, const std::array<std::string_view, N>& slots) {
    return slots[static_cast<std::size_t>(r.range(0, static_cast<int>(N) - 1))];
}

constexpr std::array<std::string_view, 3> kGoldenSlots = {"game_golden", "game_golden",
                                                          "game_goldenfake"};
constexpr std::array<std::string_view, 4> kSmokeSlots = {"game_smoke_can", "game_smoke_can",
                                                         "game_smoke_can", "game_toxic_can"};
constexpr std::array<double, 2> kCrossingStarts = {-80, 560};

using SpawnRule = Spawn (*)(const SpawnDraws&, Random&);

// The spawn table, one row per case, each case as likely as any other.
const std::array<SpawnRule, kSpawnCases> kSpawnTable = {
    // 0: a plain can, one time in eight the decoy instead
    [](const SpawnDraws& d, Random&) {
        return Spawn{d.azar_can <= 6 ? "game_can" : "game_can_distraction", kSpawnX, kSpawnY};
    },
    // 1: a cat
    [](const SpawnDraws&, Random&) {
        return Spawn{"game_cat", kSpawnX, kSpawnY};
    },
    // 2: a pair, placed by its own master
    [](const SpawnDraws&, Random&) {
        return Spawn{"game_pairs_master", 0, 0};
    },
    // 3: eyes in a can
    [](const SpawnDraws&, Random&) {
        return Spawn{"game_cat_eyes_master", 0, 0};
    },
    // 4: a can and a cat
    [](const SpawnDraws&, Random&) {
        return Spawn{"game_catncan", kSpawnX, kSpawnY};
    },
    // 5: a can with a cat's tail
    [](const SpawnDraws&, Random&) {
        return Spawn{"game_cat_tail", kSpawnX, kSpawnY};
    },
    // 6: a false cat, one time in five a false can instead
    [](const SpawnDraws& d, Random&) {
        return Spawn{d.azar_false <= 3 ? "game_can_falsecat" : "game_cat_falsecan", kSpawnX,
                     kSpawnY};
    },
    // 7: a can peeking in from a side
    [](const SpawnDraws&, Random&) {
        return Spawn{"game_appear", kSpawnX, kSpawnY};
    },
    // 8: three colours
    [](const SpawnDraws&, Random&) {
        return Spawn{"game_colours_master", kSpawnX, kSpawnY};
    },
    // 9: a camouflaged can anywhere, one time in seven the camouflaged cat
    // (no lower than 725, so that the whole can stands on the field)
    [](const SpawnDraws& d, Random& r) {
        const double x = from(r, 80, 370);
        const double y = from(r, 370, 725);
        return Spawn{d.azar_camo <= 5 ? "game_camo" : "game_cat_camo", x, y};
    },
    // 10: the golden can, one time in three its fake
    [](const SpawnDraws&, Random& r) {
        return Spawn{one_of(r, kGoldenSlots), kSpawnX, kSpawnY};
    },
    // 11: a can crossing the screen from either side (no lower than 725, so
    // that the whole can crosses on the field)
    [](const SpawnDraws&, Random& r) {
        const double x = kCrossingStarts[static_cast<std::size_t>(from(r, 0, 1))];
        const double y = from(r, 250, 725);
        return Spawn{"game_horizontal", x, y};
    },
    // 12: four cans with hidden effects on the score
    [](const SpawnDraws&, Random&) {
        return Spawn{"game_maths_master", 0, 0};
    },
    // 13: nested cans
    [](const SpawnDraws&, Random&) {
        return Spawn{"game_russian_master", 0, 0};
    },
    // 14: the countdown can anywhere, the whole can and the badge at its top
    // right on the field
    [](const SpawnDraws&, Random& r) {
        const double x = from(r, 55, 408);
        const double y = from(r, 250, 725);
        return Spawn{"game_timer_can", x, y};
    },
    // 15: a can to drag from under a cat
    [](const SpawnDraws&, Random&) {
        return Spawn{"game_can_away_cat", kSpawnX, kSpawnY};
    },
    // 16: droppings
    [](const SpawnDraws&, Random&) {
        return Spawn{"game_can_shit", kSpawnX, kSpawnY};
    },
    // 17: a smoking can, one time in four the toxic one
    [](const SpawnDraws&, Random& r) {
        return Spawn{one_of(r, kSmokeSlots), kSpawnX, kSpawnY};
    },
};

}  // namespace

Spawn spawn_for(const SpawnDraws& draws, Random& random) {
    const int c = draws.azar < 0 ? 0 : (draws.azar > kLastCase ? kLastCase : draws.azar);
    return kSpawnTable[static_cast<std::size_t>(c)](draws, random);
}

void GameMaster::on_create() {
    // On the practice screen the run sends only the challenge chosen on the
    // sheet, and counts nowhere.
    game().practising = false;
    if (world().screen_name() == kPracticeScreen) begin_practice(game());
    // An arcade run is dealt from a seed of its own, so that its replay can
    // deal it again; the seed is drawn before anything else of the run.
    if (game().practising) {
        replay::no_run(world());
    } else {
        replay::begin_run(world(), game());
    }
    g().click = 1;
    world().suspend_kind(kExitConfirmation);
    g().gamescore = 0;
    game().run_counted = false;  // a fresh run, not yet in the statistics
    if (!game().practising) game().run_end_row = -1;
    create(kScoreDraw, 0, 0);
    set_timer(kTimerFirst, kOpeningDelay);
}

void GameMaster::on_timer(int i) {
    if (i == kTimerFirst && game().practising) {
        send_practice();
        return;
    }
    if (i == kTimerFirst) {
        // The first challenge of every run is a plain can.
        game().live_row = row_of_case(0);
        create("game_can", kSpawnX, kSpawnY);
        replay::piece_sent(world(), game());
        return;
    }
    if (i != kTimerNext) return;
    if (game().practising) {
        send_practice();
        return;
    }
    Random& r = world().random();
    draws.azar = r.range(0, kLastCase);
    draws.azar_can = r.range(0, kLastCan);
    draws.azar_false = r.range(0, kLastFalse);
    draws.azar_camo = r.range(0, kLastCamo);
    send(draws);
}

void GameMaster::send(const SpawnDraws& d) {
    draws = d;
    const Spawn s = spawn_for(draws, world().random());
    game().live_row = row_of_case(draws.azar);
    create(s.kind, s.x, s.y);
    replay::piece_sent(world(), game());
}

void GameMaster::send_practice() {
    game().live_row = practice_row(game());
    const Spawn s = practice_spawn(game().live_row, world().random());
    create(s.kind, s.x, s.y);
}

}  // namespace vimbo::game::run
