#pragma once

#include "engine/core/GuardedFile.h"
#include "engine/platform/Platform.h"
#include "game/services/ProtectionKit.h"
#include "game/services/ProtectionSdk.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {
class Preferences;
template <class R> class RecordFields;
} // namespace engine

namespace game {

class MainThreadQueue;

// Minor protection on the desktop, for both stores' services: a daily play-time limit in minutes,
// set in the stored preferences under "dailyPlayMinutes" (0 or absent: no limit), and the age limit
// under "ageLimit". The time played today is kept in a small file of the persistent-data folder (a
// GuardedFile: one that cannot be read is never written over). Once the kit is started it reports 500
// when play may go on, and 9002 at once when today's time is used up, or later, from its own watch
// thread, the moment it runs out; reports reach the game through the main-thread queue. While a daily
// limit is set and today's record cannot be read, the time played today is unknown and the day counts
// as used up. The second store's service reports its user as ready; it has no activities here.
class DesktopProtection final : public ProtectionKit, public ProtectionSdk {
public:
    static constexpr const char* kLedgerFile = "playtime.json";
    static constexpr const char* kDailyLimitKey = "dailyPlayMinutes";
    static constexpr const char* kAgeLimitKey = "ageLimit";
    static constexpr int32_t kDefaultAgeLimit = 18;

    // today: the local date the record counts for (Today, unless a test moves the clock on).
    // threaded: the watch runs on its own thread; without (where the platform has no threads), the
    // same checks run on the main thread once a frame, from the main-thread queue.
    DesktopProtection(engine::Preferences& preferences, std::filesystem::path folder,
                      MainThreadQueue& mainThread, std::function<std::string()> today = &Today,
                      bool threaded = engine::Platform::kThreads);
    ~DesktopProtection() override;
    DesktopProtection(const DesktopProtection&) = delete;
    DesktopProtection& operator=(const DesktopProtection&) = delete;

    // The local date the ledger counts for, as "YYYY-MM-DD".
    static std::string Today();

    void Initialize(const ProtectionOptions& options, MessageHandler onMessage,
                    ErrorHandler onError) override;
    // Ready as soon as Initialize returns: the login goes on at once.
    float SecondsToSettle() const override { return 0.0f; }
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

    // The play-time record: the seconds played on one day.
    struct Ledger {
        std::string day;
        double seconds = 0.0;

        static void Declare(engine::RecordFields<Ledger>& fields);
    };

    // The watch thread's loop.
    void Watch();
    // The frame-driven watch: one check when due, then again in the next frame.
    void PollWatch();
    // Queues the frame-driven watch's next check, for the next frame.
    void PostPoll();
    // The watch's first report; false when today's time is already used up (nothing more to watch).
    bool BeginWatch();
    // When the watch books the time played next. Under m_mutex.
    Clock::time_point NextCheck() const;
    // Books the time played and reports when it ran out; false when it did (the watch ends).
    bool CheckWatch(bool fromWatch);
    // When today's time runs out, by the time booked so far (never, without a limit). Under m_mutex.
    Clock::time_point RunsOut() const;
    void Report(ProtectionMessage message);
    // The seconds played today by the record, or nothing when today's record cannot be read.
    std::optional<double> ReadSecondsPlayedToday();
    // Adds the time since the last booking and writes the ledger; fromWatch: on the watch thread.
    void BookPlayTime(bool fromWatch);
    void StopWatch();

    engine::Preferences& m_preferences;
    MainThreadQueue& m_mainThread;
    std::function<std::string()> m_today;
    bool m_threaded;
    ProtectionOptions m_options;
    MessageHandler m_onMessage;
    Listener m_listener;
    bool m_started = false;
    // Set while the time played is counted and booked (not when the day counts as used up unread).
    bool m_counting = false;

    // Shared with the watch thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    engine::GuardedFile m_ledger;
    double m_limitSeconds = 0.0; // 0: no limit
    std::string m_day;
    double m_bookedSeconds = 0.0;
    Clock::time_point m_bookedAt;
    // The frame-driven watch's next booking.
    Clock::time_point m_nextCheck;
    // Held only by the kit: the queued checks see through it whether the kit still exists.
    std::shared_ptr<void> m_alive = std::make_shared<int>(0);
    std::thread m_watch;
};

} // namespace game
