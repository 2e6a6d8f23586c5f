// The sprites whose pictures hold words have their English pictures, drawn by
// tools/art/build_all.py as assets/sprites/en_<file>: every frame of each, as
// the SVG and as the build's PNG, the same size as the Spanish picture; and
// no English picture belongs to a sprite the game does not draw in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/world.hpp"
#include "game/game.hpp"
#include "game/words/words.hpp"
#include "platform/sdl_picture_store.hpp"

namespace vimbo {
namespace {

namespace fs = std::filesystem;

// The width and height an SVG file declares ("" when it cannot be read).
std::string declared_size(const fs::path& svg) {
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    static const std::regex kSize(R"re(<svg[^>]*\swidth="([^"]+)"\s+height="([^"]+)")re");
    std::smatch m;
    const std::string s = text.str();
    return std::regex_search(s, m, kSize) ? m[1].str() + "x" + m[2].str() : std::string();
}

TEST(EnglishPictures, EveryFrameOfEverySpriteWithWordsHasItsEnglishPicture) {
    World world(Ports{}, nullptr);
    game::install(world);
    const fs::path built = fs::path(VIMBO_BINARY_DIR) / "assets/sprites";
    ASSERT_FALSE(game::english_pictures().empty());
    for (const std::string_view name : game::english_pictures()) {
        SCOPED_TRACE(std::string(name));
        const SpriteInfo* s = world.find_sprite(name);
        ASSERT_NE(s, nullptr) << "not a sprite of the game";
        const game::EnglishLooks english;
        const SpriteInfo& en = english.sprite(*s);
        for (int f = 0; f < std::max(1, s->frames); ++f) {
            const std::string spanish = picture_file(*s, f);
            const std::string file = picture_file(en, f);
            EXPECT_EQ(file, std::string(game::kEnglishPicture) + spanish);
            EXPECT_TRUE(fs::exists(built / (file + ".svg"))) << file << ".svg";
            EXPECT_TRUE(fs::exists(built / "1x" / (file + ".png"))) << file << ".png";
            const std::string size = declared_size(built / (file + ".svg"));
            EXPECT_FALSE(size.empty()) << file;
            EXPECT_EQ(size, declared_size(built / (spanish + ".svg"))) << file;
        }
    }
}

TEST(EnglishPictures, EachEnglishPictureIsAFrameOfASpriteDrawnInEnglish) {
    World world(Ports{}, nullptr);
    game::install(world);
    std::set<std::string> frames;
    const game::EnglishLooks english;
    for (const std::string_view name : game::english_pictures()) {
        const SpriteInfo* s = world.find_sprite(name);
        if (s == nullptr) continue;  // reported by the test above
        for (int f = 0; f < std::max(1, s->frames); ++f) {
            frames.insert(picture_file(english.sprite(*s), f) + ".svg");
        }
    }
    const fs::path drawn = fs::path(VIMBO_SOURCE_DIR) / "assets/sprites";
    int english_files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(drawn)) {
        const std::string file = e.path().filename().string();
        if (file.rfind(game::kEnglishPicture, 0) != 0) continue;
        ++english_files;
        EXPECT_TRUE(frames.contains(file)) << file << " belongs to no sprite drawn in English";
    }
    EXPECT_EQ(english_files, static_cast<int>(frames.size()));
}

}  // namespace
}  // namespace vimbo
