/*
 * Keeps a numbered list of recorded runs in an index file, with one replay file per run beside it.
 * Begin reserves a number and gives the path to record to; Update later replaces the listed run
 * with its final values. Both change the list in memory, let Prune drop runs and their files, and
 * then write the index. The lookups work on the list in memory, which Begin loads if that has not
 * happened yet.
 */
#include "game/persistence/ReplayStore.h"

#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/StoredRecord.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace game {

namespace {
// Asks without following links. An error other than a missing file gives a different type, so a
// name that cannot be examined counts as taken.
bool Missing(const std::filesystem::path& file) {
    std::error_code error;
    // Not even a dangling link of that name.
    return std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found;
}

std::string PositiveNumber(const int32_t& number) {
    return number > 0 ? std::string() : "a number above 0";
}
} // namespace

void ReplayStore::Run::Declare(engine::RecordFields<Run>& fields) {
    fields.Required("number", &Run::m_number, "the run's number", PositiveNumber)
        .Field("scene", &Run::m_scene)
        .Field("stageName", &Run::m_stageName)
        .Field("hardMode", &Run::m_hardMode)
        .Field("score", &Run::m_score)
        .Field("won", &Run::m_won)
        .Field("date", &Run::m_date)
        .Field("frames", &Run::m_frames)
        .Field("seconds", &Run::m_seconds)
        .Field("version", &Run::m_version)
        .IgnoreUnknownKeys();
}

void ReplayStore::Index::Declare(engine::RecordFields<Index>& fields) {
    fields.Field("next", &Index::m_next, PositiveNumber).Field("runs", &Index::m_runs).IgnoreUnknownKeys();
}

ReplayStore::ReplayStore(std::filesystem::path dataFolder)
    : m_folder(dataFolder / kFolderName),
      m_file(m_folder / kIndexName,
             {"Replay list", "no runs are recorded while it cannot be read", "starting a new list"}) {}

void ReplayStore::Load() {
    // Starting from an empty index means a failed read leaves no runs from an earlier Load.
    m_index = Index();
    std::optional<Index> read;
    m_file.Read([&](std::string_view text) -> engine::Outcome {
        Index index;
        if (engine::Outcome valid = engine::ReadStoredRecord(text, kIndexName, index); !valid) {
            return valid;
        }
        // Handed over only once the whole text has decoded, so a half-read index never reaches
        // m_index.
        read = std::move(index);
        return {};
    });
    if (read) {
        m_index = std::move(*read);
    }
    // A number is never given twice, even when the list was lost: the highest one listed is a floor.
    for (const Run& run : m_index.m_runs) {
        // Listed runs 3 and 7 with a stored next of 5 give 8; a stored next of 12 stays 12.
        m_index.m_next = std::max(m_index.m_next, run.m_number + 1);
    }
    // Set even when nothing could be read: Begin then does not load again but goes by Writable.
    m_loaded = true;
}

// The pointer leads into the list itself, so do not keep it across Load, Begin or Update, which
// replace or move the entries.
const ReplayStore::Run* ReplayStore::Find(int32_t number) const {
    const auto it = std::find_if(m_index.m_runs.begin(), m_index.m_runs.end(),
                                 [number](const Run& run) { return run.m_number == number; });
    return it != m_index.m_runs.end() ? &*it : nullptr;
}

std::filesystem::path ReplayStore::FileOf(int32_t number) const {
    return m_folder / fmt::format("run-{}.replay", number);
}

std::optional<uint64_t> ReplayStore::RunFramesOf(const std::filesystem::path& file) const {
    for (const Run& run : m_index.m_runs) {
        // Normalizing makes "a/./run-3.replay" equal "a/run-3.replay" by text alone; a relative
        // path does not match an absolute one. Runs with no frame count are passed over.
        if (run.m_frames > 0.0 && FileOf(run.m_number).lexically_normal() == file.lexically_normal()) {
            return static_cast<uint64_t>(run.m_frames);
        }
    }
    return std::nullopt;
}

bool ReplayStore::Better(const Run& a, const Run& b) {
    // Higher score, then a win, then the older run.
    return std::tuple(a.m_score, a.m_won, -a.m_number) > std::tuple(b.m_score, b.m_won, -b.m_number);
}

