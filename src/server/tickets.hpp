// Run tickets: a run seed that the service chose and signed (an HMAC-SHA256
// with the secret of its settings), valid for a few hours and spent by the
// first replay that shows it. A run dealt from a ticket's seed is one whose
// seed nobody could pick.
//
// A ticket is "SEED-EXPIRES-SIGNATURE": the seed in decimal, the moment it
// expires (seconds since 1970) and the HMAC of "SEED-EXPIRES" in hexadecimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vimbo::server {

inline constexpr std::int64_t kTicketSeconds = std::int64_t{6} * 60 * 60;

struct Ticket {
    std::uint64_t seed = 0;
    std::int64_t expires = 0;
    std::string text;  // as handed out
    std::string id;    // its signature: what the store remembers once spent
};

// A fresh ticket, or nothing when the system has no random numbers.
std::optional<Ticket> issue_ticket(const std::string& secret, std::int64_t now);

struct TicketCheck {
    std::optional<Ticket> ticket;
    std::string error;  // why it is not a good ticket
};
// Checks the signature and the expiry (not whether it was spent).
TicketCheck check_ticket(const std::string& secret, const std::string& text, std::int64_t now);

}  // namespace vimbo::server
