/*
 * Writes the global record as JSON and finds the table row of a single field, both by walking
 * fields::kAll. A member without a row there is left out of the JSON, and looking it up gives a
 * row that belongs to no file.
 */
#include "game/global_state.hpp"

#include <iostream>

#include "core/trace.hpp"

namespace vimbo::game {

namespace {

// A sound reference: its name, or 0 for none.
std::string sound_json(const std::string& name) {
    return name.empty() ? std::string("0") : json_string(name);
}

}  // namespace

std::string GlobalState::to_json_fields() const {
    std::string out;
    for (const Field& f : fields::kAll) {
        if (!out.empty()) out += ",";
        out += json_string(f.name) + ":";
        // A new FieldType needs a case here, or its name would be written with no value after the
        // colon.
        switch (f.type) {
            case FieldType::number:
                out += json_number(this->*f.number);
                break;
            case FieldType::text:
                out += json_string(this->*f.text);
                break;
            case FieldType::sound:
                out += sound_json(this->*f.text);
                break;
            case FieldType::sound_list: {
                std::string list = "[";
                for (const std::string& s : this->*f.sounds) {
                    // The bracket already counts as one character, so a size above 1 means an
                    // element came before. All nine slots are written, empty ones as 0.
                    if (list.size() > 1) list += ",";
                    list += sound_json(s);
                }
                out += list + "]";
                break;
            }
        }
    }
    return out;
}

namespace {

// The member must not be null: rows of other types hold null in this column, so the first of them
// would match.
template <class Member>
const Field& row_of(Member member, Member Field::*column) {
    for (const Field& f : fields::kAll) {
        if (f.*column == member) return f;
    }
    // Unreachable while every field has its row; a stray row saves nothing.
    std::cerr << "vimbo: a field is missing from the field table\n";
    // Static because a reference to it is returned; having no file, it makes saved_in() false.
    static const Field kUnlisted{"unlisted_field", FieldType::number};
    return kUnlisted;
}

}  // namespace

const Field& field_of(double GlobalState::*member) {
    return row_of(member, &Field::number);
}

// Finds sound fields too, since they share the text column.
const Field& field_of(std::string GlobalState::*member) {
    return row_of(member, &Field::text);
}

}  // namespace vimbo::game
