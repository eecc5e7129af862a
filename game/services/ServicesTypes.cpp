/*
 * Enters the components of the store services in the type registry, each under its class name.
 * SignInScreen looks up its own entry to wire its on-screen keys, so registration has to come
 * first.
 */
#include "game/services/ServicesTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/services/Main.h"
#include "game/services/PrivacyScene.h"
#include "game/services/QuitNotice.h"
#include "game/services/SignInScreen.h"
#include "game/services/StoreLogin.h"
#include "game/services/Xml.h"

namespace game {

void RegisterServicesTypes(engine::TypeRegistry& types) {
    types.Register<PrivacyScene>("PrivacyScene");
    types.Register<Main>("Main");
    types.Register<Xml>("Xml");
    types.Register<StoreLogin>("StoreLogin");
    types.Register<SignInScreen>("SignInScreen");
    types.Register<QuitNotice>("QuitNotice");
}

} // namespace game
