#pragma once

#include "game/services/ServiceCall.h"

#include <string>

namespace game {

// The game's registration with the store's login service.
struct LoginConfig {
    std::string clientId;
    std::string clientToken;
    std::string serverUrl;
    std::string region;
};

// The signed-in account as a fresh login reports it.
struct LoginUser {
    std::string objectId;
    // The account in words, for the login result text.
    std::string text;
};

// The store's account login, as the game uses it. Asynchronous calls answer on the main thread.
class LoginService {
public:
    virtual ~LoginService() = default;

    virtual void Initialize(const LoginConfig& config) = 0;
    // Succeeds with the access token when a login is remembered; fails otherwise.
    virtual ServiceCallRef<std::string> CurrentAccessToken() = 0;
    // The remembered account's open id.
    virtual ServiceCallRef<std::string> CurrentProfile() = 0;
    // Shows the store's sign-in and waits for the player; fails with the service's error when the
    // sign-in fails or is cancelled.
    virtual ServiceCallRef<LoginUser> LoginWithStoreAccount() = 0;
};

} // namespace game
