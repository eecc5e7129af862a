/*
 * Turns a controller button's name into player-facing text by a linear search of a table whose
 * entries are tied to JSON keys by the two Declare functions.
 */
#include "game/persistence/PadButtonNames.h"

#include <algorithm>

namespace game {

void PadButtonNames::PadButtonName::Declare(engine::RecordFields<PadButtonName>& fields) {
    fields.Field("m_name", &PadButtonName::m_name).Field("m_label", &PadButtonName::m_label);
}

void PadButtonNames::Declare(engine::RecordFields<PadButtonNames>& fields) {
    fields.Field("data", &PadButtonNames::data);
}

engine::TextArg PadButtonNames::Label(std::string_view name) const {
    // When two entries share a name, the first in table order wins.
    const auto it = std::find_if(data.begin(), data.end(),
                                 [name](const PadButtonName& entry) { return entry.m_name == name; });
    return it != data.end() ? engine::TextArg(it->m_label) : engine::TextArg(std::string(name));
}

} // namespace game
