/*
 * Lets the player type a name by touch and saves it once Enter accepts it. TitleKbMaster empties
 * g().playername and creates the name box and the key field; the key field in turn creates the
 * Enter key. They share that one string: the key field edits it on release, the box draws it, and
 * Enter watches its length. Enter waits a few frames, saves the name, sets a timer on the title
 * animation and removes the keyboard's parts, itself last. Two tables of pixel bands and a table
 * of captions turn a touch into a key.
 */
#include "game/shell/keyboard.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/shell/saved_data.hpp"
#include "game/shell/title.hpp"

namespace vimbo::game {

namespace {

constexpr int kKeyLockFrames = 5;
constexpr int kEnterDelayFrames = 5;
constexpr int kTitleGoesOnFrames = 5;

constexpr double kFieldX = 20, kFieldY = 545;
constexpr double kEnterX = 327, kEnterY = 707;
// The parts stack from this value: the dimmed screen at -10, the name box and key field at -11,
// Enter at -12. A lower depth lies nearer the front.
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
// Counted from zero: columns 0 to 5 of the last row hold Z to N, so delete is the place just right
// of N, x 285 to 328 and y 707 to 760. Its caption in the table is a space, so key_at has to test
// for it before it reads the caption.
constexpr int kEraseRow = 3, kEraseColumn = 6;

constexpr Color kBandColor = kBlack;
constexpr double kDimAlpha = 0.5;
constexpr double kBandAlpha = 0.85;
constexpr double kBandTop = 495, kBandBottom = 768;
constexpr const char* kHint = "min 5 max 12 letras";
constexpr double kHintX = 240, kHintY = 505;

// A key held down is drawn pressed in: shaded, with a light rim.
constexpr Color kPressedShade = Color::rgb(0x1B1426);
constexpr double kPressedShadeAlpha = 0.35;
constexpr Color kPressedRim = Color::rgb(0xFFD23F);
constexpr double kKeyInset = 3;

constexpr Color kNameBoxFill = Color::rgb(0x0E0A18);
constexpr Color kNameBoxRim = Color::rgb(0xFFD23F);
constexpr double kNameBoxInset = 4;
constexpr double kUnderlineHeight = 3;

constexpr double kBoxLeft = 20, kBoxTop = 424, kBoxRight = 460, kBoxBottom = 490;
constexpr double kNameX = 240, kNameY = 430;

// Gives the index of the band that holds v, or -1 when v is outside them all. With the columns,
// 64.7 is still band 0 and 65 is band 1, because the upper test is against 64 + 1.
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

// A point off the tables or on a blank place gives What::none, so callers may pass any point. For
// example (70, 600) falls in column 1 and row 1, which is W.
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

// The caption table decides, so a key added there is accepted here too. The space is refused first
// because it stands in the last row as a filler. Small letters give false, since the captions hold
// only digits and capitals.
bool is_name_character(char c) {
    return c != ' ' && std::any_of(kCaptions.begin(), kCaptions.end(), [c](const char* row) {
               return std::string_view(row).find(c) != std::string_view::npos;
           });
}

// ---------------------------------------------------------------- opening
void TitleKbMaster::on_create() {
    depth = kKeyboardDepth;
    world().each<TitleAnimation2>([](TitleAnimation2& stage) { stage.keyboard = 1; });
    // Each opening starts from an empty name, which also keeps Enter hidden until five characters
    // are typed.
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
    // A framed field, as the score boxes: dark, a gold rim and a soft inner one.
    c.rect(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kNameBoxFill, 1, false);
    c.rect(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kNameBoxRim, 1, true);
    c.rect(kBoxLeft + kNameBoxInset, kBoxTop + kNameBoxInset, kBoxRight - kNameBoxInset,
           kBoxBottom - kNameBoxInset, kNameBoxRim, 0.35, true);
    // The underline rests on the lower edge of the inner rim, from y 483 (490 - 4 - 3) to 486 (490
    // - 4).
    c.rect(kBoxLeft + kNameBoxInset, kBoxBottom - kNameBoxInset - kUnderlineHeight,
           kBoxRight - kNameBoxInset, kBoxBottom - kNameBoxInset, kNameBoxRim, 0.5, false);
    c.text("fnt_drawname", g().playername, kNameX, kNameY, Align::center, kWhite, 1, 1);
}

// ---------------------------------------------------------------- key field
void TitleKbFull::on_create() {
    depth = kKeyboardDepth - 1;
    anim_speed = 0;
    click = 0;
    create("title_kb_enter", kEnterX, kEnterY);
}

void TitleKbFull::on_draw(Canvas& c) {
    draw_self(c);
    if (!world().touch_down()) return;
    const int col = band_of(kColumns, world().touch_x());
    const int row = band_of(kRows, world().touch_y());
    if (col < 0 || row < 0) return;
    // Blank places of the last row lie inside both tables and pass the column and row test;
    // without this line they would light up like keys.
    if (key_at(world().touch_x(), world().touch_y()).what == KeyAt::What::none) return;
    const auto& cx = kColumns[static_cast<std::size_t>(col)];
    const auto& ry = kRows[static_cast<std::size_t>(row)];
    // The + 1 turns a key's last pixel into its outer edge before the inset is taken: the first
    // column, 20 to 64, is shaded from 23 to 62.
    const double l = cx[0] + kKeyInset, t = ry[0] + kKeyInset;
    const double r = cx[1] + 1 - kKeyInset, b = ry[1] + 1 - kKeyInset;
    c.rect(l, t, r, b, kPressedShade, kPressedShadeAlpha, false);
    c.rect(l, t, r, b, kPressedRim, 1, true);
}

void TitleKbFull::on_timer(int i) {
    if (i == 0) click = 0;
}

// One release makes at most one edit. A typed character sets click, which shuts the delete block
// in the same call and both blocks until timer 0 clears it. At 12 characters the first block is
// skipped but the second still runs, so a full name can be shortened, and an empty name never
// reaches pop_back. A release during the lock enters neither block, so quick taps don't prolong
// it.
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
    show_when_long_enough();  // hidden from its first picture on
}

void TitleKbEnter::on_frame() {
    show_when_long_enough();
}

void TitleKbEnter::show_when_long_enough() {
    // Only the picture is hidden here, so on_release checks the length for itself.
    alpha = g().playername.size() < kNameMin ? 0 : 1;
}

bool TitleKbEnter::name_fits() const {
    const std::size_t n = g().playername.size();
    return n >= kNameMin && n <= kNameMax;
}

void TitleKbEnter::on_release() {
    if (name_fits()) set_timer(0, kEnterDelayFrames);
}

// ABCDE passes the check in on_release, but deleting the E during the delay leaves four
// characters; then nothing is saved and Enter has to be tapped again.
void TitleKbEnter::on_timer(int i) {
    if (i != 0) return;
    // A delete in the delay may have made the name short again: keep typing.
    if (!name_fits()) return;
    save_playername(world(), g());
    world().each("title_animation_2", [](Entity& e) { e.set_timer(0, kTitleGoesOnFrames); });
    world().each("title_kb_master", [](Entity& e) { e.remove(); });
    world().each("title_kb_show", [](Entity& e) { e.remove(); });
    world().each("title_kb_full", [](Entity& e) { e.remove(); });
    remove();
}

}  // namespace vimbo::game
