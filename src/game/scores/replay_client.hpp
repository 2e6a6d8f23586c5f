// The scoreboard's replays as the game sends them: a run ticket asked for
// ahead of the next run (never waited for: a run without one deals from a
// seed of its own), and the replay of each new record.
#pragma once

#include <string>

#include "core/world.hpp"
#include "game/game.hpp"

namespace vimbo::game::scores {

// base + "/ticket" and base + "/replay?tagid=..".
std::string ticket_url(const std::string& base);
std::string replay_url(const std::string& base, const std::string& tag_id);

// True for a reply to a record that says the service takes replays
// ("replays": true).
bool takes_replays(const HttpReply& reply);
// Asks for a ticket unless one is at hand; the request's id (0 for none).
int ask_for_ticket(World& world, Game& game);
// Takes the ticket of a reply to ask_for_ticket for the next run. False for
// a reply that holds none (a service that gives no tickets, a failure).
bool take_ticket(Game& game, const HttpReply& reply);
// Sends the last run's replay when that run set the record and was not sent
// yet; the request's id (0 for none).
int send_record_replay(World& world, Game& game);

}  // namespace vimbo::game::scores
