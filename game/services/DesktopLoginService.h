#pragma once

#include "engine/core/GuardedFile.h"
#include "game/services/LoginService.h"

#include <filesystem>
#include <optional>

namespace engine {
class World;
template <class R> class RecordFields;
} // namespace engine

namespace game {

class MainThreadQueue;

// The login on the desktop, where no store exists: the signed-in profile (open id, player name and
// access token, made up locally at sign-in) is remembered in a file of the persistent-data folder, and
// the sign-in is the game's own screen (the template "SignInScreen"), shown over the current scene.
// Nothing leaves the machine. A profile file that does not hold a valid profile is kept aside, one
// that cannot be read at all is left as it is (a GuardedFile), and either is named in the log before
// the player signs in again; a sign-in that cannot be remembered holds for the run. Answers arrive on
// the main thread, at the earliest in the next frame, as a store's would.
class DesktopLoginService final : public LoginService {
public:
    static constexpr const char* kProfileFile = "profile.json";
    static constexpr const char* kSignInTemplate = "SignInScreen";
    // The service's error codes.
    static constexpr int32_t kNotInitialized = 1;
    static constexpr int32_t kNotSignedIn = 2;
    static constexpr int32_t kCancelled = 3;
    static constexpr int32_t kNoSignInScreen = 4;

    DesktopLoginService(engine::World& world, std::filesystem::path folder, MainThreadQueue& mainThread);

    void Initialize(const LoginConfig& config) override;
    ServiceCallRef<std::string> CurrentAccessToken() override;
    ServiceCallRef<std::string> CurrentProfile() override;
    ServiceCallRef<LoginUser> LoginWithStoreAccount() override;

private:
    struct Profile {
        std::string openId;
        std::string name;
        std::string accessToken;

        static void Declare(engine::RecordFields<Profile>& fields);
    };

    std::optional<Profile> ReadProfile();
    void Remember(const Profile& profile) const;
    template <class T, class Answer> ServiceCallRef<T> AnswerLater(Answer answer);

    engine::World& m_world;
    engine::GuardedFile m_file;
    MainThreadQueue& m_mainThread;
    bool m_initialized = false;
};

} // namespace game
