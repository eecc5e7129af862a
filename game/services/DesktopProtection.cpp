/*
 * Adds up the day's play time in a file and turns the daily limit into a fixed deadline on the
 * steady clock. StartUp reads the options, so Initialize with those options has to come first; it
 * then starts a thread that books time at intervals and reports when the deadline passes. m_mutex
 * guards the day, the total, the last booking time and the stop flag, and the thread holds it
 * except while it waits. Both stores' handlers are called only from work run by the main-thread
 * queue.
 */
#include "game/services/DesktopProtection.h"

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TextFile.h"
#include "game/services/MainThreadQueue.h"

#include <ctime>
#include <fmt/format.h>

namespace game {

namespace {
// How often the watch writes the time played down, so that a crash loses at most this much.
constexpr auto kBookingInterval = std::chrono::seconds(30);
} // namespace

DesktopProtection::DesktopProtection(engine::Preferences& preferences, std::filesystem::path folder,
                                     MainThreadQueue& mainThread)
    : m_preferences(preferences), m_ledger(std::move(folder) / kLedgerFile), m_mainThread(mainThread) {}

// The thread is joined first, then the time since its last booking is added. Without a start there
// is no day or booking time to count from, so nothing is written.
DesktopProtection::~DesktopProtection() {
    StopWatch();
    if (m_started) {
        const std::lock_guard lock(m_mutex);
        BookPlayTime(false);
    }
}

std::string DesktopProtection::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from zero: 124, 0 and 5 give 2024-01-05.
    return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void DesktopProtection::Initialize(const ProtectionOptions& options, MessageHandler onMessage, ErrorHandler) {
    m_options = options;
    m_onMessage = std::move(onMessage);
}

void DesktopProtection::StartUp(bool, const std::string&) {
    if (m_started) {
        return;
    }
    m_started = true;
    // The limit is read once, so a changed preference takes effect at the next start.
    const int32_t limitMinutes = m_options.useTimeLimit ? m_preferences.GetInt(kDailyLimitKey, 0) : 0;
    Clock::time_point runsOut = Clock::time_point::max();
    {
        const std::lock_guard lock(m_mutex);
        // The day must be set before the record is read, because SecondsPlayedToday compares the
        // file's date with it.
        m_day = Today();
        m_bookedSeconds = SecondsPlayedToday();
        m_bookedAt = Clock::now();
        if (limitMinutes > 0) {
            // With a limit of 60 minutes and 3000 seconds booked, 600 seconds are left. A total
            // above the limit gives 0, and the watch then reports at once. Without a limit the
            // deadline stays at the maximum and time is still booked.
            const double left = std::max(0.0, limitMinutes * 60.0 - m_bookedSeconds);
            runsOut =
                m_bookedAt + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(left));
        }
    }
    m_watch = std::thread([this, runsOut] { Watch(runsOut); });
}

void DesktopProtection::Watch(Clock::time_point runsOut) {
    std::unique_lock lock(m_mutex);
    if (Clock::now() >= runsOut) {
        Report(ProtectionMessage::kPlayTimeUsedUp, "today's play time is used up");
        return;
    }
    Report(ProtectionMessage::kPlayAllowed, "play may go on");
    while (!m_stop) {
        // Sleeps to the deadline or the next booking, whichever is sooner: with 70 seconds left it
        // wakes at about 30, 60 and 70.
        const auto next = std::min(runsOut, Clock::now() + kBookingInterval);
        // The wait gives up the mutex while asleep and returns true only for a stop, so a stray
        // wake-up books nothing. The time still open is left to the destructor.
        if (m_wake.wait_until(lock, next, [this] { return m_stop; })) {
            return;
        }
        BookPlayTime(true);
        if (Clock::now() >= runsOut) {
            Report(ProtectionMessage::kPlayTimeUsedUp, "today's play time is used up");
            return;
        }
    }
}

void DesktopProtection::Report(int32_t code, std::string text) {
    // The handler is looked up when the work runs, and the message is dropped if there is none.
    // This object must still exist then.
    m_mainThread.Post([this, message = ProtectionMessage{code, std::move(text)}] {
        if (m_onMessage) {
            m_onMessage(message);
        }
    });
}

int32_t DesktopProtection::CurrentAgeLimit() {
    return m_preferences.GetInt(kAgeLimitKey, kDefaultAgeLimit);
}

void DesktopProtection::EnterGame() {
    // The time counts from the start of the checks; entering the game again changes nothing.
}

// The caller holds m_mutex. A record of another day counts as zero, and so does a negative total.
double DesktopProtection::SecondsPlayedToday() {
    const auto text = engine::ReadTextFile(m_ledger);
    if (!text) {
        return 0.0;
    }
    try {
        const engine::Json json = engine::ParseJson(*text, m_ledger.string());
        if (json.at("day").get<std::string>() != m_day) {
            return 0.0;
        }
        return std::max(0.0, json.at("seconds").get<double>());
    } catch (const std::exception& error) {
        const auto kept = engine::SetAsideCorruptFile(m_ledger);
        engine::Log::Error("The play-time record {} cannot be read ({}); {}, today starts at zero",
                           m_ledger.string(), error.what(),
                           kept ? "kept as " + kept->string() : std::string("it could not be moved"));
        return 0.0;
    }
}

// The caller holds m_mutex. If the date has changed, the total restarts at zero and the stretch
// across midnight goes to neither day: booked at 23:59:50 and again at 00:00:20, the new day
// starts with 0 seconds.
void DesktopProtection::BookPlayTime(bool fromWatch) {
    const auto now = Clock::now();
    const std::string today = Today();
    if (today != m_day) {
        m_day = today;
        m_bookedSeconds = 0.0;
    } else {
        m_bookedSeconds += std::chrono::duration<double>(now - m_bookedAt).count();
    }
    // Moved on in both cases, so that no stretch is counted twice.
    m_bookedAt = now;
    const engine::Json json = {{"day", m_day}, {"seconds", m_bookedSeconds}};
    if (auto error = engine::WriteFileAtomically(m_ledger, json.dump() + "\n")) {
        // The path and the error are captured by value because the log may run after this call has
        // returned.
        auto log = [file = m_ledger.string(), error = std::move(*error)] {
            engine::Log::Error("The play time cannot be written to {}: {}", file, error);
        };
        // The log belongs to the main thread.
        if (fromWatch) {
            m_mainThread.Post(std::move(log));
        } else {
            log();
        }
    }
}

void DesktopProtection::StopWatch() {
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, so the watch cannot miss the wake-up between testing the flag and
        // falling asleep. The mutex is released before the join because the watch needs it to
        // leave its wait.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_watch.joinable()) {
        m_watch.join();
    }
}

void DesktopProtection::Initialize(const ProtectionSdkParameters&, Listener listener) {
    m_listener = std::move(listener);
    // Posted rather than called, so the listener runs after Initialize has returned; a Release in
    // between leaves it empty and the message is dropped.
    m_mainThread.Post([this] {
        if (m_listener) {
            m_listener(kUserReady, "the local player is ready");
        }
    });
}

std::optional<ProtectionSdkUser> DesktopProtection::CurrentUser() {
    return ProtectionSdkUser{"local", "", 0, ""};
}

void DesktopProtection::Release() {
    m_listener = nullptr;
}

} // namespace game
