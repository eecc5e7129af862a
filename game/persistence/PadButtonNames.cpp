/*
 * Turns a controller database name into the text shown on a pad of a given layout, using a table
 * decoded through the two Declare lists. Check goes over the decoded entries and fails those whose
 * name InputMap does not know. Label then finds one entry by name and lets ForLayout choose among
 * its three texts.
 */
#include "game/persistence/PadButtonNames.h"

#include "engine/data/DecodeContext.h"
#include "engine/data/FieldCodec.h"
#include "engine/input/InputMap.h"

#include <algorithm>

namespace game {

void PadButtonNames::PadButtonName::Declare(engine::RecordFields<PadButtonName>& fields) {
    fields.Field("m_name", &PadButtonName::m_name)
        .Field("m_label", &PadButtonName::m_label)
        .Field("m_playStation", &PadButtonName::m_playStation)
        .Field("m_nintendo", &PadButtonName::m_nintendo);
}

void PadButtonNames::Declare(engine::RecordFields<PadButtonNames>& fields) {
    fields.Field("data", &PadButtonNames::data);
}

void PadButtonNames::Check(const PadButtonNames& names, engine::DecodeContext& context) {
    auto scope = context.Enter("data");
    for (size_t i = 0; i < names.data.size(); ++i) {
        // The scopes add the entry's index and the field to the place a failure is reported at; as
        // named variables they last until the end of the turn.
        auto entry = context.Enter(i);
        auto field = context.Enter("m_name");
        if (engine::InputMap::GamepadButtonFromName(names.data[i].m_name) < 0) {
            context.Fail("no gamepad button is named \"" + names.data[i].m_name +
                         "\" (names such as \"a\", "
                         "\"leftshoulder\", \"dpup\")");
        }
    }
}

engine::TextArg PadButtonNames::Label(std::string_view name, engine::PadLayout layout) const {
    // The first match wins if a name is listed twice.
    const auto it = std::find_if(data.begin(), data.end(),
                                 [name](const PadButtonName& entry) { return entry.m_name == name; });
    if (it == data.end()) {
        return std::string(name);
    }
    return engine::ForLayout(layout, it->m_label, it->m_playStation, it->m_nintendo);
}

} // namespace game
