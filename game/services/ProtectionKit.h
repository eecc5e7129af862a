#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace game {

// What the game asks the minor-protection kit to enforce.
struct ProtectionOptions {
    std::string gameIdentifier;
    bool useTimeLimit = true;
    bool usePaymentLimit = false;
    bool showSwitchAccount = false;
};

// A message of the kit: its code says what the game may do.
struct ProtectionMessage {
    // Play may go on.
    static constexpr int32_t kPlayAllowed = 500;
    // The player's play time is used up: the game must end.
    static constexpr int32_t kPlayTimeUsedUp = 9002;

    int32_t code = 0;
    std::string text;
    // With kPlayTimeUsedUp: the time played today is unknown (its record cannot be read), so the day
    // counts as used up.
    bool timeUnknown = false;
};

// The store's minor-protection kit. Its handlers are called on the main thread.
class ProtectionKit {
public:
    using MessageHandler = std::function<void(const ProtectionMessage&)>;
    using ErrorHandler = std::function<void(const std::string&)>;

    virtual ~ProtectionKit() = default;

    virtual void Initialize(const ProtectionOptions& options, MessageHandler onMessage,
                            ErrorHandler onError) = 0;
    // How long, in game time, the kit takes after Initialize before the login may go on: the store's
    // kit sets itself up in the background for about a second.
    virtual float SecondsToSettle() const { return 1.0f; }
    // Starts the checks for the signed-in user.
    virtual void StartUp(bool useStoreLogin, const std::string& userIdentifier) = 0;
    // The age limit that applies to the current user.
    virtual int32_t CurrentAgeLimit() = 0;
    // Play begins (again).
    virtual void EnterGame() = 0;
};

} // namespace game
