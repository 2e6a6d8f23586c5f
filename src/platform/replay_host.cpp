/*
 * Turns a replay file into a printed verdict and an exit code; an unreadable file takes the same
 * path, with the reason as the verdict's error.
 */
#include "platform/replay_host.hpp"

#include "game/replay/playback.hpp"
#include "platform/replay_files.hpp"

namespace vimbo {

int run_verify(const std::string& file, std::ostream& out) {
    game::replay::Verdict v;
    std::string why;
    if (const auto text = read_replay_file(file, why)) {
        v = game::replay::verify_text(*text);
    } else {
        v.error = "cannot read \"" + file + "\" (" + why + ")";
    }
    out << game::replay::verdict_json(v) << "\n";
    return v.ok ? 0 : 1;
}

}  // namespace vimbo
