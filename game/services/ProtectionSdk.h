#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace game {

// The game's registration with the second store's minor-protection service.
struct ProtectionSdkParameters {
    std::string gameId;
    std::string defaultPassword;
    std::string contact;
    int32_t orientation = 0;
};

// The user the second store's service reports.
struct ProtectionSdkUser {
    std::string userId;
    std::string nickname;
    int32_t type = 0;
    std::string accessToken;
};

// The second store's minor-protection service, as the game uses it: started once with the
// registration and a listener, released when the game is done with it. On a phone it comes with the
// store's activities; the calls that end them do nothing where there are none. The listener is
// called on the main thread.
class ProtectionSdk {
public:
    // Codes of the listener the game reacts to.
    static constexpr int32_t kUserReady = 100;
    static constexpr int32_t kExit = 2005;

    using Listener = std::function<void(int32_t code, const std::string& message)>;

    virtual ~ProtectionSdk() = default;

    virtual void Initialize(const ProtectionSdkParameters& parameters, Listener listener) = 0;
    virtual void SetDebugMode(bool on) = 0;
    virtual std::optional<ProtectionSdkUser> CurrentUser() = 0;
    virtual void Release() = 0;
    // Whether the store's launch activity is there to be ended.
    virtual bool HasLaunchActivity() = 0;
    virtual void ExitLaunchActivity() = 0;
    virtual void FinishActivity() = 0;
};

} // namespace game