bool ReplayStore::IsBest(const Run& run) const {
    // The run need not be left out of the search, since Better is false for a run against itself.
    return std::none_of(m_index.m_runs.begin(), m_index.m_runs.end(), [&run](const Run& other) {
        return other.m_scene == run.m_scene && other.m_hardMode == run.m_hardMode && Better(other, run);
    });
}

std::optional<std::filesystem::path> ReplayStore::Begin(Run& run) {
    if (!m_loaded) {
        Load();
    }
    if (!m_file.Writable()) {
        engine::Log::Error("This run is not recorded: the replay list {} cannot be read",
                           m_file.Path().string());
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error) {
        engine::Log::Error("This run is not recorded: cannot make the folder {} ({})", m_folder.string(),
                           error.message());
        return std::nullopt;
    }
    // A file left by a list that was lost keeps its name: the next free number is taken.
    while (m_index.m_next < std::numeric_limits<int32_t>::max() && !Missing(FileOf(m_index.m_next))) {
        ++m_index.m_next;
    }
    // The loop also ends at the largest number, whose name may be taken, so the name is tested
    // once more.
    if (!Missing(FileOf(m_index.m_next))) {
        engine::Log::Error("This run is not recorded: no free name is left in {}", m_folder.string());
        return std::nullopt;
    }
    // The number is set in the caller's run before the copy is listed; Update finds the entry by
    // it.
    run.m_number = m_index.m_next++;
    m_index.m_runs.push_back(run);
    Prune();
    if (!Write()) {
        return std::nullopt;
    }
    return FileOf(run.m_number);
}

bool ReplayStore::Update(const Run& run) {
    const auto it = std::find_if(m_index.m_runs.begin(), m_index.m_runs.end(),
                                 [&run](const Run& listed) { return listed.m_number == run.m_number; });
    // A run that Prune has already dropped is no longer listed and is not added again.
    if (it == m_index.m_runs.end()) {
        return false;
    }
    *it = run;
    // A new score can change which run is best, so the choice is made afresh before writing.
    Prune();
    return Write();
}

// Keeps the kLastRuns highest numbers and the best run of each scene and difficulty. If kLastRuns
// were 2, runs 1 to 5 of one scene and difficulty with run 1 the best would leave 5, 4 and 1.
void ReplayStore::Prune() {
    std::set<int32_t> keep;
    std::vector<int32_t> numbers;
    // Points into m_runs, so the numbers to keep must be collected before the runs are moved out
    // below.
    std::map<std::pair<std::string, bool>, const Run*> best;
    for (const Run& run : m_index.m_runs) {
        numbers.push_back(run.m_number);
        // The map creates a null pointer for a new pair, which marks its first run.
        const Run*& kept = best[{run.m_scene, run.m_hardMode}];
        if (kept == nullptr || Better(run, *kept)) {
            kept = &run;
        }
    }
    // Sorting through reverse iterators puts the highest number first.
    std::sort(numbers.rbegin(), numbers.rend());
    for (size_t i = 0; i < numbers.size() && i < kLastRuns; ++i) {
        keep.insert(numbers[i]);
    }
    for (const auto& [key, run] : best) {
        keep.insert(run->m_number);
    }
    std::vector<Run> kept;
    for (Run& run : m_index.m_runs) {
        if (keep.contains(run.m_number)) {
            kept.push_back(std::move(run));
            continue;
        }
        std::error_code error;
        const std::filesystem::path file = FileOf(run.m_number);
        // Only a regular file of the store's own name; a link or a folder that took the name is left.
        if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::regular) {
            std::filesystem::remove(file, error);
            if (error) {
                engine::Log::Error("Cannot remove the old replay {}: {}", file.string(), error.message());
            }
        }
    }
    // A dropped run leaves the list even if its file could not be removed.
    m_index.m_runs = std::move(kept);
}

bool ReplayStore::Write() {
    if (const engine::Outcome written = m_file.Write(engine::StoredRecordText(m_index, 1)); !written) {
        engine::Log::Error("The replay list {} was not written: {}", m_file.Path().string(), written.error());
        return false;
    }
    return true;
}

} // namespace game
