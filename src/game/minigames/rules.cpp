#include "game/minigames/rules.hpp"

#include <array>
#include <span>

namespace vimbo::game::mini {

namespace {

constexpr double kDepthCard = -300;  // over the play, under the back key's question

// The card's panel in the picture (x 24 to 456, y 240 to 540), and what
// stands on it.
constexpr double kPictureY = 335;
constexpr double kRuleY = 438;
constexpr double kPromptY = 500;
constexpr const char* kRuleFont = "fnt_stats";  // DejaVu Sans Condensed Bold
constexpr double kRuleScale = 1.05;
constexpr const char* kPromptFont = "fnt_stats";
constexpr Color kPromptColor = Color::rgb(0xFFD23F);
constexpr const char* kPrompt = "TOCA PARA EMPEZAR";

// The field dimmed under the card: its picture is the panel alone, so that
// a window keeps only the panel's pixels.
constexpr Color kVeilColor = Color::rgb(0x0C0716);
constexpr double kVeilAlpha = 0.55;

// What each game's picture shows on the panel. Basket: a can with the arrow
// above it, the basket to its right. Letters: A, B and C on three tiles.
// Western: the can, tilted as if kicked.
struct CardPicture {
    const char* sprite;
    int frame;
    double x, y, scale, angle;
};
constexpr double kBasketCanX = 175, kBasketCanY = 375;
constexpr double kBasketArrowY = 330;
constexpr double kBasketRimX = 310, kBasketRimY = 330;
constexpr double kArrowScale = 0.7;
constexpr double kTileStep = 100, kTileScale = 0.75;
constexpr double kWesternTilt = 20;
constexpr std::array<CardPicture, 3> kBasketPicture{{
    {"spr_basketrim", 0, kBasketRimX, kBasketRimY, 1, 0},
    {"spr_basketarrow", 0, kBasketCanX, kBasketArrowY, kArrowScale, 0},
    {"spr_basketcan", 0, kBasketCanX, kBasketCanY, 1, 0},
}};
constexpr std::array<CardPicture, 3> kAbcPicture{{
    {"spr_abc_tiles", 0, kFieldWidth / 2.0 - kTileStep, kPictureY, kTileScale, 0},
    {"spr_abc_tiles", 1, kFieldWidth / 2.0, kPictureY, kTileScale, 0},
    {"spr_abc_tiles", 2, kFieldWidth / 2.0 + kTileStep, kPictureY, kTileScale, 0},
}};
constexpr std::array<CardPicture, 1> kWesternPicture{{
    {"spr_can_western", 0, kFieldWidth / 2.0, kPictureY, 1, kWesternTilt},
}};

std::span<const CardPicture> picture_of(Minigame m) {
    switch (m) {
        case Minigame::basket:
            return kBasketPicture;
        case Minigame::abc:
            return kAbcPicture;
        case Minigame::western:
            return kWesternPicture;
    }
    return {};
}

}  // namespace

const char* MiniRules::rule_of(Minigame m) {
    switch (m) {
        case Minigame::basket:
            return "ARRASTRA LA LATA ARRIBA Y ENCESTA";
        case Minigame::abc:
            return "TOCA LAS LETRAS EN ORDEN ALFABÉTICO";
        case Minigame::western:
            return "TOCA LA LATA Y NO LA DEJES CAER";
    }
    return "";
}

Minigame MiniRules::minigame() const {
    switch (shown_frame()) {
        case 1:
            return Minigame::abc;
        case 2:
            return Minigame::western;
        default:
            return Minigame::basket;
    }
}

void MiniRules::on_create() {
    depth = kDepthCard;
    anim_speed = 0;
}

// The touch only dismisses the card: its hold and release reach nothing.
void MiniRules::on_press() {
    world().claim_touch();
    for (std::string_view kind : {kBasketMaster, kAbcMaster, kWesternMaster}) {
        world().each(kind, [](Entity& d) {
            if (auto* director = dynamic_cast<MiniDirector*>(&d)) director->play();
        });
    }
    remove();
}

std::vector<SpriteFrame> MiniRules::pictures_of(Minigame m) {
    std::vector<SpriteFrame> out{{"spr_mini_rules", static_cast<int>(m)}};
    for (const CardPicture& p : picture_of(m)) out.push_back({p.sprite, p.frame});
    return out;
}

void MiniRules::draw_picture(Canvas& c, Minigame m) const {
    for (const CardPicture& p : picture_of(m)) {
        if (const SpriteInfo* s = world().find_sprite(p.sprite)) {
            c.sprite(*s, p.frame, p.x, p.y, p.scale, p.scale, p.angle, 1);
        }
    }
}

void MiniRules::on_draw(Canvas& c) {
    c.rect(0, 0, kFieldWidth, kFieldHeight, kVeilColor, kVeilAlpha, false);
    draw_self(c);
    const Minigame m = minigame();
    draw_picture(c, m);
    c.text(kRuleFont, rule_of(m), kFieldWidth / 2.0, kRuleY, Align::center, kWhite, 1, kRuleScale);
    c.text(kPromptFont, kPrompt, kFieldWidth / 2.0, kPromptY, Align::center, kPromptColor, 1, 1);
}

}  // namespace vimbo::game::mini
