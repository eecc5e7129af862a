#include "game/services/DesktopLoginService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "engine/platform/TextFile.h"
#include "game/services/MainThreadQueue.h"
#include "game/services/SignInScreen.h"

#include <fmt/format.h>
#include <random>

namespace game {

namespace {
// 32 hexadecimal digits from the system's random device, for ids and tokens made up at sign-in.
std::string RandomHex() {
    std::random_device device;
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += fmt::format("{:08x}", device());
    }
    return text;
}
} // namespace

DesktopLoginService::DesktopLoginService(engine::World& world, std::filesystem::path folder,
                                         MainThreadQueue& mainThread)
    : m_world(world), m_file(std::move(folder) / kProfileFile), m_mainThread(mainThread) {}

void DesktopLoginService::Initialize(const LoginConfig&) {
    // No store to reach: the registration is only needed where there is one.
    m_initialized = true;
}

template <class T, class Answer> ServiceCallRef<T> DesktopLoginService::AnswerLater(Answer answer) {
    auto call = NewServiceCall<T>();
    if (!m_initialized) {
        call->Fail(ServiceError::Service(kNotInitialized, "the login service is not initialised"));
        return call;
    }
    m_mainThread.Post([call, answer] { answer(call); });
    return call;
}

ServiceCallRef<std::string> DesktopLoginService::CurrentAccessToken() {
    return AnswerLater<std::string>([this](const ServiceCallRef<std::string>& call) {
        if (const auto profile = ReadProfile()) {
            call->Succeed(profile->accessToken);
        } else {
            call->Fail(ServiceError::Service(kNotSignedIn, "no remembered sign-in"));
        }
    });
}

ServiceCallRef<std::string> DesktopLoginService::CurrentProfile() {
    return AnswerLater<std::string>([this](const ServiceCallRef<std::string>& call) {
        if (const auto profile = ReadProfile()) {
            call->Succeed(profile->openId);
        } else {
            call->Fail(ServiceError::Service(kNotSignedIn, "no remembered sign-in"));
        }
    });
}

ServiceCallRef<LoginUser> DesktopLoginService::LoginWithStoreAccount() {
    return AnswerLater<LoginUser>([this](const ServiceCallRef<LoginUser>& call) {
        const engine::Template* screenTemplate =
            m_world.HasAssets() ? m_world.Assets().Find<engine::Template>(kSignInTemplate) : nullptr;
        SignInScreen* screen = nullptr;
        if (screenTemplate != nullptr) {
            screen = m_world.Instantiate(*screenTemplate).GetComponentInChildren<SignInScreen>();
        }
        if (screen == nullptr) {
            call->Fail(
                ServiceError::Service(kNoSignInScreen, "the sign-in screen is missing from the game's data"));
            return;
        }
        screen->onConfirmed = [this, call](const std::string& name) {
            const Profile profile{RandomHex(), name, RandomHex()};
            Remember(profile);
            call->Succeed(LoginUser{profile.openId, fmt::format("{} ({})", name, profile.openId)});
        };
        screen->onCancelled = [call] {
            call->Fail(ServiceError::Service(kCancelled, "the sign-in was cancelled"));
        };
    });
}

std::optional<DesktopLoginService::Profile> DesktopLoginService::ReadProfile() const {
    const auto text = engine::ReadTextFile(m_file);
    if (!text) {
        return std::nullopt;
    }
    try {
        const engine::Json json = engine::ParseJson(*text, m_file.string());
        Profile profile{json.at("openId").get<std::string>(), json.at("name").get<std::string>(),
                        json.at("accessToken").get<std::string>()};
        if (profile.openId.empty() || profile.accessToken.empty()) {
            throw std::runtime_error("empty open id or token");
        }
        return profile;
    } catch (const std::exception& error) {
        const auto kept = engine::SetAsideCorruptFile(m_file);
        engine::Log::Error("The remembered sign-in {} cannot be read ({}); {}, sign in again",
                           m_file.string(), error.what(),
                           kept ? "kept as " + kept->string() : std::string("it could not be moved"));
        return std::nullopt;
    }
}

void DesktopLoginService::Remember(const Profile& profile) const {
    const engine::Json json = {
        {"openId", profile.openId}, {"name", profile.name}, {"accessToken", profile.accessToken}};
    if (const auto error = engine::WriteFileAtomically(
            m_file, json.dump(2, ' ', false, engine::Json::error_handler_t::replace) + "\n")) {
        engine::Log::Error("The sign-in cannot be remembered in {} ({}); it holds for this run only",
                           m_file.string(), *error);
    }
}

} // namespace game
