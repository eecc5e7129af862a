#include "game/persistence/SaveData.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventLog.h"
#include "game/core/GameManager.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace game {

namespace {
using engine::Json;
using StageRecord = SaveData::Save::StageRecord;

// Readers of one JSON value into a field; each returns false when the value has the wrong type.
bool ReadString(const Json& value, std::string& out) {
    if (!value.is_string()) {
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// A whole number in range; one written as 7.0 is whole too.
bool ReadInt(const Json& value, int32_t& out) {
    const std::optional<int32_t> number = engine::WholeNumber<int32_t>(value);
    if (!number) {
        return false;
    }
    out = *number;
    return true;
}

template <class T, class Read> bool ReadList(const Json& value, std::vector<T>& out, Read read) {
    if (!value.is_array()) {
        return false;
    }
    for (const Json& element : value) {
        T item{};
        if (!read(element, item)) {
            return false;
        }
        out.push_back(std::move(item));
    }
    return true;
}

// A key that is absent keeps the field's default; one that is present must read.
template <class T, class Read> bool ReadKey(const Json& object, const char* key, T& out, Read read) {
    const auto it = object.find(key);
    return it == object.end() || read(*it, out);
}

bool ReadStageRecord(const Json& value, StageRecord& out) {
    return value.is_object() && ReadKey(value, "m_name", out.m_name, ReadString) &&
           ReadKey(value, "m_hiScore", out.m_hiScore, ReadInt) &&
           ReadKey(value, "m_hiScoreHard", out.m_hiScoreHard, ReadInt);
}
} // namespace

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
    return it != m_stageRecords.end() ? &*it : nullptr;
}

std::string SaveData::Save::ToJsonText() const {
    Json json = Json::object();
    json["m_saveVersion"] = m_saveVersion;
    json["m_boxesCollected"] = m_boxesCollected;
    json["m_unlockedWeapons"] = m_unlockedWeapons;
    json["m_unlockedStages"] = m_unlockedStages;
    Json records = Json::array();
    for (const StageRecord& record : m_stageRecords) {
        Json entry = Json::object();
        entry["m_name"] = record.m_name;
        entry["m_hiScore"] = record.m_hiScore;
        entry["m_hiScoreHard"] = record.m_hiScoreHard;
        records.push_back(std::move(entry));
    }
    json["m_stageRecords"] = std::move(records);
    // Text that is not valid UTF-8 is written with replacement characters rather than lost.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<SaveData::Save> SaveData::Save::FromJsonText(std::string_view text, std::string& error) {
    const std::optional<Json> parsed = engine::ParseJsonText(text, error);
    if (!parsed) {
        return std::nullopt;
    }
    const Json& json = *parsed;
    if (!json.is_object()) {
        error = "expected a save object, found " + engine::JsonTypeName(json);
        return std::nullopt;
    }
    Save save;
    const char* wrong = nullptr;
    if (!ReadKey(json, "m_saveVersion", save.m_saveVersion, ReadString)) {
        wrong = "m_saveVersion";
    } else if (!ReadKey(json, "m_boxesCollected", save.m_boxesCollected, ReadInt)) {
        wrong = "m_boxesCollected";
    } else if (!ReadKey(json, "m_unlockedWeapons", save.m_unlockedWeapons,
                        [](const Json& v, auto& out) { return ReadList(v, out, ReadString); })) {
        wrong = "m_unlockedWeapons";
    } else if (!ReadKey(json, "m_unlockedStages", save.m_unlockedStages,
                        [](const Json& v, auto& out) { return ReadList(v, out, ReadInt); })) {
        wrong = "m_unlockedStages";
    } else if (!ReadKey(json, "m_stageRecords", save.m_stageRecords,
                        [](const Json& v, auto& out) { return ReadList(v, out, ReadStageRecord); })) {
        wrong = "m_stageRecords";
    }
    if (wrong != nullptr) {
        error = std::string("\"") + wrong + "\" has the wrong type";
        return std::nullopt;
    }
    return save;
}

std::filesystem::path SaveData::SavePath() const {
    return GetWorld().App().PersistentDataPath() / kFileName;
}

void SaveData::OnCreate() {
    // A duplicate manager's save data (the start-up scene loaded again) leaves the file alone.
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    if (manager != nullptr && manager->m_saveData.Get() == this) {
        LoadFile();
    }
}

void SaveData::LoadFile() {
    const std::string version = GetWorld().App().Version();
    const auto path = SavePath();
    m_loadedSave = Save();
    m_writeBlocked = false;

    if (const int removed = engine::RemoveStaleTemporaryFiles(path); removed > 0) {
        engine::Log::Info("Removed {} temporary file(s) of an interrupted save of {}", removed,
                          path.string());
    }
    engine::FileText file = engine::ReadFileText(path);
    std::optional<Save> loaded;
    if (file.status == engine::FileText::Status::NotReadable) {
        engine::Log::Error(
            "Save file {} is not readable ({}); playing without saving so it is not overwritten",
            path.string(), file.reason);
        m_writeBlocked = true;
    } else if (file.status == engine::FileText::Status::Read) {
        std::string problem;
        loaded = Save::FromJsonText(file.text, problem);
        if (!loaded) {
            const auto kept = engine::SetAsideCorruptFile(path);
            engine::Log::Error(
                "Save file {} is not a readable save ({}); {}; starting a new save", path.string(), problem,
                kept ? "kept it as " + kept->string() : std::string("could not move it aside"));
            m_writeBlocked = !kept;
        }
    }

    if (loaded) {
        m_loadedSave = std::move(*loaded);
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
    SaveFile();
}

void SaveData::SaveFile() {
    if (m_writeBlocked) {
        engine::Log::Error("Save file {} not written: the existing file could not be read",
                           SavePath().string());
        return;
    }
    if (const auto error = engine::WriteFileAtomically(SavePath(), m_loadedSave.ToJsonText())) {
        engine::Log::Error("Save file not written: {}", *error);
        return;
    }
    if (engine::EventLog* events = GetWorld().Events()) {
        events->Write(GetWorld().GetTime().GameTime(), "save_written");
    }
}

} // namespace game
