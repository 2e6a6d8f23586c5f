// The verified part of a board's page.
#include <string>

#include "server/page.hpp"

namespace vimbo::server {

// Ranks follow the order of `rows`, numbered from 1 and never shared, so the caller must pass them
// best first. An empty list still gets its box and the refusal count.
std::string verified_section(const std::vector<VerifiedRow>& rows, std::int64_t refused) {
    std::string html = "<h2>VERIFICADAS</h2>\n<div class=\"box\">\n";
    if (rows.empty()) {
        // The literal is split after \xAD because a hex escape takes in every hex digit that
        // follows, and the next letter, "a", is one.
        html +=
            "<p class=\"empty\">Todav\xC3\xAD"
            "a no hay partidas verificadas.</p>\n";
    } else {
        html += "<table>\n";
        int rank = 1;
        for (const VerifiedRow& r : rows) {
            html += rank == 1 ? "<tr class=\"first\">" : "<tr>";
            // The player's name is the only free text in a row, so it must go through html_escape.
            html += "<td class=\"rank\">" + std::to_string(rank) + "</td><td class=\"name\">" +
                    html_escape(r.player);
            if (r.own_seed) html += "<span class=\"mark\">con su propia semilla</span>";
            if (r.quick) html += "<span class=\"mark\">reflejos de m\xC3\xA1quina</span>";
            html += "</td><td class=\"score\">" + std::to_string(r.score) +
                    "<a class=\"watch\" href=\"/play/?replay=" + std::to_string(r.replay_id) +
                    "\">VER</a></td></tr>\n";
            ++rank;
        }
        html += "</table>\n";
    }
    html += "<p class=\"refused\">Partidas rechazadas: " + std::to_string(refused) + "</p>\n";
    html += "</div>\n";
    return html;
}

}  // namespace vimbo::server
