/*
 * Counts the time played today, keeps it in a ledger file and reports when a daily limit is used
 * up. StartUp reads the ledger, then runs the checks either on a watch thread or as a poll that
 * posts itself to the main thread queue again. Both ways share BeginWatch, CheckWatch and
 * BookPlayTime, which expect the mutex to be held, as it guards the day and the booked time.
 * Initialize with the options must come before StartUp, which takes the limit from them.
 */
#include "game/services/DesktopProtection.h"

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/StoredRecord.h"
#include "engine/platform/Preferences.h"
#include "game/services/MainThreadQueue.h"

#include <algorithm>
#include <ctime>
#include <fmt/format.h>

namespace game {

namespace {
// How often the watch writes the time played down, so that a crash loses at most this much.
constexpr auto kBookingInterval = std::chrono::seconds(30);
constexpr double kSecondsPerDay = 24 * 60 * 60;

std::string NotNegative(const double& seconds) {
    return seconds >= 0.0 ? "" : "must not be negative";
}

// The flag lets the handler tell a spent day from a record that could not be read.
ProtectionMessage UsedUp(bool timeUnknown) {
    return {ProtectionMessage::kPlayTimeUsedUp,
            timeUnknown ? "today's play time cannot be read, so it counts as used up"
                        : "today's play time is used up",
            timeUnknown};
}
} // namespace

void DesktopProtection::Ledger::Declare(engine::RecordFields<Ledger>& fields) {
    fields.Required("day", &Ledger::day, "a date, \"YYYY-MM-DD\"")
        .Required("seconds", &Ledger::seconds, "the seconds played that day, 0 or more", NotNegative)
        .IgnoreUnknownKeys();
}

DesktopProtection::DesktopProtection(engine::Preferences& preferences, std::filesystem::path folder,
                                     MainThreadQueue& mainThread, std::function<std::string()> today,
                                     bool threaded)
    : m_preferences(preferences), m_mainThread(mainThread), m_today(std::move(today)), m_threaded(threaded),
      m_ledger(std::move(folder) / kLedgerFile, {"The play-time record"}) {}

// The watch must have ended before the last booking, and it is stopped without the lock because
// the thread needs the mutex to leave its wait. If counting never began, the ledger is left
// untouched.
DesktopProtection::~DesktopProtection() {
    StopWatch();
    if (m_counting) {
        const std::lock_guard lock(m_mutex);
        BookPlayTime(false);
    }
}

std::string DesktopProtection::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct instead of a shared buffer. Years count from 1900
    // and months from 0, so 124, 2 and 5 give "2024-03-05".
    localtime_r(&now, &local);
    return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void DesktopProtection::Initialize(const ProtectionOptions& options, MessageHandler onMessage, ErrorHandler) {
    m_options = options;
    m_onMessage = std::move(onMessage);
}

void DesktopProtection::StartUp(bool, const std::string&) {
    // Assigning a new thread over a running one would end the program, so a second call must stop
    // here.
    if (m_started) {
        return;
    }
    m_started = true;
    // A result of 0 means no limit, whether the option is off or the preference is 0 or negative;
    // 90 minutes become 5400 seconds.
    const int32_t limitMinutes = m_options.useTimeLimit ? m_preferences.GetInt(kDailyLimitKey, 0) : 0;
    const std::lock_guard lock(m_mutex);
    m_limitSeconds = limitMinutes > 0 ? limitMinutes * 60.0 : 0.0;
    // Must be set before the ledger is read, which compares the record's day with it.
    m_day = m_today();
    const std::optional<double> played = ReadSecondsPlayedToday();
    if (!played && m_limitSeconds > 0.0) {
        engine::Log::Error("Today's play time is unknown while {} cannot be read: with a daily limit set, "
                           "today counts as used up",
                           m_ledger.Path().string());
        Report(UsedUp(true));
        return;
    }
    m_bookedSeconds = played.value_or(0.0);
    m_bookedAt = Clock::now();
    // From here on the destructor books the time, even if the watch has already ended because the
    // limit ran out.
    m_counting = true;
    if (m_threaded) {
        m_watch = std::thread([this] { Watch(); });
    } else if (BeginWatch()) {
        m_nextCheck = NextCheck();
        PostPoll();
    }
}

// With a limit of 3600 seconds and 3000 booked, this is 600 seconds after the last booking. Time
// booked beyond the limit clamps to 0 and gives a moment already reached.
DesktopProtection::Clock::time_point DesktopProtection::RunsOut() const {
    if (m_limitSeconds <= 0.0) {
        return Clock::time_point::max();
    }
    // At most a day ahead: the watch works it out again at every booking, and a limit longer than a
    // day must not overflow the clock.
    const double left = std::clamp(m_limitSeconds - m_bookedSeconds, 0.0, kSecondsPerDay);
    return m_bookedAt + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(left));
}

