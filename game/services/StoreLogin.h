#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Declarations.h"
#include "engine/data/Template.h"
#include "engine/ui/Text.h"
#include "game/core/CodeNames.h"
#include "game/services/ProtectionKit.h"
#include "game/services/ServiceCall.h"

#include <string>

namespace game {

class StoreServices;

// The account login before the title, on the persistent game-manager object: it starts the store's
// login service and minor-protection kit, reuses a remembered login or asks for a fresh one, starts
// the kit for that account and loads the title through the loading screen. A failed login (the
// sign-in cancelled, or any error on the way) logs its reason and quits. The kit may end the game at
// any time (its play-time code): the game says why on screen (m_playTimeNotice), then quits.
// Without store services, or when the game was started straight into a scene, the login is skipped;
// in the second case the kit is still started, so that a daily play-time limit holds.
class StoreLogin : public engine::Component {
public:
    static inline const std::string kTitleScene = DeclareCodeName(NameTable::Scene, "Title");

    bool isTest = false;
    std::string label;
    std::string age;
    engine::Ref<engine::Text> test;
    // Empty: the client id of the game's registration.
    std::string gameIdentifier;
    bool useTimeLimit = true;
    bool usePaymentLimit = false;
    bool showSwitchAccount = false;
    bool useStoreLogin = false;
    std::string userIdentifier = "玩家的唯一标识";
    // Shown when the kit ends the game for the day.
    const engine::Template* m_playTimeNotice = nullptr;

    static void DeclareFields(engine::ComponentFields<StoreLogin>& fields);
    static void DeclareActions(engine::ComponentActions<StoreLogin>& actions);

    void OnCreate() override;

    // Runs the login sequence once; a call while it runs or after it succeeded is ignored.
    void OnLoginClicked();
    // Starts the kit for the logged-in account and loads the title. Throws when the title cannot be
    // loaded.
    void StartProtection();

private:
    engine::Routine Init();
    engine::Routine InitLoginSdk();
    engine::Routine InitProtection();
    engine::Routine LoginSequence();
    void InitializeKit();
    // Starts the kit's checks once, for the account known by now.
    void StartKit();
    void OnKitMessage(const ProtectionMessage& message);
    void Fail(const ServiceError& error);
    void WriteLoginEvent(const char* kind);

    StoreServices* m_services = nullptr;
    bool m_loginRunning = false;
    bool m_loggedIn = false;
    bool m_kitStarted = false;
    bool m_noticeShown = false;
};

} // namespace game
