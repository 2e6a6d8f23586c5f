/*
 * Stores replay texts in one folder and reads them back, checking each name before joining it to
 * the folder's path. Requests to show a replay wait in a single slot, so a second request before
 * the first is taken replaces it.
 */
#include "platform/replay_files.hpp"

#include <fstream>
#include <sstream>

#include "game/replay/replay.hpp"
#include "platform/cli.hpp"
#include "platform/ini_store.hpp"

namespace vimbo {

namespace {

// Refuses "a/b", ".." and ".x", so a joined path stays directly inside the folder.
bool plain_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.front() != '.';
}

}  // namespace

DiskReplays::DiskReplays(std::string folder, std::ostream& err)
    : folder_(std::move(folder)), err_(err) {}

bool DiskReplays::keep(const std::string& name, const std::string& text) {
    if (folder_.empty() || !plain_name(name)) return false;
    std::string why;
    if (write_atomically(folder_ + "/" + name, folder_, name, text, why)) return true;
    err_ << "vimbo: the replay \"" << name << "\" was not written: " << why << "\n";
    return false;
}

std::optional<std::string> DiskReplays::find(const std::string& name) const {
    if (folder_.empty() || !plain_name(name)) return std::nullopt;
    std::string why;
    return read_replay_file(folder_ + "/" + name, why);
}

std::optional<std::string> DiskReplays::take_show_request() {
    auto name = std::move(to_show_);
    // A moved-from optional still holds a value; without the reset the next call would return a
    // name again.
    to_show_.reset();
    return name;
}

std::optional<std::string> read_replay_file(const std::string& path, std::string& why) {
    // This also clears an old message in `why` when the file passes.
    why = file_problem(path, game::replay::kMaxBytes);
    if (!why.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace vimbo
