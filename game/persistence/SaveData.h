#pragma once

#include "engine/core/Component.h"
#include "engine/core/GuardedFile.h"
#include "engine/core/Result.h"
#include "engine/data/Declarations.h"
#include "game/core/GameData.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
template <class R> class RecordFields;
}

namespace game {

// The player's progress in one JSON file in the persistent data folder: lifetime boxes, unlocked
// weapons and stages, each stage's hi-scores. Loaded once, at its creation, by the save data that the
// live game manager holds (m_saveData; made after the manager, as in the scene "StartUp"), kept in
// memory, brought up to date with the tables, and written back whole after every finished run.
class SaveData : public engine::Component {
public:
    static constexpr const char* kFileName = "saveDataZelk.json";

    struct Save {
        struct StageRecord {
            std::string m_name;
            int32_t m_hiScore = 0;
            int32_t m_hiScoreHard = 0;

            StageRecord() = default;
            explicit StageRecord(std::string name) : m_name(std::move(name)) {}
            bool operator==(const StageRecord&) const = default;
            static void Declare(engine::RecordFields<StageRecord>& fields);
        };

        std::string m_saveVersion;
        int32_t m_boxesCollected = 0;
        std::vector<std::string> m_unlockedWeapons;
        std::vector<int32_t> m_unlockedStages;
        std::vector<StageRecord> m_stageRecords;

        // Adds what the tables have and the record lacks: the always-available weapons, a record per
        // stage, the always-open stages. Never removes anything.
        void UpdateSave(const WeaponData& weapons, const StageData& stages);
        bool IsWeaponUnlocked(std::string_view name) const;
        bool IsStageUnlocked(int32_t index) const;
        // The first record of the stage with this name, or none. Records are found by name, never
        // by position: a renamed or removed stage leaves its old record where it was.
        StageRecord* FindStageRecord(std::string_view stageName);
        const StageRecord* FindStageRecord(std::string_view stageName) const;

        // The file's form: one line, no whitespace, keys in declaration order.
        std::string ToJsonText() const;
        // Reads a save from text; an error saying why when the text is not a save object. Missing keys
        // keep their defaults and unknown keys are ignored.
        static engine::Result<Save> FromJsonText(std::string_view text);
        static void Declare(engine::RecordFields<Save>& fields);

        bool operator==(const Save&) const = default;
    };

    Save m_loadedSave;

    void OnCreate() override;

    // Loads the file, or starts a new record when there is none, brings it up to date and writes it.
    // A file that is not a readable save is kept aside under "<name>.corrupt-<time>" and a new
    // record takes its place.
    void LoadFile();
    // Writes m_loadedSave to the file, replacing it atomically.
    void SaveFile();

    std::filesystem::path SavePath() const;

private:
    // The save file, kept for the persistent-data folder of the moment.
    engine::GuardedFile& File();

    engine::GuardedFile m_file{{}, {}};
};

} // namespace game
