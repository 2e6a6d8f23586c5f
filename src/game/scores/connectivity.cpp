#include "game/scores/connectivity.hpp"

#include <string>

#include "core/number.hpp"
#include "game/shell/saved_data.hpp"

namespace vimbo::game::scores {

namespace {

constexpr int kResolveTimeoutMs = 2000;
constexpr double kOnline = 0;
constexpr double kOffline = 1;

}  // namespace

bool device_online(World& world, const ScoreboardSettings& settings) {
    const std::string answer =
        world.resolver().resolve(settings.connectivity_host, kResolveTimeoutMs);
    return answer.find('.') != std::string::npos;
}

void update_offline_flag(World& world, GlobalState& g, const ScoreboardSettings& settings) {
    if (!settings.enabled) return;
    if (near(g.score_http, kOffline)) {
        if (device_online(world, settings)) {
            g.score_http = kOnline;
            save_score_http(world, g.score_http);
        }
    } else if (!device_online(world, settings)) {
        g.score_http = kOffline;
        save_score_http(world, g.score_http);
    }
}

}  // namespace vimbo::game::scores
