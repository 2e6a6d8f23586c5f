// Every kind name the game's tables hold is registered; every sprite those
// tables and the kinds name exists, and a screen names what it begins with.
// Names written in code are checked as they run: the test worlds fail on an
// unknown name (see the strict-names cases in tests/core).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/fixture.hpp"
#include "game/run/challenge.hpp"
#include "game/run/director.hpp"
#include "game/shell/clues.hpp"

namespace vimbo::test {
namespace {

// Every kind the spawn table can produce: each case with each value of its
// sub-draws, and each slot of the cases that pick from a list.
std::set<std::string> spawn_table_kinds() {
    constexpr int kMostSlots = 4;  // the longest slot list
    std::set<std::string> out;
    for (int azar = 0; azar < game::run::kSpawnCases; ++azar) {
        for (int can = 0; can <= 7; ++can) {
            for (int fake = 0; fake <= 4; ++fake) {
                for (int camo = 0; camo <= 6; ++camo) {
                    for (int slot = 0; slot < kMostSlots; ++slot) {
                        Random r;
                        r.force({slot, slot});
                        out.emplace(game::run::spawn_for({azar, can, fake, camo}, r).kind);
                    }
                }
            }
        }
    }
    return out;
}

struct Table {
    const char* name;
    std::vector<std::string> kinds;
};

std::vector<Table> kind_tables(World& w) {
    std::vector<Table> out;
    const std::set<std::string> spawned = spawn_table_kinds();
    out.push_back({"spawn table", {spawned.begin(), spawned.end()}});
    out.push_back({"pair kinds", {game::run::kPairKinds.begin(), game::run::kPairKinds.end()}});
    for (const std::string& screen : w.screen_names()) {
        Table t{"layout", {}};
        for (const Placement& p : w.find_screen(screen)->layout) t.kinds.push_back(p.kind);
        out.push_back(t);
    }
    out.push_back({"start-up", {game::kBootKind}});
    return out;
}

TEST(KindNames, EveryTableNamesARegisteredKind) {
    GameWorld gw;
    World& w = gw.world();
    const std::vector<std::string> registered = w.kind_names();
    for (const Table& table : kind_tables(w)) {
        for (const std::string& kind : table.kinds) {
            EXPECT_NE(std::find(registered.begin(), registered.end(), kind), registered.end())
                << "'" << kind << "' in the " << table.name << " is not registered";
        }
    }
    EXPECT_TRUE(w.planned_kind_names().empty()) << "every challenge is built";
}

TEST(KindNames, EverySpriteAKindOrTheClueSheetNamesIsRegistered) {
    GameWorld gw;
    World& w = gw.world();
    for (const std::string& kind : w.kind_names()) {
        const std::string sprite = w.kind_sprite(kind);
        if (!sprite.empty()) {
            EXPECT_NE(w.find_sprite(sprite), nullptr) << kind << " names " << sprite;
        }
    }
    for (std::string_view sprite : game::clue_sheet_sprites()) {
        EXPECT_NE(w.find_sprite(sprite), nullptr) << "the clue sheet names " << sprite;
    }
    for (const std::string& screen : w.screen_names()) {
        for (const std::string& layer : w.find_screen(screen)->backgrounds) {
            if (!layer.empty()) {
                EXPECT_NE(w.find_sprite(layer), nullptr) << screen << " draws " << layer;
            }
        }
        for (const SpriteFrame& made : w.find_screen(screen)->opening) {
            const SpriteInfo* sprite = w.find_sprite(made.sprite);
            ASSERT_NE(sprite, nullptr) << screen << " opens with " << made.sprite;
            EXPECT_LT(made.frame, sprite->frames) << screen << " opens with " << made.sprite;
        }
    }
}

// A window has a screen's pictures ready as it begins from what the screen
// names: its backgrounds, its layout's kinds' sprites and what it opens with.
// Its first frame draws nothing else.
TEST(KindNames, EveryScreensFirstFrameDrawsWhatTheScreenNames) {
    GameWorld names;
    for (const std::string& screen : names.world().screen_names()) {
        GameWorld gw;
        gw.start(screen);
        World& w = gw.world();
        ASSERT_EQ(w.screen_name(), screen);
        const Screen& s = *w.find_screen(screen);
        std::set<std::string> whole(s.backgrounds.begin(), s.backgrounds.end());
        for (const Placement& p : s.layout) whole.insert(w.kind_sprite(p.kind));
        // What outlives screens is ready from before.
        for (const std::string& kind : w.kind_names()) {
            for (const Entity* e : w.all(kind)) {
                if (e->persistent) whole.insert(e->sprite_name());
            }
        }
        for (const auto& [sprite, frame] : w.frames_in_drawing()) {
            const bool named =
                whole.contains(sprite->name) ||
                std::any_of(s.opening.begin(), s.opening.end(), [&](const SpriteFrame& m) {
                    return m.sprite == sprite->name && m.frame == frame;
                });
            EXPECT_TRUE(named) << screen << " draws " << sprite->name << " frame " << frame
                               << " as it begins, which it does not name";
        }
    }
}

}  // namespace
}  // namespace vimbo::test
