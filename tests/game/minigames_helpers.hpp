// Launches on the mini-game screens with a chosen record, and small helpers
// to play them.
#pragma once

#include <string>

#include "fixture.hpp"

namespace vimbo::test {

inline constexpr const char* kMiniDataFile = "vimbo_data_115.ini";
inline constexpr const char* kMiniStatsFile = "stats_115.ini";
inline constexpr double kMiniBackX = 410, kMiniBackY = 760;

// A launch straight on `room` with a name, an arcade record and the three
// mini-game records already saved; a mini-game shows its rule card.
inline void open_mini(GameWorld& w, const std::string& room, double hiscore = 20,
                      double hibasket = 0, double hiabc = 0, double hiwestern = 0) {
    auto n = [](double v) { return std::to_string(static_cast<long long>(v)); };
    w.ini.put_text(kMiniDataFile, "[player]\nplayername=TESTER\n[scores]\nhiscore=" + n(hiscore) +
                                      "\n[minigames]\nhibasket=" + n(hibasket) +
                                      "\nhiabc=" + n(hiabc) + "\nhiwestern=" + n(hiwestern) + "\n");
    w.start(room);
}

// A tap on the rule card, down and up in one frame: the game starts in it.
inline void dismiss_rule_card(GameWorld& w) {
    w.press(240, 400);
    w.release();
    w.step();
}

// The same launch, played: the rule card is dismissed in the frame after the
// first, so that the game starts as the last frame run begins it.
inline void start_mini(GameWorld& w, const std::string& room, double hiscore = 20,
                       double hibasket = 0, double hiabc = 0, double hiwestern = 0) {
    open_mini(w, room, hiscore, hibasket, hiabc, hiwestern);
    if (w.count("mini_rules") == 1) dismiss_rule_card(w);
}

// Steps until the screen named is current (at most `limit` frames).
inline bool reach_screen(GameWorld& w, const std::string& room, int limit = 5) {
    return w.run_until([&] { return w.world().screen_name() == room; }, limit);
}

inline bool has_text_in(const RecordingCanvas& c, const std::string& s) {
    return c.has_text(s);
}

}  // namespace vimbo::test
