/*
 * Gives tests a login, a protection kit and a protection SDK that record what is asked of them and
 * answer as the test has set them up. FakeServices adds the store services to a world, builds the
 * three fakes around one call list and hands them over as providers. Because the list is shared, a
 * test can check the order of calls across all three, not just within one. Login results travel
 * through the services' main-thread queue, while kit and SDK messages are sent by the test itself
 * through the stored handlers.
 */
#pragma once

#include "engine/core/World.h"
#include "game/services/LoginService.h"
#include "game/services/MainThreadQueue.h"
#include "game/services/ProtectionKit.h"
#include "game/services/ProtectionSdk.h"
#include "game/services/StoreServices.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// Store services whose answers a test sets, each call written to one shared list in order. Answers
// arrive through the main-thread queue, a frame later, as a real service's would.
struct ServiceCalls {
    std::vector<std::string> calls;
};

class FakeLogin final : public game::LoginService {
public:
    FakeLogin(std::shared_ptr<ServiceCalls> log, game::MainThreadQueue& queue)
        : m_log(std::move(log)), m_queue(queue) {}

    // Decides both the token and the profile request. When false, both fail with loginError, as a
    // sign-in without a user does.
    bool remembered = false;
    // Reset it to make the store sign-in fail.
    std::optional<game::LoginUser> user = game::LoginUser{"object-7", "Anna"};
    game::ServiceError loginError = game::ServiceError::Service(3, "the sign-in was cancelled");

    void Initialize(const game::LoginConfig&) override { m_log->calls.push_back("login.Initialize"); }
    game::ServiceCallRef<std::string> CurrentAccessToken() override {
        return Later<std::string>("login.CurrentAccessToken", remembered, "token");
    }
    game::ServiceCallRef<std::string> CurrentProfile() override {
        return Later<std::string>("login.CurrentProfile", remembered, "open-id-1");
    }
    game::ServiceCallRef<game::LoginUser> LoginWithStoreAccount() override {
        // The empty user only fills the argument when there is none; the call then fails and never
        // delivers it.
        return Later<game::LoginUser>("login.LoginWithStoreAccount", user.has_value(),
                                      user.value_or(game::LoginUser{}));
    }

private:
    // Writes the call to the list at once but settles the result only when the queue runs. The
    // outcome, the value and loginError are copied at the time of the call, so a test must set
    // them before the request is made; later changes do not affect a pending answer.
    template <class T> game::ServiceCallRef<T> Later(const char* name, bool succeed, T value) {
        m_log->calls.push_back(name);
        auto call = game::NewServiceCall<T>();
        m_queue.Post([call, succeed, value, error = loginError] {
            if (succeed) {
                call->Succeed(value);
            } else {
                call->Fail(error);
            }
        });
        return call;
    }

    std::shared_ptr<ServiceCalls> m_log;
    // Belongs to the store services, so this fake must not be asked anything once they are gone.
    game::MainThreadQueue& m_queue;
};

class FakeKit final : public game::ProtectionKit {
public:
    explicit FakeKit(std::shared_ptr<ServiceCalls> log) : m_log(std::move(log)) {}

    bool ageLimitThrows = false;
    // Empty until Initialize has run. A message sent through it runs the game's handler directly
    // in the test's call, not through the queue.
    MessageHandler onMessage;

    // The error handler is dropped, so this kit reports trouble only by throwing from
    // CurrentAgeLimit.
    void Initialize(const game::ProtectionOptions& options, MessageHandler handler, ErrorHandler) override {
        m_log->calls.push_back("kit.Initialize " + options.gameIdentifier);
        onMessage = std::move(handler);
    }
    void StartUp(bool useStoreLogin, const std::string& user) override {
        m_log->calls.push_back(std::string("kit.StartUp ") + (useStoreLogin ? "store " : "guest ") + user);
    }
    int32_t CurrentAgeLimit() override {
        // Recorded before the throw, so a failed request still appears in the list.
        m_log->calls.push_back("kit.CurrentAgeLimit");
        if (ageLimitThrows) {
            throw std::runtime_error("the kit lost its user");
        }
        return 16;
    }
    void EnterGame() override { m_log->calls.push_back("kit.EnterGame"); }

private:
    std::shared_ptr<ServiceCalls> m_log;
};

class FakeSdk final : public game::ProtectionSdk {
public:
    explicit FakeSdk(std::shared_ptr<ServiceCalls> log) : m_log(std::move(log)) {}

    bool launchActivity = true;
    Listener listener;

    void Initialize(const game::ProtectionSdkParameters& parameters, Listener handler) override {
        m_log->calls.push_back("sdk.Initialize " + parameters.gameId + " " +
                               std::to_string(parameters.orientation));
        listener = std::move(handler);
    }
    void SetDebugMode(bool on) override {
        m_log->calls.push_back(on ? "sdk.SetDebugMode on" : "sdk.SetDebugMode off");
    }
    std::optional<game::ProtectionSdkUser> CurrentUser() override {
        m_log->calls.push_back("sdk.CurrentUser");
        return game::ProtectionSdkUser{};
    }
    void Release() override { m_log->calls.push_back("sdk.Release"); }
    // Leaves no entry in the call list, unlike the other SDK calls, so expected lists do not
    // mention it.
    bool HasLaunchActivity() override { return launchActivity; }
    void ExitLaunchActivity() override { m_log->calls.push_back("sdk.ExitLaunchActivity"); }
    void FinishActivity() override { m_log->calls.push_back("sdk.FinishActivity"); }

private:
    std::shared_ptr<ServiceCalls> m_log;
};

// A registration that meets every rule, with values a test can look for.
inline game::StoreRegistration TestRegistration() {
    game::StoreRegistration registration;
    registration.login = {"abcdefghij01234567", std::string(40, 'T'), "https://login.test.invalid/x",
                          "test-region"};
    registration.protection = {"12345", "9876", "help@test.invalid", 3};
    return registration;
}

// Adds store services with fakes to a world.
// The fakes keep their call list alive as long as the world may still call them.
struct FakeServices {
    std::shared_ptr<ServiceCalls> calls = std::make_shared<ServiceCalls>();
    // A short name for the list that calls owns, so it has to be declared after it.
    ServiceCalls& log = *calls;
    game::StoreServices* services = nullptr;
    std::shared_ptr<FakeLogin> login;
    std::shared_ptr<FakeKit> kit;
    std::shared_ptr<FakeSdk> sdk;

    explicit FakeServices(engine::World& world) {
        // The services come first because the login fake needs their queue. Create the whole set
        // before the frame in which a component first uses the services, or that component finds
        // no providers.
        services = &world.AddSystem<game::StoreServices>(TestRegistration());
        login = std::make_shared<FakeLogin>(calls, services->MainThread());
        kit = std::make_shared<FakeKit>(calls);
        sdk = std::make_shared<FakeSdk>(calls);
        services->SetProviders(login, kit, sdk);
    }
};

} // namespace testing_support
