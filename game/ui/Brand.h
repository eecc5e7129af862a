#pragma once

#include "engine/core/Component.h"
#include "engine/data/Declarations.h"
#include "game/core/CodeNames.h"

#include <string>

namespace game {

// The brand scene's hand-over: loads "StartUp" in the background, switching when it is ready. The
// logo plays whole the first time it is shown; on later starts its animator plays m_laterStartState
// (a shorter showing, when set) and any press (a key, a button, a click, a touch) skips it. Escape is
// not a skip: it quits there (see Main).
class Brand : public engine::Component {
public:
    static inline const std::string kNextScene = DeclareCodeName(NameTable::Scene, "StartUp");
    // Stored preference: 1 once the logo has been shown.
    static constexpr const char* kShownKey = "logoShown";

    std::string m_laterStartState;

    static void DeclareFields(engine::ComponentFields<Brand>& fields);
    static void DeclareActions(engine::ComponentActions<Brand>& actions);

    void Start() override;
    void Update() override;
    // Leaves for the next scene; only the first call counts.
    void NextScene();

private:
    bool m_skippable = false;
    bool m_leaving = false;
};

} // namespace game
