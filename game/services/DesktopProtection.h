#pragma once

#include "game/services/ProtectionKit.h"
#include "game/services/ProtectionSdk.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {
class Preferences;
}

namespace game {

class MainThreadQueue;

// Minor protection on the desktop, for both stores' services: a daily play-time limit in minutes,
// set in the stored preferences under "dailyPlayMinutes" (0 or absent: no limit), and the age limit
// under "ageLimit". The time played today is kept in a small file of the persistent-data folder. Once
// the kit is started it reports 500 when play may go on, and 9002 at once when today's time is used
// up, or later, from its own watch thread, the moment it runs out; reports reach the game through the
// main-thread queue. The second store's service reports its user as ready; it has no activities here.
class DesktopProtection final : public ProtectionKit, public ProtectionSdk {
public:
    static constexpr const char* kLedgerFile = "playtime.json";
    static constexpr const char* kDailyLimitKey = "dailyPlayMinutes";
    static constexpr const char* kAgeLimitKey = "ageLimit";
    static constexpr int32_t kDefaultAgeLimit = 18;

    DesktopProtection(engine::Preferences& preferences, std::filesystem::path folder,
                      MainThreadQueue& mainThread);
    ~DesktopProtection() override;
    DesktopProtection(const DesktopProtection&) = delete;
    DesktopProtection& operator=(const DesktopProtection&) = delete;

    // The local date the ledger counts for, as "YYYY-MM-DD".
    static std::string Today();

    void Initialize(const ProtectionOptions& options, MessageHandler onMessage,
                    ErrorHandler onError) override;
    void StartUp(bool useStoreLogin, const std::string& userIdentifier) override;
    int32_t CurrentAgeLimit() override;
    void EnterGame() override;

    void Initialize(const ProtectionSdkParameters& parameters, Listener listener) override;
    void SetDebugMode(bool) override {}
    std::optional<ProtectionSdkUser> CurrentUser() override;
    void Release() override;
    bool HasLaunchActivity() override { return false; }
    void ExitLaunchActivity() override {}
    void FinishActivity() override {}

private:
    using Clock = std::chrono::steady_clock;

    void Watch(Clock::time_point runsOut);
    void Report(int32_t code, std::string text);
    double SecondsPlayedToday();
    // Adds the time since the last booking and writes the ledger; fromWatch: on the watch thread.
    void BookPlayTime(bool fromWatch);
    void StopWatch();

    engine::Preferences& m_preferences;
    std::filesystem::path m_ledger;
    MainThreadQueue& m_mainThread;
    ProtectionOptions m_options;
    MessageHandler m_onMessage;
    Listener m_listener;
    bool m_started = false;

    // Shared with the watch thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::string m_day;
    double m_bookedSeconds = 0.0;
    Clock::time_point m_bookedAt;
    std::thread m_watch;
};

} // namespace game
