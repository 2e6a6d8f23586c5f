// The replays beside the saved games: each a file of the save folder,
// replaced atomically like every save; and the host's queue of replays to show.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "core/ports.hpp"

namespace vimbo {

class DiskReplays final : public Replays {
public:
    // An empty folder keeps nothing (a game playing on without saving).
    explicit DiskReplays(std::string folder, std::ostream& err);
    bool keep(const std::string& name, const std::string& text) override;
    std::optional<std::string> find(const std::string& name) const override;
    void show(const std::string& name) override { to_show_ = name; }
    // The replay the game asked to show, once.
    std::optional<std::string> take_show_request();

private:
    std::string folder_;
    std::ostream& err_;
    std::optional<std::string> to_show_;
};

// A replay file's text, or nothing (and why in `why`).
std::optional<std::string> read_replay_file(const std::string& path, std::string& why);

}  // namespace vimbo
