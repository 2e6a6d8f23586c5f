/*
 * Builds the ticket and replay requests, and reads the service's JSON replies. A ticket accepted
 * here waits in game.run_log as next_seed and next_ticket; while a seed is held, no further ticket
 * is requested. Replays go out from the same log, once per run.
 */
#include "game/scores/replay_client.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "game/scores/requests.hpp"

namespace vimbo::game::scores {

std::string ticket_url(const std::string& base) {
    return base + "/ticket";
}

std::string replay_url(const std::string& base, const std::string& tag_id) {
    return base + "/replay?tagid=" + percent_encode(tag_id);
}

bool takes_replays(const HttpReply& reply) {
    if (reply.status != 0) return false;
    // With exceptions off, bad JSON gives a discarded value, which is_object() turns down.
    const auto j = nlohmann::json::parse(reply.body, nullptr, false);
    return j.is_object() && j.contains("replays") && j["replays"] == true;
}

int ask_for_ticket(World& world, Game& game) {
    if (!game.scoreboard.enabled || game.run_log.next_seed) return 0;
    return world.http().post(ticket_url(game.scoreboard.base_url));
}

bool take_ticket(Game& game, const HttpReply& reply) {
    if (reply.status != 0 || reply.http_code != 200) return false;
    const auto j = nlohmann::json::parse(reply.body, nullptr, false);
    if (!j.is_object() || !j.contains("ticket") || !j.contains("seed") ||
        !j["ticket"].is_string() || !j["seed"].is_string()) {
        return false;
    }
    const std::string ticket = j["ticket"];
    const std::string seed_text = j["seed"];
    std::uint64_t seed = 0;
    // The whole text must be a number that fits 64 bits: "42" passes with ticket "42-a", while
    // "42x" stops early and fails.
    const auto [end, ec] =
        std::from_chars(seed_text.data(), seed_text.data() + seed_text.size(), seed);
    // The ticket begins with its seed: a reply that disagrees is not used.
    if (ec != std::errc{} || end != seed_text.data() + seed_text.size() ||
        ticket.rfind(seed_text + "-", 0) != 0 || ticket.size() > 200) {
        return false;
    }
    // Stored only after every check, so a refused reply leaves the log as it was.
    game.run_log.next_seed = seed;
    game.run_log.next_ticket = ticket;
    return true;
}

int send_record_replay(World& world, Game& game) {
    replay::RunLog& run = game.run_log;
    const bool record =
        run.ended && run.score > 0 && std::llround(run.score) == std::llround(game.g.hiscore);
    if (!game.scoreboard.enabled || !record || run.replay_sent || run.replay.empty()) return 0;
    // Marked before the post, so later calls return 0 whatever becomes of this request.
    run.replay_sent = true;
    return world.http().post_body(replay_url(game.scoreboard.base_url, game.scoreboard.tag_id),
                                  run.replay);
}

}  // namespace vimbo::game::scores
