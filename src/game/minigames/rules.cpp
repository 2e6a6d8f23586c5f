#include "game/minigames/rules.hpp"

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

// Basket: a can with the arrow above it, the basket to its right.
constexpr double kBasketCanX = 175, kBasketCanY = 375;
constexpr double kBasketArrowY = 330;
constexpr double kBasketRimX = 310, kBasketRimY = 330;
constexpr double kArrowScale = 0.7;
// Letters: A, B and C on three tiles.
constexpr double kTileStep = 100, kTileScale = 0.75;
// Western: the can, tilted as if kicked.
constexpr double kWesternTilt = 20;

const SpriteInfo* picture(const World& w, const char* name) {
    return w.find_sprite(name);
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

void MiniRules::draw_picture(Canvas& c, Minigame m) const {
    const World& w = world();
    switch (m) {
        case Minigame::basket:
            if (const SpriteInfo* s = picture(w, "spr_basketrim")) {
                c.sprite(*s, 0, kBasketRimX, kBasketRimY, 1, 1, 0, 1);
            }
            if (const SpriteInfo* s = picture(w, "spr_basketarrow")) {
                c.sprite(*s, 0, kBasketCanX, kBasketArrowY, kArrowScale, kArrowScale, 0, 1);
            }
            if (const SpriteInfo* s = picture(w, "spr_basketcan")) {
                c.sprite(*s, 0, kBasketCanX, kBasketCanY, 1, 1, 0, 1);
            }
            break;
        case Minigame::abc:
            if (const SpriteInfo* s = picture(w, "spr_abc_tiles")) {
                for (int letter = 0; letter < 3; ++letter) {
                    c.sprite(*s, letter, kFieldWidth / 2.0 + kTileStep * (letter - 1), kPictureY,
                             kTileScale, kTileScale, 0, 1);
                }
            }
            break;
        case Minigame::western:
            if (const SpriteInfo* s = picture(w, "spr_can_western")) {
                c.sprite(*s, 0, kFieldWidth / 2.0, kPictureY, 1, 1, kWesternTilt, 1);
            }
            break;
    }
}

void MiniRules::on_draw(Canvas& c) {
    draw_self(c);
    const Minigame m = minigame();
    draw_picture(c, m);
    c.text(kRuleFont, rule_of(m), kFieldWidth / 2.0, kRuleY, Align::center, kWhite, 1, kRuleScale);
    c.text(kPromptFont, kPrompt, kFieldWidth / 2.0, kPromptY, Align::center, kPromptColor, 1, 1);
}

}  // namespace vimbo::game::mini
