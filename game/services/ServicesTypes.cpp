#include "game/services/ServicesTypes.h"

#include "engine/ui/ComponentActions.h"
#include "game/services/Main.h"
#include "game/services/PrivacyScene.h"
#include "game/services/QuitNotice.h"
#include "game/services/SignInScreen.h"
#include "game/services/StoreLogin.h"
#include "game/services/Xml.h"

namespace game {

void RegisterServicesTypes(engine::TypeRegistry& types) {
    engine::RegisterComponent<PrivacyScene>(types, "PrivacyScene");
    engine::RegisterComponent<Main>(types, "Main");
    engine::RegisterComponent<Xml>(types, "Xml");
    engine::RegisterComponent<StoreLogin>(types, "StoreLogin");
    engine::RegisterComponent<SignInScreen>(types, "SignInScreen");
    engine::RegisterComponent<QuitNotice>(types, "QuitNotice");
}

} // namespace game
