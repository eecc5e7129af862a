/*
 * Brings the player from game start to the title: sets up the login service, then the protection
 * kit, signs in and loads the title scene. OnCreate chooses between test mode, a skipped login and
 * the full path, whose steps run as routines over several frames. LoginSequence tries the
 * remembered account before a fresh login, and both ways end in StartProtection or Fail. The
 * account fields must be filled before StartKit, because the kit is started only once. Messages
 * from the kit arrive separately, in OnKitMessage.
 */
#include "game/services/StoreLogin.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventLog.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/services/QuitNotice.h"
#include "game/services/StoreServices.h"
#include "game/ui/LoadingScreen.h"

#include <fmt/format.h>
#include <stdexcept>

namespace game {

namespace {
// The test line's text, a line break, then the signed-in note with the login's label.
const engine::TextKey kSignedIn = engine::CodeTextKey("login.signed_in");
// The play-time notice's reason when today's time could not be read.
const engine::TextKey kPlayTimeUnknown = engine::CodeTextKey("playtime.unreadable");

// The condition holds its own copy of the call reference, so it does not depend on the caller's
// variable while the routine waits.
template <class T> engine::WaitUntil Answer(const ServiceCallRef<T>& call) {
    return engine::WaitUntil{[call] { return call->Done(); }};
}

// The code is added only for errors of kind Service: message "Denied" with code 7 reads "Denied
// (code 7)", while other kinds give the message alone.
std::string Describe(const ServiceError& error) {
    return error.kind == ServiceError::Kind::Service ? fmt::format("{} (code {})", error.message, error.code)
                                                     : error.message;
}
} // namespace

void StoreLogin::DeclareFields(engine::ComponentFields<StoreLogin>& fields) {
    fields.Field("isTest", &StoreLogin::isTest)
        .Field("test", &StoreLogin::test)
        .Field("gameIdentifier", &StoreLogin::gameIdentifier)
        .Field("useTimeLimit", &StoreLogin::useTimeLimit)
        .Field("usePaymentLimit", &StoreLogin::usePaymentLimit)
        .Field("showSwitchAccount", &StoreLogin::showSwitchAccount)
        .Field("userIdentifier", &StoreLogin::userIdentifier)
        .Field("m_playTimeNotice", &StoreLogin::m_playTimeNotice);
}

void StoreLogin::DeclareActions(engine::ComponentActions<StoreLogin>& actions) {
    actions.Action("OnLoginClicked", &StoreLogin::OnLoginClicked);
}

void StoreLogin::OnCreate() {
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    if (manager != nullptr && &manager->GetObject() != &GetObject()) {
        return; // on a second manager's object, which removes itself
    }
    // Comes before the services are looked up, so test mode needs none. m_services stays null,
    // which makes OnLoginClicked do nothing.
    if (isTest) {
        engine::SceneManager::Of(GetWorld()).LoadScene(kTitleScene);
        return;
    }
    m_services = GetWorld().GetSystem<StoreServices>();
    if (m_services == nullptr) {
        engine::Log::Info("Store login skipped: no store services");
        return;
    }
    if (m_services->m_skipLogin) {
        // A daily play-time limit holds however the game was started.
        engine::Log::Info("Store login skipped; the play-time check runs all the same");
        // No account is known on this path, so StartKit passes useStoreLogin as it stands and the
        // userIdentifier from the component's data. Nothing here loads the title; EnterGame
        // follows if the kit reports that play is allowed.
        InitializeKit();
        StartKit();
        return;
    }
    StartRoutine(Init());
}

// The two parts run strictly one after the other: InitProtection ends by starting the login, which
// needs the login service initialised by InitLoginSdk.
engine::Routine StoreLogin::Init() {
    co_await engine::WaitForRoutine{StartRoutine(InitLoginSdk())};
    co_await engine::WaitForRoutine{StartRoutine(InitProtection())};
}

engine::Routine StoreLogin::InitLoginSdk() {
    const LoginConfig config = m_services->Registration().login;
    co_await engine::NextFrame{};
    m_services->Login().Initialize(config);
}

engine::Routine StoreLogin::InitProtection() {
    InitializeKit();
    // The kit says how long it needs after Initialize; zero or less means no wait.
    if (const float settle = m_services->Kit().SecondsToSettle(); settle > 0.0f) {
        co_await engine::WaitForSeconds{settle};
    }
    // The title loads through the loading screen, which takes no load while it still opens this scene.
    co_await engine::WaitUntil{[this] {
        const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
        // With no manager or loading screen the wait ends at once, and StartProtection later
        // throws, which ends the sequence in Fail.
        const LoadingScreen* loading = manager != nullptr ? manager->m_loadingScreen.Get() : nullptr;
        return loading == nullptr || !loading->m_isLoading;
    }};
    OnLoginClicked();
}

void StoreLogin::InitializeKit() {
    ProtectionOptions options{gameIdentifier.empty() ? m_services->Registration().login.clientId
                                                     : gameIdentifier,
                              useTimeLimit, usePaymentLimit, showSwitchAccount};
    // The kit belongs to the services and keeps this callback, so the callback holds a Ref and not
    // a bare this. Once the component is gone, Get() gives null and the message is dropped.
    const engine::Ref<StoreLogin> self = this;
    m_services->Kit().Initialize(
        options,
        [self](const ProtectionMessage& message) {
            if (StoreLogin* login = self.Get()) {
                login->OnKitMessage(message);
            }
        },
        [](const std::string&) {});
}

void StoreLogin::StartKit() {
    if (!m_kitStarted) {
        m_services->Kit().StartUp(useStoreLogin, userIdentifier);
        // Set after StartUp returns, so a start that throws does not count as done.
        m_kitStarted = true;
    }
}

void StoreLogin::OnLoginClicked() {
    if (m_services == nullptr || m_loginRunning || m_loggedIn) {
        return;
    }
    // Set before the routine starts, so a second click finds a login under way. StartProtection
    // clears it on success and Fail on failure.
    m_loginRunning = true;
    StartRoutine(LoginSequence());
}

engine::Routine StoreLogin::LoginSequence() {
    LoginService& login = m_services->Login();
    try {
        // Keeps the reason why no remembered login could be used, from either the token or the
        // profile, for the log below. Neither error ends the sequence; both lead on to a fresh
        // login.
        ServiceError notRemembered;
        const auto token = login.CurrentAccessToken();
        co_await Answer(token);
        if (token->Succeeded()) {
            engine::Log::Info("Signed in");
            const auto profile = login.CurrentProfile();
            co_await Answer(profile);
            if (profile->Succeeded()) {
                // Both account fields must be set before StartProtection, since StartKit hands
                // them to StartUp and later changes no longer reach the kit.
                useStoreLogin = true;
                userIdentifier = profile->Value();
                // A failure from here on is not a missing login: it fails the sequence, and the player
                // is not asked to sign in a second time.
                StartProtection();
                WriteLoginEvent("remembered");
                co_return;
            }
            notRemembered = profile->Error();
        } else {
            notRemembered = token->Error();
        }
        engine::Log::Info("No remembered login: {}", Describe(notRemembered));
        engine::Log::Info("Not signed in");
        const auto user = login.LoginWithStoreAccount();
        co_await Answer(user);
        if (!user->Succeeded()) {
            // A failed or cancelled fresh login is final: Fail logs it and quits, and no further
            // attempt follows here.
            Fail(user->Error());
            co_return;
        }
        userIdentifier = user->Value().objectId;
        label = fmt::format("login Success:{}", user->Value().text);
        useStoreLogin = true;
        if (engine::Text* line = test.Get()) {
            line->SetText(kSignedIn, {line->m_text, label});
        }
        StartProtection();
        WriteLoginEvent("fresh");
    } catch (const std::exception& error) {
        // Turns any exception from the steps above, such as the missing loading screen in
        // StartProtection, into the same ending as a failed login.
        Fail(ServiceError::Other(error.what()));
    } catch (...) {
        Fail(ServiceError::Other("an unknown error"));
    }
}

void StoreLogin::StartProtection() {
    if (m_services == nullptr) {
        return;
    }
    StartKit();
    ProtectionKit& kit = m_services->Kit();
    // Read after StartKit, when the kit has been told which account is playing.
    age = std::to_string(kit.CurrentAgeLimit());
    kit.EnterGame();
    GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    LoadingScreen* loading = manager != nullptr ? manager->m_loadingScreen.Get() : nullptr;
    if (loading == nullptr) {
        throw std::runtime_error("no loading screen to load the title with");
    }
    loading->LoadScene(kTitleScene);
    // The flags change only once the title load has been requested. If a step above throws,
    // m_loggedIn stays false and Fail clears m_loginRunning.
    m_loggedIn = true;
    m_loginRunning = false;
}

void StoreLogin::Fail(const ServiceError& error) {
    // With code 7 and message "Denied" the label is "Login Error:7 message:Denied"; without a
    // service code it is "Login Error:Denied".
    label = error.kind == ServiceError::Kind::Service
                ? fmt::format("Login Error:{0} message:{1}", error.code, error.message)
                : fmt::format("Login Error:{0}", error.message);
    engine::Log::Error("{}; the game ends", label);
    m_loginRunning = false;
    WriteLoginEvent("failed");
    if (GetWorld().HasApplication()) {
        GetWorld().App().Quit();
    }
}

void StoreLogin::OnKitMessage(const ProtectionMessage& message) {
    if (message.code == ProtectionMessage::kPlayTimeUsedUp) {
        // The kit may send this code again; the flag keeps it to one notice or one quit.
        if (m_noticeShown) {
            return;
        }
        m_noticeShown = true;
        engine::Log::Info("The play time for today {}; the game ends",
                          message.timeUnknown ? "cannot be read and counts as used up" : "is used up");
        if (m_playTimeNotice != nullptr) {
            // It outlives a scene change under way and quits the game itself.
            engine::SceneObject& notice = GetWorld().Instantiate(*m_playTimeNotice);
            GetWorld().MarkPersistent(notice);
            // The notice's own text already covers used-up time, so the reason is replaced only
            // when the time could not be read. A template without a QuitNotice or a reason text is
            // still shown, unchanged.
            const QuitNotice* quit = notice.GetComponent<QuitNotice>();
            engine::Text* reason = quit != nullptr ? quit->m_reason.Get() : nullptr;
            if (message.timeUnknown && reason != nullptr) {
                reason->SetText(kPlayTimeUnknown);
            }
        } else if (GetWorld().HasApplication()) {
            GetWorld().App().Quit();
        }
    } else if (message.code == ProtectionMessage::kPlayAllowed) {
        // Codes other than the two handled here are ignored.
        if (m_services != nullptr) {
            m_services->Kit().EnterGame();
        }
        engine::Log::Info("Signed in: asking whether the player may play now");
    }
}

// The kind is "remembered", "fresh" or "failed", one for each way a login sequence ends. Without
// an event log nothing is written.
void StoreLogin::WriteLoginEvent(const char* kind) {
    if (engine::EventLog* events = GetWorld().Events()) {
        events->Write(GetWorld().GetTime().GameTime(), "login", {{"kind", kind}});
    }
}

} // namespace game
