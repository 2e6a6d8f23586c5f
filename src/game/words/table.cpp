// Every text the game draws, in Spanish and in English. The English is kept
// about as long as the Spanish, so that it fits the same box; labels padded
// to line up their numbers keep their width. A "#" stands for a number.
#include "game/words/words.hpp"

namespace vimbo::game {

// Hands out the one table of texts, built on the first call and shared by every later one; C++
// guarantees that the building happens once even if two threads arrive together. Each row holds
// the Spanish first and the English second. Both halves are plain strings, so a swapped pair would
// still compile and only show up as the wrong language on screen. A text that reads the same in
// both languages, such as "GAME OVER", still fills both halves.
const std::vector<Words>& all_words() {
    // Both halves of a row carry the same number of "#" marks, as in "# TOQUES EN # SEGUNDOS" and
    // "# TAPS IN # SECONDS" with two each; a new row should keep to that. The padded statistics
    // rows line up by character count: "LATA NORMAL: #" and "PLAIN CAN:   #" are both 14 long.
    // "LATA #:    #" is 12, so a first number of three digits brings it to 14. Those rows have no
    // accented letters, which take more than one byte in UTF-8 and would make byte counts
    // misleading.
    static const std::vector<Words> words{
        // The challenge sheet: each family's name and rule.
        {"PISTAS", "HINTS"},
        {"TOCA UN RETO PARA PRACTICARLO", "TAP A CHALLENGE TO PRACTISE IT"},
        {"SOLO PRÁCTICA", "PRACTICE ONLY"},
        {"LATA", "CAN"},
        {"TÓCALA ANTES DE QUE SE VAYA", "TAP IT BEFORE IT GOES"},
        {"GATO", "CAT"},
        {"¡NO LO TOQUES! (NI A LA PICHI)", "DON'T TOUCH IT! (NOR PICHI)"},
        {"PAREJAS", "PAIRS"},
        {"RESUELVE LAS DOS A LA VEZ", "DEAL WITH BOTH AT ONCE"},
        {"OJOS EN LA LATA", "EYES IN THE CAN"},
        {"ES UN GATO: DÉJALA", "IT'S A CAT: LEAVE IT"},
        {"LATA Y GATO", "CAN AND CAT"},
        {"HAY UN GATO DENTRO: DÉJALA", "A CAT IS INSIDE: LEAVE IT"},
        {"LATA CON COLA", "CAN WITH A TAIL"},
        {"DISFRACES", "DISGUISES"},
        {"FALSO GATO: TÓCALO; FALSA LATA: NO", "FAKE CAT: TAP IT; FAKE CAN: DON'T"},
        {"LATA QUE ASOMA", "PEEKING CAN"},
        {"# COLORES", "# COLOURS"},
        {"PON LAS TRES DEL MISMO COLOR", "MAKE ALL THREE ONE COLOUR"},
        {"CAMUFLADA", "CAMOUFLAGED"},
        {"TÓCALA; AL GATO CAMUFLADO NO", "TAP IT; NOT THE HIDDEN CAT"},
        {"DORADA", "GOLDEN"},
        {"+#; LA FALSA DIVIDE ENTRE #", "+#; THE FAKE DIVIDES BY #"},
        {"LATA QUE CRUZA", "CROSSING CAN"},
        {"TÓCALA ANTES DE QUE SALGA", "TAP IT BEFORE IT LEAVES"},
        {"# LATAS", "# CANS"},
        {"TOCA UNA; CADA UNA HACE ALGO", "TAP ONE; EACH DOES SOMETHING"},
        {"MATRIOSKA", "NESTING CANS"},
        {"ÁBRELAS TODAS; A LOS GATOS NO", "OPEN THEM ALL; NOT THE CATS"},
        {"LATA #", "CAN #"},
        {"TÓCALA MIENTRAS SE VE", "TAP IT WHILE YOU SEE IT"},
        {"GATO ENCIMA", "CAT ON TOP"},
        {"APÁRTALO Y TOCA LA LATA", "DRAG IT AWAY, TAP THE CAN"},
        {"LATA SUCIA", "DIRTY CAN"},
        {"+#, PERO DEJA CACAS QUE ESTORBAN", "+#, BUT IT LEAVES MESSY DROPPINGS"},
        {"HUMO", "SMOKE"},
        {"TOCA LA LATA POR ARRIBA", "TAP THE CAN FROM ABOVE"},
        {"LATA DURA", "TOUGH CAN"},
        {"# TOQUES EN # SEGUNDOS", "# TAPS IN # SECONDS"},
        {"LATA QUE VUELVE", "RETURNING CAN"},
        {"TÓCALA CADA VEZ QUE VUELVA", "TAP IT EVERY TIME IT RETURNS"},
        {"LATA GRANDE", "BIG CAN"},
        {"TÓCALA HASTA QUE DESAPAREZCA", "TAP IT UNTIL IT VANISHES"},
        {"LATA MENOS", "MINUS CAN"},
        {"NO LA TOQUES: RESTA #", "DON'T TAP IT: MINUS #"},
        {"OVNI", "UFO"},
        {"DALE # VECES SIN ESCUDO", "HIT IT # TIMES, NO SHIELD"},
        {"LATA BARBUDA", "BEARDED CAN"},
        {"AFEÍTALA CON EL DEDO", "SHAVE IT WITH YOUR FINGER"},
        {"LETRAS", "LETTERS"},
        {"TÓCALAS EN ORDEN ALFABÉTICO", "TAP THEM FROM A TO Z"},

        // The score screen's card and the record banner, and the menu's hint.
        {"TOCA PARA PRACTICAR", "TAP TO PRACTISE"},
        {"TOCA PARA SEGUIR", "TAP TO GO ON"},
        {"¿NUEVO? EMPIEZA POR EL TUTORIAL", "NEW HERE? START WITH THE TUTORIAL"},

        // The statistics: counts of each way a run ended, then the totals.
        {"LATA NORMAL: #", "PLAIN CAN:   #"},
        {"GATO NORMAL: #", "PLAIN CAT:   #"},
        {"LATA ASOMA:  #", "PEEK CAN:    #"},
        {"FALSO GATO:  #", "FAKE CAT:    #"},
        {"CAMUFLADA:   #", "CAMO CAN:    #"},
        {"GATO'n'LATA: #", "CAT'n'CAN:   #"},
        {"# COLORES:   #", "# COLOURS:   #"},
        {"GATO CAMO:   #", "CAMO CAT:    #"},
        {"HORIZONTAL:  #", "CROSSING:    #"},
        {"LATA y OJOS: #", "CAN + EYES:  #"},
        {"LATA #:    #", "CAN #:     #"},
        {"LATA y COLA: #", "CAN + TAIL:  #"},
        {"TOTALES", "TOTALS"},
        {"PARTIDAS JUGADAS:", "GAMES PLAYED:"},
        {"PUNTOS ACUMULADOS:", "TOTAL POINTS:"},
        {"PUNTOS/PARTIDA:", "POINTS/GAME:"},
        {"GAME OVER", "GAME OVER"},

        // The mini-games' rule cards.
        {"ARRASTRA LA LATA ARRIBA Y ENCESTA", "FLICK THE CAN UP INTO THE BASKET"},
        {"TOCA LA LATA Y NO LA DEJES CAER", "TAP THE CAN, DON'T LET IT FALL"},
        {"TOCA LAS LETRAS EN ORDEN ALFABÉTICO", "TAP THE LETTERS FROM A TO Z"},
        {"TOCA PARA EMPEZAR", "TAP TO START"},

        // The mini-games' records panel.
        {"MINI GAMES", "MINI GAMES"},
        {"BASKET RECORD:", "BASKET RECORD:"},
        {"BASKET TOTAL:", "BASKET TOTAL:"},
        {"ABC RECORD:", "ABC RECORD:"},
        {"ABC TOTAL:", "ABC TOTAL:"},
        {"WESTERN RECORD:", "WESTERN RECORD:"},
        {"WESTERN TOTAL:", "WESTERN TOTAL:"},

        // The name keyboard and the title.
        {"min # max # letras", "min # max # letters"},
        {"v: #.#", "v: #.#"},

        // The credits' headings.
        {"VIMBO!", "VIMBO!"},
        {"created by", "created by"},
        {"designed by", "designed by"},
        {"directed by", "directed by"},
        {"produced by", "produced by"},
        {"programmed by", "programmed by"},
        {"written by", "written by"},
        {"music by", "music by"},
        {"sound effects by", "sound effects by"},
        {"tested by", "tested by"},
        {"special thanks to", "special thanks to"},

        // The scoreboard's test console.
        {"Press ENTER to submit a score.", "Press ENTER to submit a score."},
        {"Press SPACE request score data.", "Press SPACE request score data."},
        {"Press SHIFT to visit scoreboard page", "Press SHIFT to visit scoreboard page"},
    };
    // The reference stays good until the program's statics are destroyed, and so do references to
    // single rows, because the vector is const and never grows or moves its elements. Callers
    // should bind the result to a const reference: a plain auto variable would copy the whole
    // table, strings included. Code that runs in the destructor of another static object should
    // not count on the table still being there unless it was built before that object.
    return words;
}

}  // namespace vimbo::game
