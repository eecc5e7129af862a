/*
 * Keeps the player's progress in memory and carries it to and from one JSON file. Creation leads
 * to LoadFile, which reads the file into a fresh Save, clears the hi-scores when the version
 * differs, lets UpdateSave fill in what the weapon and stage tables have and the save lacks, and
 * writes the result back. Reading and writing share the one GuardedFile that File() hands out. A
 * change to m_loadedSave reaches the disk only through SaveFile.
 */
#include "game/persistence/SaveData.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/data/StoredRecord.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventLog.h"
#include "game/core/GameManager.h"

#include <algorithm>
#include <utility>

namespace game {

// Running this again adds nothing, since each loop looks for the entry before appending it. A save
// that holds weapon A, with a table where A and B need no unlocking, gains only B.
void SaveData::Save::UpdateSave(const WeaponData& weapons, const StageData& stages) {
    for (const auto& weapon : weapons.data) {
        if (weapon.m_unlockCondition == WeaponData::WeaponUnlockCondition::None &&
            !IsWeaponUnlocked(weapon.m_name)) {
            m_unlockedWeapons.push_back(weapon.m_name);
        }
    }
    for (const auto& stage : stages.data) {
        if (FindStageRecord(stage.m_name) == nullptr) {
            m_stageRecords.emplace_back(stage.m_name);
        }
    }
    // Unlocked stages are kept by m_stageIndex but records by m_name, so the two lists need not
    // agree in order or length.
    for (const auto& stage : stages.data) {
        if (!stage.m_needUnlock && !IsStageUnlocked(stage.m_stageIndex)) {
            m_unlockedStages.push_back(stage.m_stageIndex);
        }
    }
}

bool SaveData::Save::IsWeaponUnlocked(std::string_view name) const {
    return std::find(m_unlockedWeapons.begin(), m_unlockedWeapons.end(), name) != m_unlockedWeapons.end();
}

bool SaveData::Save::IsStageUnlocked(int32_t index) const {
    return std::find(m_unlockedStages.begin(), m_unlockedStages.end(), index) != m_unlockedStages.end();
}

SaveData::Save::StageRecord* SaveData::Save::FindStageRecord(std::string_view stageName) {
    return const_cast<StageRecord*>(std::as_const(*this).FindStageRecord(stageName));
}

const SaveData::Save::StageRecord* SaveData::Save::FindStageRecord(std::string_view stageName) const {
    const auto it = std::find_if(m_stageRecords.begin(), m_stageRecords.end(),
                                 [&](const StageRecord& record) { return record.m_name == stageName; });
    // The pointer leads into the vector, so it holds only until a record is added, as UpdateSave
    // may do.
    return it != m_stageRecords.end() ? &*it : nullptr;
}

void SaveData::Save::StageRecord::Declare(engine::RecordFields<StageRecord>& fields) {
    fields.Field("m_name", &StageRecord::m_name)
        .Field("m_hiScore", &StageRecord::m_hiScore)
        .Field("m_hiScoreHard", &StageRecord::m_hiScoreHard)
        .IgnoreUnknownKeys();
}

void SaveData::Save::Declare(engine::RecordFields<Save>& fields) {
    fields.Field("m_saveVersion", &Save::m_saveVersion)
        .Field("m_boxesCollected", &Save::m_boxesCollected)
        .Field("m_unlockedWeapons", &Save::m_unlockedWeapons)
        .Field("m_unlockedStages", &Save::m_unlockedStages)
        .Field("m_stageRecords", &Save::m_stageRecords)
        // A later version of the game may add keys; this one reads what it knows.
        .IgnoreUnknownKeys();
}

std::string SaveData::Save::ToJsonText() const {
    return engine::StoredRecordText(*this, -1);
}

engine::Result<SaveData::Save> SaveData::Save::FromJsonText(std::string_view text) {
    Save save;
    // On an error the partly filled save is dropped: the caller gets a whole Save or the reason,
    // not a mixture.
    if (engine::Outcome read = engine::ReadStoredRecord(text, kFileName, save); !read) {
        return engine::Unexpected(read.error());
    }
    return save;
}

std::filesystem::path SaveData::SavePath() const {
    return GetWorld().App().PersistentDataPath() / kFileName;
}

void SaveData::OnCreate() {
    // A duplicate manager's save data (the start-up scene loaded again) leaves the file alone.
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    // With no live manager the file is not read either, and m_loadedSave keeps its defaults.
    if (manager != nullptr && manager->m_saveData.Get() == this) {
        LoadFile();
    }
}

engine::GuardedFile& SaveData::File() {
    // m_file starts with an empty path, so the first call builds it. After that it is replaced
    // only when the folder changes, which keeps LoadFile's read and later writes on the same
    // object.
    if (m_file.Path() != SavePath()) {
        m_file =
            engine::GuardedFile(SavePath(), {"Save file", "playing without saving so it is not overwritten",
                                             "starting a new save"});
    }
    return m_file;
}

void SaveData::LoadFile() {
    const std::string version = GetWorld().App().Version();
    m_loadedSave = Save();

    // Stays empty unless the text was read as a save, so the one test below covers both a missing
    // and an unreadable file.
    std::optional<Save> loaded;
    File().Read([&](std::string_view text) -> engine::Outcome {
        engine::Result<Save> read = Save::FromJsonText(text);
        if (!read) {
            return engine::Unexpected(read.error());
        }
        loaded = std::move(read).value();
        return {};
    });

    if (loaded) {
        m_loadedSave = std::move(*loaded);
        // Any difference counts, a step back to an older version too. A save marked "1.2" read by
        // "1.3" turns a hi-score of 500 into 0, but keeps the record itself.
        if (m_loadedSave.m_saveVersion != version) {
            // A new version of the game starts the hi-scores afresh; boxes and unlocks stay.
            m_loadedSave.m_saveVersion = version;
            for (auto& record : m_loadedSave.m_stageRecords) {
                record.m_hiScore = 0;
                record.m_hiScoreHard = 0;
            }
        }
    } else {
        m_loadedSave.m_saveVersion = version;
    }

    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    if (manager != nullptr && manager->m_weaponData != nullptr && manager->m_stageData != nullptr) {
        m_loadedSave.UpdateSave(*manager->m_weaponData, *manager->m_stageData);
    }
    // Written even when nothing was added, so that a new version mark and cleared scores are on
    // disk before the first run ends.
    SaveFile();
}

void SaveData::SaveFile() {
    if (const engine::Outcome written = File().Write(m_loadedSave.ToJsonText()); !written) {
        engine::Log::Error("Save file {} not written: {}", SavePath().string(), written.error());
        return;
    }
    if (engine::EventLog* events = GetWorld().Events()) {
        events->Write(GetWorld().GetTime().GameTime(), "save_written");
    }
}

} // namespace game
