/*
 * Looks up a host name to judge whether the device is online, and keeps g.score_http in step with
 * the result. The flag is written and saved only when it changes.
 */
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

void check_online(Entity& asker, const ScoreboardSettings& settings,
                  std::function<void(bool online)> then) {
    asker.world().look_up(asker, settings.connectivity_host, kResolveTimeoutMs,
                          [then = std::move(then)](const std::string& answer) {
                              then(answer.find('.') != std::string::npos);
                          });
}

void update_offline_flag(Entity& asker, GlobalState& g, const ScoreboardSettings& settings) {
    if (!settings.enabled) return;
    World& world = asker.world();
    // This may run frames later, so world and g, held by reference, must outlive the lookup.
    check_online(asker, settings, [&world, &g](bool online) {
        // Any value not near 1 counts as online: a flag of 0 with an empty answer becomes 1.
        if (near(g.score_http, kOffline)) {
            if (online) {
                g.score_http = kOnline;
                save_score_http(world, g.score_http);
            }
        } else if (!online) {
            g.score_http = kOffline;
            save_score_http(world, g.score_http);
        }
    });
}

}  // namespace vimbo::game::scores
