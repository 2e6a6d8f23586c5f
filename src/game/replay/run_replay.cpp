/*
 * Brackets an arcade run so that it can be played again: begin_run settles the seed and starts the
 * recording, end_run stops it, builds the replay text and has it kept. They share game.run_log and
 * the world's recording state; once no_run has stopped the recording, piece_sent and end_run do
 * nothing.
 */
#include "game/replay/run_replay.hpp"

#include <cmath>
#include <cstdio>

#include "game/replay/replay.hpp"
#include "game/replay/rules.hpp"

namespace vimbo::game::replay {

void begin_run(World& world, Game& game) {
    RunLog& run = game.run_log;
    // The optional itself is tested, so a chosen seed of 0 counts. Seed and ticket are read before
    // the resets below, which keep the choice from reaching a second run.
    run.seed = run.next_seed ? *run.next_seed : world.random().draw_seed();
    run.ticket = run.next_seed ? run.next_ticket : "";
    run.next_seed.reset();
    run.next_ticket.clear();
    world.random().seed_with(run.seed);
    run.ended = false;
    run.replay_sent = false;
    run.score = 0;
    run.frames = 0;
    run.piece_sent = -1;
    run.reactions.clear();
    world.start_recording();
}

void no_run(World& world) {
    world.stop_recording();
}

void piece_sent(World& world, Game& game) {
    // A negative mark means no piece is waiting; a later piece does not move the mark of the
    // first.
    if (world.recording() && game.run_log.piece_sent < 0) {
        game.run_log.piece_sent = world.recorded_frame();
    }
}

void end_run(World& world, Game& game) {
    if (!world.recording()) return;
    world.stop_recording();
    RunLog& run = game.run_log;
    run.ended = true;
    run.score = game.g.gamescore;
    run.frames = world.recorded_frame() + 1;
    Replay r;
    r.rules = rules_version();
    r.seed = run.seed;
    r.ticket = run.ticket;
    r.player = game.g.playername;
    r.score = std::llround(run.score);
    r.frames = run.frames;
    r.date = utc_date(world.clock().now_ms());
    r.input = input_of(world.recorded_input());
    run.replay = replay_text(r);
    world.replays().keep(kLastRun, run.replay);
    // A tie keeps the older best run, and hiscore must still hold the previous record here.
    if (game.g.gamescore > game.g.hiscore) world.replays().keep(kBestRun, run.replay);
}

std::string utc_date(std::uint64_t ms) {
    // Days to a civil date (the proleptic Gregorian calendar).
    constexpr std::int64_t kDay = 86400;
    const auto secs = static_cast<std::int64_t>(ms / 1000);
    // Days are counted from 1 March of year 0, so that a leap day ends its year. For ms = 0, z is
    // 719468, giving era 4, yoe 369, doy 306 and mp 10: day 1, month 1, year 369 + 1600 + 1 =
    // 1970.
    const std::int64_t z = secs / kDay + 719468;
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    const std::int64_t t = secs % kDay;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day), static_cast<long long>(t / 3600),
                  static_cast<long long>(t / 60 % 60), static_cast<long long>(t % 60));
    return buf;
}

}  // namespace vimbo::game::replay
