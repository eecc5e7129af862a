/*
 * Drives one ProtectionSdk from start to release. Start looks up StoreServices and calls InitSDK,
 * which hands the service a listener; the codes it reports come back through onProtectionResult. A
 * non-null protectionSdkClass marks the service as started, and InitSDK, Update, OnDestroy and
 * onProtectionResult test it before they use the service.
 */
#include "game/services/Main.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/services/StoreServices.h"

namespace game {

namespace {
constexpr int32_t kPortraitOrientation = 0;
} // namespace

void Main::DeclareActions(engine::ComponentActions<Main>& actions) {
    actions.Action("NextScene", &Main::NextScene).Action("InitSDK", &Main::InitSDK);
}

void Main::Start() {
    storeContext = GetWorld().GetSystem<StoreServices>();
    InitSDK();
}

void Main::InitSDK() {
    // InitSDK is also an action, so it can run again after Start; the second test keeps a running
    // service from being initialized twice.
    if (storeContext == nullptr || protectionSdkClass != nullptr) {
        return;
    }
    ProtectionSdkParameters parameters = storeContext->Registration().protection;
    parameters.orientation = kPortraitOrientation;
    // Set before Initialize, so a listener called from inside that call already passes the null
    // test in onProtectionResult.
    protectionSdkClass = &storeContext->Sdk();
    // The service may hold the listener longer than this component lives, so it captures a Ref and
    // does nothing once that yields null.
    const engine::Ref<Main> self = this;
    protectionSdkClass->Initialize(parameters, [self](int32_t code, const std::string& msg) {
        if (Main* main = self.Get()) {
            main->onProtectionResult(code, msg);
        }
    });
    protectionSdkClass->SetDebugMode(true);
}

void Main::Update() {
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    if (input == nullptr || !input->GetKeyDown(SDL_SCANCODE_ESCAPE)) {
        return;
    }
    if (protectionSdkClass != nullptr) {
        protectionSdkClass->FinishActivity();
        protectionSdkClass->ExitLaunchActivity();
    }
    GetWorld().App().Quit();
}

void Main::OnDestroy() {
    if (protectionSdkClass != nullptr) {
        protectionSdkClass->Release();
        protectionSdkClass = nullptr;
    }
    engine::Log::Info("destroy: the game object was destroyed");
}

void Main::NextScene() {
    engine::SceneManager::Of(GetWorld()).LoadSceneAsync(kNextScene);
}

void Main::onProtectionResult(int32_t code, const std::string& msg) {
    engine::Log::Info("code = {},msg = {}", code, msg);
    if (protectionSdkClass == nullptr) {
        return;
    }
    if (code == ProtectionSdk::kExit) {
        // Asked before the two calls below, which end the activities and could change the answer
        // that decides on quitting.
        const bool launchActivity = protectionSdkClass->HasLaunchActivity();
        protectionSdkClass->FinishActivity();
        protectionSdkClass->ExitLaunchActivity();
        if (!launchActivity) {
            engine::Log::Info("launchobject is absent");
            return;
        }
        engine::Log::Info("launchobject is present");
        GetWorld().App().Quit();
    } else if (code == ProtectionSdk::kUserReady) {
        // The store's user record; the game has no use for it yet.
        [[maybe_unused]] const auto user = protectionSdkClass->CurrentUser();
    }
}

} // namespace game
