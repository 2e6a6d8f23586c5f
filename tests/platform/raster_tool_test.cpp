// The build's drawing of the sprites (vimbo_raster_tool) stops the build on a
// picture that a host could not show: missing, not well-formed XML (the
// browser's parser refuses it, where SDL_image would draw what it can read),
// or not an SVG at all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string err;
};

// Runs the tool with `args` and keeps what it says on stderr.
ToolRun raster_tool(const std::string& args, const fs::path& dir) {
    const fs::path err = dir / "stderr.txt";
    const std::string command = std::string(VIMBO_BINARY_DIR) + "/vimbo_raster_tool " + args +
                                " >/dev/null 2>" + err.string();
    ToolRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err);
    std::ostringstream said;
    said << in.rdbuf();
    r.err = said.str();
    return r;
}

class RasterTool : public ::testing::Test {
protected:
    fs::path dir =
        fs::temp_directory_path() /
        ("vimbo_raster_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

constexpr const char* kGood =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">\n"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\"/>\n</svg>\n";
// What spreading a group's text into separate elements once wrote: from its
// second line every character stood alone.
constexpr const char* kSpread =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">\n"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\"/>\n<\ng\n>\n<\n/\ng\n>\n"
    "</svg>\n";

TEST_F(RasterTool, ChecksEachPictureAsEveryHostReadsIt) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        bool drawn;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"good.svg", kGood, true, ""},
        {"spread.svg", kSpread, false, "not well-formed XML"},
        {"unclosed.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">",
         false, "not well-formed XML"},
        {"page.svg", "<html><body/></html>", false, "its root element is <html>"},
        {"empty.svg", "", false, "not well-formed XML"},
        {"missing.svg", nullptr, false, "no picture"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = c.text ? write(c.name, c.text) : dir / c.name;
        const ToolRun r = raster_tool("--check " + p.string(), dir);
        EXPECT_EQ(r.status, c.drawn ? 0 : 1) << r.err;
        if (!c.drawn) {
            EXPECT_NE(r.err.find(std::string(c.name) + ": " + c.fault), std::string::npos) << r.err;
        }
    }
}

// The build's own run over a folder of pictures: one that is not well-formed
// fails it, and says which and why.
TEST_F(RasterTool, ABrokenPictureFailsTheBuildsDrawing) {
    const fs::path svgs = dir / "svgs";
    fs::create_directories(svgs);
    std::ofstream(svgs / "spr_tuto_gameover_banner.svg", std::ios::binary) << kSpread;
    const ToolRun r = raster_tool(svgs.string() + " " + (dir / "out").string(), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("spr_tuto_gameover_banner.svg: not well-formed XML"), std::string::npos)
        << r.err;
}

// Every picture the game has passes.
TEST_F(RasterTool, TheGamesPicturesAreAllWellFormed) {
    std::string files;
    for (const auto& entry :
         fs::directory_iterator(fs::path(VIMBO_SOURCE_DIR) / "assets/sprites")) {
        if (entry.path().extension() == ".svg") files += " " + entry.path().string();
    }
    ASSERT_FALSE(files.empty());
    const ToolRun r = raster_tool("--check" + files, dir);
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
