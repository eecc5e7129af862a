/*
 * Answers login requests from a remembered profile file or from a sign-in screen. Requests pass
 * through AnswerLater, which refuses them before Initialize and otherwise posts the work to the
 * main thread queue. The token and the id are read from the file again at every request. A sign-in
 * stays open until the screen's callbacks settle its call. Queued work and callbacks hold a plain
 * pointer to the service, so it must outlive them.
 */
#include "game/services/DesktopLoginService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/StoredRecord.h"
#include "game/services/MainThreadQueue.h"
#include "game/services/SignInScreen.h"

#include <fmt/format.h>
#include <random>

namespace game {

namespace {
// 32 hexadecimal digits from the system's random device, for ids and tokens made up at sign-in.
std::string RandomHex() {
    // Four draws of eight digits each, padded with zeros so that the length never varies: 255
    // becomes 000000ff.
    std::random_device device;
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += fmt::format("{:08x}", device());
    }
    return text;
}

// The returned text is the complaint; an empty one accepts the value.
std::string NotEmpty(const std::string& text) {
    return text.empty() ? "must not be empty" : "";
}
} // namespace

// The name has no emptiness check, so a stored profile with an empty name is still accepted.
void DesktopLoginService::Profile::Declare(engine::RecordFields<Profile>& fields) {
    fields.Required("openId", &Profile::openId, "a non-empty string", NotEmpty)
        .Required("name", &Profile::name, "a string")
        .Required("accessToken", &Profile::accessToken, "a non-empty string", NotEmpty)
        .IgnoreUnknownKeys();
}

DesktopLoginService::DesktopLoginService(engine::World& world, std::filesystem::path folder,
                                         MainThreadQueue& mainThread)
    : m_world(world), m_file(std::move(folder) / kProfileFile, {"The remembered sign-in"}),
      m_mainThread(mainThread) {}

void DesktopLoginService::Initialize(const LoginConfig&) {
    // No store to reach: the registration is only needed where there is one.
    m_initialized = true;
}

// Before Initialize the call is failed right here, not through the queue, so the caller can get it
// back already failed.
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

// Hands out the open id alone, not the name or the token.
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
        // A world without assets, a missing template and a template without a SignInScreen in it
        // all end in the same kNoSignInScreen failure.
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
        // Both id and token are drawn anew, so signing in twice under one name gives two different
        // ids. The profile is written before the call succeeds, so a caller that then asks for the
        // token finds it in the file. A failed write is logged and the sign-in still succeeds.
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

std::optional<DesktopLoginService::Profile> DesktopLoginService::ReadProfile() {
    Profile profile;
    // The reader fills the profile in place and may leave it half filled, so it is handed on only
    // when the state is Valid.
    const auto state = m_file.Read([&](std::string_view text) {
        return engine::ReadStoredRecord(text, m_file.Path().string(), profile);
    });
    if (state != engine::GuardedFile::State::Valid) {
        return std::nullopt;
    }
    return profile;
}

void DesktopLoginService::Remember(const Profile& profile) const {
    if (const engine::Outcome written = m_file.Write(engine::StoredRecordText(profile, 2)); !written) {
        engine::Log::Error("The sign-in cannot be remembered in {} ({}); it holds for this run only",
                           m_file.Path().string(), written.error());
    }
}

} // namespace game
