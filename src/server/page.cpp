/*
 * Builds a board's whole page as one HTML string, with the stylesheet kStyle inlined, so it needs
 * no other request for its looks. render_page takes the rows as given and neither sorts nor limits
 * them; their order becomes the ranks shown. The board's name and the players' names pass through
 * html_escape on their way in, while the verified section is inserted as it stands. Nothing here
 * keeps state between calls.
 */
#include "server/page.hpp"

#include <string>

namespace vimbo::server {
namespace {

// The game's look: the menu's purple night, the score boxes' navy with a
// golden frame, the buttons' violet and their dark outline.
constexpr const char* kStyle = R"(
:root { color-scheme: dark; }
* { box-sizing: border-box; }
body {
  margin: 0; min-height: 100vh;
  font-family: "DejaVu Sans", Verdana, sans-serif; color: #fff;
  background:
    repeating-linear-gradient(63deg, rgba(255,255,255,.03) 0 40px, transparent 40px 80px),
    linear-gradient(#3b2d6e, #1f1a45) fixed;
  display: flex; justify-content: center;
}
main { width: 100%; max-width: 480px; padding: 24px 16px 48px; }
h1 {
  margin: 0 0 6px; text-align: center; font-size: 30px; font-weight: bold;
  letter-spacing: 1px; color: #f2c14e; text-shadow: 0 3px 0 #2b1d33;
}
.badge {
  display: block; margin: 0 auto 20px; width: max-content; padding: 8px 26px;
  border: 3px solid #2b1d33; border-radius: 22px; font-weight: bold;
  background: linear-gradient(#a284e2, #7a4fd6 55%, #6e47c0);
  box-shadow: 0 6px 0 #54368d;
}
.box {
  background: rgba(27,35,64,.85); border: 3px solid #fff;
  outline: 3px solid #f2c14e; outline-offset: -9px; border-radius: 4px; padding: 14px 16px;
}
table { width: 100%; border-collapse: collapse; font-size: 20px; }
td { padding: 7px 4px; border-bottom: 1px solid rgba(255,255,255,.12); }
tr:last-child td { border-bottom: 0; }
td.rank { width: 3em; color: #f2c14e; font-weight: bold; }
td.name { font-family: "DejaVu Sans Mono", monospace; font-weight: bold; }
td.score { text-align: right; font-weight: bold; font-variant-numeric: tabular-nums; }
tr.first td { color: #f2c14e; font-size: 24px; }
.empty { text-align: center; color: #ccc; margin: 18px 0; }
h2 { margin: 22px 0 8px; text-align: center; font-size: 18px; color: #f2c14e; }
a.watch {
  margin-left: 8px; padding: 2px 10px; border: 2px solid #2b1d33; border-radius: 12px;
  color: #fff; font-size: 14px; text-decoration: none; background: #7a4fd6;
}
.mark {
  display: block; font-family: "DejaVu Sans", Verdana, sans-serif; font-size: 12px;
  color: #ccc; font-weight: normal;
}
.refused { text-align: center; color: #ccc; font-size: 14px; margin: 8px 0 0; }
)";

}  // namespace

// Works in one pass over the source and never looks at its own output, so an ampersand it has
// written is not escaped again: A&B< becomes A&amp;B&lt;. Other bytes, those of UTF-8 letters
// included, are copied as they are. Escaping both kinds of quote is what lets the result stand
// inside an attribute value.
std::string html_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string render_page(const Board& board, const std::vector<ScoreRow>& rows,
                        const std::string& verified) {
    // Escaped once here because it is used twice, in the title and in the heading. `verified` must
    // already be finished HTML: it is added without escaping, since that would show its tags as
    // text.
    const std::string name = html_escape(board.name);
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        name + " \xE2\x80\x94 RANKING ONLINE</title>\n<style>" + kStyle +
        "</style>\n</head>\n<body>\n<main>\n<h1>" + name +
        "</h1>\n<span class=\"badge\">RANKING ONLINE</span>\n" + verified;
    // The heading only sets these scores apart from the verified section above them; without that
    // section the page goes straight to the box.
    if (!verified.empty()) html += "<h2>SIN VERIFICAR</h2>\n";
    html += "<div class=\"box\">\n";
    if (rows.empty()) {
        // The literal is split after \xAD because a hex escape takes in every hex digit that
        // follows, and the next letter, a, is one.
        html +=
            "<p class=\"empty\">Todav\xC3\xAD"
            "a no hay puntuaciones.</p>\n";
    } else {
        html += "<table>\n";
        // The rank is the position in `rows`, so equal scores still get different ranks: 500, 500,
        // 300 are numbered 1, 2, 3.
        int rank = 1;
        for (const ScoreRow& r : rows) {
            html += rank == 1 ? "<tr class=\"first\">" : "<tr>";
            html += "<td class=\"rank\">" + std::to_string(rank) + "</td><td class=\"name\">" +
                    html_escape(r.player) + "</td><td class=\"score\">" + std::to_string(r.score) +
                    "</td></tr>\n";
            ++rank;
        }
        html += "</table>\n";
    }
    html += "</div>\n</main>\n</body>\n</html>\n";
    return html;
}

}  // namespace vimbo::server
