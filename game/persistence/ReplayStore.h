#pragma once

#include "engine/core/GuardedFile.h"
#include "engine/data/Declarations.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The recordings of the player's runs, in a folder of their own in the persistent data folder
// ("replays"), with an index ("replays.json", written through a GuardedFile) that says what each one
// is. The store is bounded: it keeps the best run of each stage and difficulty (highest score, a win
// before a loss, the older of two equal) and the last kLastRuns runs, and removes the rest. It only
// ever removes files it named itself ("run-<number>.replay" in its folder, found from the number in
// the index, never from a path), and never writes over a file that is already there.
class ReplayStore {
public:
    static constexpr size_t kLastRuns = 20;
    static constexpr const char* kFolderName = "replays";
    static constexpr const char* kIndexName = "replays.json";

    // One recorded run as the list shows it. m_frames stays 0 until the run is over (a game that was
    // killed leaves it so; its recording still plays up to its last frame).
    struct Run {
        int32_t m_number = 0;
        std::string m_scene;
        std::string m_stageName;
        bool m_hardMode = false;
        int32_t m_score = 0;
        bool m_won = false;
        // Local time when the run started, "YYYY-MM-DD HH:MM".
        std::string m_date;
        double m_frames = 0.0;
        double m_seconds = 0.0;
        std::string m_version;
        static void Declare(engine::RecordFields<Run>& fields);
    };
    struct Index {
        int32_t m_next = 1;
        std::vector<Run> m_runs;
        static void Declare(engine::RecordFields<Index>& fields);
    };

    explicit ReplayStore(std::filesystem::path dataFolder);

    // Reads the index; a missing one is an empty store, a broken one is set aside (and the store
    // starts empty), an unreadable one leaves the store empty and unable to record.
    void Load();
    // The runs, oldest first.
    const std::vector<Run>& Runs() const { return m_index.m_runs; }
    const Run* Find(int32_t number) const;
    std::filesystem::path FileOf(int32_t number) const;
    const std::filesystem::path& Folder() const { return m_folder; }
    // The frames of the run a file of this store holds, up to its latest result; none for a file the
    // store did not make or a run with no result yet.
    std::optional<uint64_t> RunFramesOf(const std::filesystem::path& file) const;
    // Whether this run is the best of its stage and difficulty.
    bool IsBest(const Run& run) const;

    // Adds a new run (its number is chosen here) and removes what falls out of the bound; the file
    // to record it into (none there yet), or none (logged) when the store cannot keep one.
    std::optional<std::filesystem::path> Begin(Run& run);
    // Writes what a run came to so far; false (logged) when the index could not be written.
    bool Update(const Run& run);

private:
    bool Write();
    // Drops runs outside the bound from the index and removes their files.
    void Prune();
    static bool Better(const Run& a, const Run& b);

    std::filesystem::path m_folder;
    engine::GuardedFile m_file;
    Index m_index;
    bool m_loaded = false;
};

} // namespace game
