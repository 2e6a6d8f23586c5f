#include "game/shell/keyboard.hpp"

#include <array>

#include "game/shell/saved_data.hpp"
#include "game/shell/title.hpp"

namespace vimbo::game {

namespace {

constexpr int kKeyLockFrames = 5;
constexpr int kEnterDelayFrames = 5;
constexpr int kTitleGoesOnFrames = 5;

constexpr double kFieldX = 20, kFieldY = 545;
constexpr double kEnterX = 327, kEnterY = 707;
constexpr double kKeyboardDepth = -10;

// Key rectangles in screen pixels, bounds included.
constexpr std::array<std::array<int, 2>, 10> kColumns{{{20, 64},
                                                       {65, 108},
                                                       {109, 152},
                                                       {153, 196},
                                                       {197, 240},
                                                       {241, 284},
                                                       {285, 328},
                                                       {329, 372},
                                                       {373, 416},
                                                       {417, 460}}};
constexpr std::array<std::array<int, 2>, 4> kRows{{{545, 598}, {599, 652}, {653, 706}, {707, 760}}};
// The captions row by row; " " marks a place without a character key.
constexpr std::array<const char*, 4> kCaptions{"1234567890", "QWERTYUIOP", "ASDFGHJKLM",
                                               "ZXCVBN    "};
constexpr int kEraseRow = 3, kEraseColumn = 6;

constexpr Color kBandColor = kBlack;
constexpr double kDimAlpha = 0.5;
constexpr double kBandAlpha = 0.85;
constexpr double kBandTop = 495, kBandBottom = 768;
constexpr const char* kHint = "min 5 max 12 letras";
constexpr double kHintX = 240, kHintY = 505;

constexpr double kBoxLeft = 20, kBoxTop = 424, kBoxRight = 460, kBoxBottom = 490;
constexpr double kNameX = 240, kNameY = 430;

template <std::size_t N>
int band_of(const std::array<std::array<int, 2>, N>& bands, double v) {
    for (std::size_t i = 0; i < N; ++i) {
        // Whole pixels as in the table; a fraction past a bound stays in its key.
        if (v >= bands[i][0] && v < bands[i][1] + 1) return static_cast<int>(i);
    }
    return -1;
}

// What a point of the key field holds: a caption, the delete key or nothing.
struct KeyAt {
    enum class What { none, character, erase };
    What what = What::none;
    std::string caption;
};

KeyAt key_at(double px, double py) {
    const int col = band_of(kColumns, px);
    const int row = band_of(kRows, py);
    if (col < 0 || row < 0) return {};
    if (row == kEraseRow && col == kEraseColumn) return {KeyAt::What::erase, ""};
    const char ch = kCaptions[static_cast<std::size_t>(row)][col];
    if (ch == ' ') return {};
    return {KeyAt::What::character, std::string(1, ch)};
}

}  // namespace

// ---------------------------------------------------------------- opening
void TitleKbMaster::on_create() {
    depth = kKeyboardDepth;
    world().each<TitleAnimation2>([](TitleAnimation2& stage) { stage.keyboard = 1; });
    g().playername.clear();
    create("title_kb_show", x, y);
    create("title_kb_full", kFieldX, kFieldY);
}

void TitleKbMaster::on_draw(Canvas& c) {
    c.rect(0, 0, kFieldWidth, kFieldHeight, kBlack, kDimAlpha, false);
    c.rect(0, kBandTop, kFieldWidth, kBandBottom, kBandColor, kBandAlpha, false);
    c.text("fnt_tuto", kHint, kHintX, kHintY, Align::center, kWhite, 1, 1);
}

void TitleKbShow::on_create() {
    depth = kKeyboardDepth - 1;
}

void TitleKbShow::on_draw(Canvas& c) {
    c.rect(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kBlack, 1, false);
    c.text("fnt_drawname", g().playername, kNameX, kNameY, Align::center, kWhite, 1, 1);
}

// ---------------------------------------------------------------- key field
void TitleKbFull::on_create() {
    depth = kKeyboardDepth - 1;
    anim_speed = 0;
    click = 0;
    create("title_kb_enter", kEnterX, kEnterY);
}

void TitleKbFull::on_timer(int i) {
    if (i == 0) click = 0;
}

void TitleKbFull::on_release() {
    const KeyAt key = key_at(world().touch_x(), world().touch_y());
    std::string& name = g().playername;
    if (name.size() < kNameMax && click == 0) {
        if (key.what == KeyAt::What::character) {
            name += key.caption;
            click = 1;
        }
        set_timer(0, kKeyLockFrames);
    }
    if (!name.empty() && click == 0) {
        if (key.what == KeyAt::What::erase) {
            name.pop_back();
            click = 1;
        }
        set_timer(0, kKeyLockFrames);
    }
}

// ---------------------------------------------------------------- enter
void TitleKbEnter::on_create() {
    depth = kKeyboardDepth - 2;
    anim_speed = 0;
}

void TitleKbEnter::on_frame() {
    alpha = g().playername.size() < kNameMin ? 0 : 1;
}

void TitleKbEnter::on_release() {
    const std::size_t n = g().playername.size();
    if (n >= kNameMin && n <= kNameMax) set_timer(0, kEnterDelayFrames);
}

void TitleKbEnter::on_timer(int i) {
    if (i != 0) return;
    save_playername(world(), g());
    world().each("title_animation_2", [](Entity& e) { e.set_timer(0, kTitleGoesOnFrames); });
    world().each("title_kb_master", [](Entity& e) { e.remove(); });
    world().each("title_kb_show", [](Entity& e) { e.remove(); });
    world().each("title_kb_full", [](Entity& e) { e.remove(); });
    remove();
}

}  // namespace vimbo::game
