#include "game/shell/clues.hpp"

#include <array>

namespace vimbo::game {

namespace {

constexpr double kPictureScale = 0.4;
constexpr double kPictureX = 50;
constexpr double kPictureTop = 95;
constexpr double kPictureStep = 62;
constexpr double kPictureTextX = 95;
constexpr double kTextOffset = -10;  // the line's top, beside the picture's centre
constexpr double kListTop = 460;
constexpr double kListStep = 18;
constexpr double kListX = 20;
constexpr double kListScale = 0.75;
constexpr double kTitleX = 240, kTitleY = 20;
constexpr const char* kFont = "fnt_ui";
constexpr Color kHeading = Color::rgb(0xFFD23F);

struct PictureClue {
    const char* sprite;
    const char* text;
};

constexpr std::array<PictureClue, 6> kPictureClues{{
    {"spr_can", "LATA: TÓCALA ANTES DE QUE SE VAYA"},
    {"spr_cat", "GATO: ¡NO LO TOQUES!"},
    {"spr_pichi_normal", "PICHI: ¡NI SE TE OCURRA TOCARLA!"},
    {"spr_can_falsecat", "FALSO GATO: ES UNA LATA, TÓCALA"},
    {"spr_cat_falsecan", "FALSA LATA: ES UN GATO, DÉJALO"},
    {"spr_can_distraction", "DISTRACCIÓN: LA LATA SALE MÁS ARRIBA"},
}};

constexpr std::array<const char*, 13> kOtherClues{
    "PAREJAS: RESUELVE LAS DOS A LA VEZ",
    "LATA CON OJOS, CON COLA O CON GATO: DÉJALA",
    "LATA QUE ASOMA: TÓCALA ANTES DE QUE SE VAYA",
    "LATA QUE CRUZA: TÓCALA ANTES DE QUE SALGA",
    "3 COLORES: PON LAS TRES DEL MISMO COLOR",
    "CAMUFLADA: TÓCALA; EL GATO CAMUFLADO NO",
    "DORADA: +3; LA FALSA DIVIDE ENTRE 3",
    "4 LATAS: TOCA UNA, CADA UNA HACE ALGO",
    "MATRIOSKA: TOCA LAS 7 LATAS, NO LOS GATOS",
    "LATA 321: TÓCALA MIENTRAS SE VE",
    "GATO ENCIMA: APÁRTALO Y TOCA LA LATA",
    "LATA SUCIA: +2, PERO DEJA CACAS",
    "HUMO: TOCA LA LATA POR ARRIBA",
};

}  // namespace

std::vector<std::string_view> clue_sheet_sprites() {
    std::vector<std::string_view> out;
    for (const PictureClue& clue : kPictureClues) out.emplace_back(clue.sprite);
    return out;
}

void MenuCluesSheet::on_draw(Canvas& c) {
    c.text(kFont, "PISTAS", kTitleX, kTitleY, Align::center, kHeading, 1, 1);
    for (std::size_t i = 0; i < kPictureClues.size(); ++i) {
        const double cy = kPictureTop + kPictureStep * static_cast<double>(i);
        if (const SpriteInfo* s = world().find_sprite(kPictureClues[i].sprite)) {
            c.sprite(*s, 0, kPictureX, cy, kPictureScale, kPictureScale, 0, 1);
        }
        c.text(kFont, kPictureClues[i].text, kPictureTextX, cy + kTextOffset, Align::left, kWhite,
               1, kListScale);
    }
    for (std::size_t i = 0; i < kOtherClues.size(); ++i) {
        const double top = kListTop + kListStep * static_cast<double>(i);
        c.text(kFont, kOtherClues[i], kListX, top, Align::left, kWhite, 1, kListScale);
    }
}

}  // namespace vimbo::game
