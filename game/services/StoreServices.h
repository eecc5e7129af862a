#pragma once

#include "engine/core/WorldSystem.h"
#include "game/services/LoginService.h"
#include "game/services/MainThreadQueue.h"
#include "game/services/ProtectionKit.h"
#include "game/services/ProtectionSdk.h"
#include "game/services/StoreRegistration.h"

#include <memory>

namespace engine {
class Application;
class AssetDatabase;
} // namespace engine

namespace game {

// Where the game's components find the store services: the login, the minor-protection kit, the
// second store's minor-protection service, the registration they are started with, and the queue that
// brings the services' answers to the main thread (run at the start of every frame, before the
// components' steps).
class StoreServices final : public engine::WorldSystem {
public:
    // The providers are added by AddTo; work they post must not outlive them, so they go first.
    explicit StoreServices(StoreRegistration registration) : m_registration(std::move(registration)) {}
    ~StoreServices() override;

    // Adds the desktop providers, with the registration read from the asset folders (a DataError
    // when it is missing or malformed).
    static StoreServices& AddDesktop(engine::World& world, engine::Application& application,
                                     const engine::AssetDatabase& assets);

    void BeginFrame(engine::World&) override { m_mainThread.RunPending(); }

    void SetProviders(std::shared_ptr<LoginService> login, std::shared_ptr<ProtectionKit> kit,
                      std::shared_ptr<ProtectionSdk> sdk);

    LoginService& Login() { return *m_login; }
    ProtectionKit& Kit() { return *m_kit; }
    ProtectionSdk& Sdk() { return *m_sdk; }
    MainThreadQueue& MainThread() { return m_mainThread; }
    const StoreRegistration& Registration() const { return m_registration; }

    // Set when the game was started straight into a scene: the login is skipped.
    bool m_skipLogin = false;

private:
    StoreRegistration m_registration;
    MainThreadQueue m_mainThread;
    std::shared_ptr<LoginService> m_login;
    std::shared_ptr<ProtectionKit> m_kit;
    std::shared_ptr<ProtectionSdk> m_sdk;
};

} // namespace game
