/*
 * Owns the login and protection providers and sets up the desktop ones. AddDesktop finds and loads
 * the registration, adds the system to the world, then builds providers that report back through
 * the system's main-thread queue.
 */
#include "game/services/StoreServices.h"

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/platform/Application.h"
#include "game/services/DesktopLoginService.h"
#include "game/services/DesktopProtection.h"

namespace game {

StoreServices::~StoreServices() {
    // The providers' threads post into the queue: they stop before it goes.
    m_login.reset();
    // The kit and the SDK can be the same object, as on the desktop, so it goes only when both
    // pointers have let go.
    m_kit.reset();
    m_sdk.reset();
}

StoreServices& StoreServices::AddDesktop(engine::World& world, engine::Application& application,
                                         const engine::AssetDatabase& assets) {
    const auto file = assets.FindFile(StoreRegistration::kFile);
    if (!file) {
        throw engine::DataError(StoreRegistration::kFile, "", "is missing from the asset folders");
    }
    // The registration is loaded before the system is added, so a bad file throws and leaves the
    // world without one.
    StoreServices& services = world.AddSystem<StoreServices>(StoreRegistration::Load(*file));
    auto protection = std::make_shared<DesktopProtection>(
        application.Prefs(), application.PersistentDataPath(), services.MainThread());
    services.SetProviders(
        std::make_shared<DesktopLoginService>(world, application.PersistentDataPath(), services.MainThread()),
        protection, protection);
    return services;
}

void StoreServices::SetProviders(std::shared_ptr<LoginService> login, std::shared_ptr<ProtectionKit> kit,
                                 std::shared_ptr<ProtectionSdk> sdk) {
    m_login = std::move(login);
    m_kit = std::move(kit);
    m_sdk = std::move(sdk);
}

} // namespace game
