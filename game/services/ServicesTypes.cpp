/*
 * Makes the services' component types known to the type registry by name, and gives the asset
 * database a check that the sign-in template can be used. The check finds the template, then Holds
 * searches its object tree for the needed component; either failure throws a DataError.
 */
#include "game/services/ServicesTypes.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/TypeRegistry.h"
#include "game/services/DesktopLoginService.h"
#include "game/services/Main.h"
#include "game/services/PrivacyScene.h"
#include "game/services/QuitNotice.h"
#include "game/services/SignInScreen.h"
#include "game/services/StoreLogin.h"
#include "game/services/Xml.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace game {

namespace {
// The object or one below it (its own or its template's) carries a component of this type.
bool Holds(const engine::NodeData& node, std::type_index type) {
    // An object made from a template may have components that only the template lists, so the
    // source is searched first, down through its own sources and children.
    if (node.source != nullptr && Holds(node.source->Root(), type)) {
        return true;
    }
    return std::any_of(node.components.begin(), node.components.end(),
                       [type](const auto& component) { return component.type->IsA(type); }) ||
           std::any_of(node.children.begin(), node.children.end(),
                       [type](const engine::NodeData& child) { return Holds(child, type); });
}

// The first start cannot get past the login without the template of the sign-in screen.
void CheckSignInScreen(const engine::AssetDatabase& assets) {
    const std::string signIn = DesktopLoginService::kSignInTemplate;
    const engine::Template* screen = assets.Find<engine::Template>(signIn);
    if (screen == nullptr) {
        // With no asset folder the path is empty and the error names just "templates"; with a
        // first folder "assets" it names "assets/templates".
        const std::filesystem::path first = assets.Folders().empty() ? "" : assets.Folders().front();
        throw engine::DataError((first / "templates").string(), "",
                                "no template named \"" + signIn +
                                    "\" in any asset folder: the sign-in screen of the first start is built "
                                    "from it");
    }
    // A template that exists but lacks the component fails here, so this error can name the
    // template's own file rather than a folder.
    if (!Holds(screen->Root(), typeid(SignInScreen))) {
        throw engine::DataError(screen->File(), "", "has no SignInScreen component");
    }
}
} // namespace

void RegisterServicesTypes(engine::TypeRegistry& types) {
    types.Register<PrivacyScene>("PrivacyScene");
    types.Register<Main>("Main");
    types.Register<Xml>("Xml");
    types.Register<StoreLogin>("StoreLogin");
    types.Register<SignInScreen>("SignInScreen");
    types.Register<QuitNotice>("QuitNotice");
}

void RegisterServicesTables(engine::AssetDatabase& assets) {
    assets.AddCheck(CheckSignInScreen);
}

} // namespace game
