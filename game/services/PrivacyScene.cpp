/*
 * Gates the way to the next scene on one stored integer. Start either loads that scene or shows
 * the panel, whose two actions then decide: ApplyButton stores the consent, records an event and
 * loads the scene, while CancelButton records an event and quits.
 */
#include "game/services/PrivacyScene.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventLog.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"

namespace game {

void PrivacyScene::DeclareFields(engine::ComponentFields<PrivacyScene>& fields) {
    fields.Field("UIPanel", &PrivacyScene::UIPanel)
        .Field("m_defaultSelection", &PrivacyScene::m_defaultSelection);
}

void PrivacyScene::DeclareActions(engine::ComponentActions<PrivacyScene>& actions) {
    actions.Action("ApplyButton", &PrivacyScene::ApplyButton)
        .Action("CancelButton", &PrivacyScene::CancelButton);
}

void PrivacyScene::Start() {
    // A missing key reads as 0, so a first start asks; so does any stored value other than 1.
    if (GetWorld().App().Prefs().GetInt(kConsentKey, 0) == 1) {
        engine::SceneManager::Of(GetWorld()).LoadScene(kNextScene);
        return;
    }
    if (engine::SceneObject* panel = UIPanel.Get()) {
        panel->SetActive(true);
    }
    if (engine::EventSystem* events = engine::EventSystem::Current(GetWorld())) {
        events->SetSelectedGameObject(m_defaultSelection.Get());
    }
}

void PrivacyScene::ApplyButton() {
    engine::Preferences& preferences = GetWorld().App().Prefs();
    preferences.SetInt(kConsentKey, 1);
    // Flush logs why when it cannot write; the consent then holds for this run.
    preferences.Flush();
    WriteConsentEvent(true);
    engine::SceneManager::Of(GetWorld()).LoadScene(kNextScene);
}

void PrivacyScene::CancelButton() {
    WriteConsentEvent(false);
    GetWorld().App().Quit();
}

void PrivacyScene::WriteConsentEvent(bool agreed) {
    // Without an event log the answer goes unrecorded, and both buttons still carry on with their
    // own work.
    if (engine::EventLog* events = GetWorld().Events()) {
        events->Write(GetWorld().GetTime().GameTime(), "consent", {{"agreed", agreed}});
    }
}

} // namespace game
