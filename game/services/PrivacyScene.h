#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "game/core/CodeNames.h"
namespace game {

// The consent scene, first of a default start: once the player has agreed to the privacy terms
// (stored "privacy" = 1) it passes straight on to "Brand"; until then it shows the consent panel.
// Agreeing stores the consent and writes the preferences at once, so that it survives the game being
// killed; declining quits and stores nothing, so the question comes again at the next start.
class PrivacyScene : public engine::Component {
public:
    static constexpr const char* kConsentKey = "privacy";
    static inline const std::string kNextScene = DeclareCodeName(NameTable::Scene, "Brand");

    engine::Ref<engine::SceneObject> UIPanel;
    // Takes keyboard and gamepad focus when the panel shows.
    engine::Ref<engine::SceneObject> m_defaultSelection;

    static void DeclareFields(engine::ComponentFields<PrivacyScene>& fields);
    static void DeclareActions(engine::ComponentActions<PrivacyScene>& actions);

    void Start() override;

    void ApplyButton();
    void CancelButton();

private:
    void WriteConsentEvent(bool agreed);
};

} // namespace game