void DesktopProtection::Watch() {
    std::unique_lock lock(m_mutex);
    if (!BeginWatch()) {
        return;
    }
    while (!m_stop) {
        // The wait releases the mutex while it sleeps. It returns true only for a stop; a timeout
        // gives false and leads to the next check.
        if (m_wake.wait_until(lock, NextCheck(), [this] { return m_stop; })) {
            return;
        }
        if (!CheckWatch(true)) {
            return;
        }
    }
}

// Runs at every turn of the queue but does the work only once m_nextCheck is reached. When the
// limit is used up it does not post itself again, which ends the polling.
void DesktopProtection::PollWatch() {
    const std::lock_guard lock(m_mutex);
    if (m_stop) {
        return;
    }
    if (Clock::now() >= m_nextCheck) {
        if (!CheckWatch(false)) {
            return;
        }
        m_nextCheck = NextCheck();
    }
    PostPoll();
}

void DesktopProtection::PostPoll() {
    // A check still queued when the kit goes finds it gone and does nothing.
    m_mainThread.Post([alive = std::weak_ptr<void>(m_alive), this] {
        if (alive.lock()) {
            PollWatch();
        }
    });
}

bool DesktopProtection::BeginWatch() {
    if (Clock::now() >= RunsOut()) {
        Report(UsedUp(false));
        return false;
    }
    Report({ProtectionMessage::kPlayAllowed, "play may go on"});
    return true;
}

// With 10 seconds left the next check comes in 10 seconds, with 600 left in 30.
DesktopProtection::Clock::time_point DesktopProtection::NextCheck() const {
    return std::min(RunsOut(), Clock::now() + kBookingInterval);
}

bool DesktopProtection::CheckWatch(bool fromWatch) {
    // A new day starts from zero, so the time left is worked out again after every booking.
    BookPlayTime(fromWatch);
    if (Clock::now() >= RunsOut()) {
        Report(UsedUp(false));
        return false;
    }
    return true;
}

// Posted because the watch thread may be the caller, while the handler runs from the main thread
// queue.
void DesktopProtection::Report(ProtectionMessage message) {
    m_mainThread.Post([this, message = std::move(message)] {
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

// Zero means nothing was played today, as with a missing file or a record of another day; no value
// means the time is unknown.
std::optional<double> DesktopProtection::ReadSecondsPlayedToday() {
    Ledger record;
    switch (m_ledger.Read([&](std::string_view text) {
        return engine::ReadStoredRecord(text, m_ledger.Path().string(), record);
    })) {
    case engine::GuardedFile::State::Missing:
        return 0.0;
    case engine::GuardedFile::State::Valid:
        return record.day == m_day ? record.seconds : 0.0;
    case engine::GuardedFile::State::Unreadable:
        return std::nullopt;
    case engine::GuardedFile::State::Broken:
        break;
    }
    // A broken record of an earlier day says nothing about today (a record whose day could not be
    // read has none).
    if (!record.day.empty() && record.day != m_day) {
        return 0.0;
    }
    return std::nullopt;
}

// The stretch in which the day changes counts for neither day: booked at 23:59:50 and again at
// 00:00:20, the new day starts at 0.
void DesktopProtection::BookPlayTime(bool fromWatch) {
    const auto now = Clock::now();
    const std::string today = m_today();
    if (today != m_day) {
        m_day = today;
        m_bookedSeconds = 0.0;
    } else {
        m_bookedSeconds += std::chrono::duration<double>(now - m_bookedAt).count();
    }
    // Moves on even when nothing can be written, or the next booking would count the same stretch
    // twice.
    m_bookedAt = now;
    if (!m_ledger.Writable()) {
        return; // said once, when the record was read
    }
    if (engine::Outcome written = m_ledger.Write(engine::StoredRecordText(Ledger{m_day, m_bookedSeconds}, 2));
        !written) {
        auto log = [file = m_ledger.Path().string(), error = written.error()] {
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
        // Setting the flag under the mutex keeps the watch from missing it between testing it and
        // falling asleep. The lock ends before the join, which would otherwise wait forever.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_watch.joinable()) {
        m_watch.join();
    }
}

void DesktopProtection::Initialize(const ProtectionSdkParameters&, Listener listener) {
    m_listener = std::move(listener);
    // The listener is looked up when the post runs, so a Release before then silences the message.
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
