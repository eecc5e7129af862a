#pragma once

#include "engine/data/Declarations.h"
#include "engine/input/PadLayout.h"
#include "engine/ui/TextKey.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class DecodeContext;
}

namespace game {

// How pad buttons are named to the player (tables/PadButtonNames.json): the controller database's
// name of a button ("leftshoulder") and the text shown for it on an Xbox-style pad ("LB"), on a
// PlayStation pad ("L1") and on a Nintendo pad ("L"); a layout without a text of its own shows the
// Xbox one. The controls page and the controls hint name buttons through it.
struct PadButtonNames {
    struct PadButtonName {
        std::string m_name;
        engine::TextKey m_label;
        engine::TextKey m_playStation;
        engine::TextKey m_nintendo;
        static void Declare(engine::RecordFields<PadButtonName>& fields);
    };

    std::vector<PadButtonName> data;

    static void Declare(engine::RecordFields<PadButtonNames>& fields);
    // Every entry names a button of the controller database ("a", "leftshoulder"...).
    static void Check(const PadButtonNames& names, engine::DecodeContext& context);

    // The button's text on a pad of that layout; a button without an entry shows its database name.
    engine::TextArg Label(std::string_view name, engine::PadLayout layout) const;
};

} // namespace game
