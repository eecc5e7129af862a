#include "game/persistence/SaveData.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/TextFile.h"
#include "game/core/GameManager.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {
using engine::Json;

bool ReadInt(const Json& value, int32_t& out) {
    if (!value.is_number_integer()) {
        return false;
    }
    const auto number = value.get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    out = static_cast<int32_t>(number);
    return true;
}

// Reads the key into out when present; false when present with the wrong type.
template <class Read> bool ReadKey(const Json& object, const char* key, Read read) {
    const auto it = object.find(key);
    return it == object.end() || read(*it);
}
} // namespace

void SaveData::Save::UpdateSave(const WeaponData& weapons, const StageData& stages) {
    for (const auto& weapon : weapons.data) {
        if (weapon.m_unlockCondition == WeaponData::WeaponUnlockCondition::None && !IsWeaponUnlocked(weapon.m_name)) {
            m_unlockedWeapons.push_back(weapon.m_name);
        }
    }
    for (const auto& stage : stages.data) {
        const bool hasRecord = std::any_of(m_stageRecords.begin(), m_stageRecords.end(),
                                           [&](const StageRecord& record) { return record.m_name == stage.m_name; });
        if (!hasRecord) {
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
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = "expected a save object, found " + engine::JsonTypeName(json);
        return std::nullopt;
    }
    Save save;
    auto wrongType = [&](const char* key) {
        error = std::string("\"") + key + "\" has the wrong type";
        return std::nullopt;
    };
    if (!ReadKey(json, "m_saveVersion", [&](const Json& v) {
            return v.is_string() && (save.m_saveVersion = v.get<std::string>(), true);
        })) {
        return wrongType("m_saveVersion");
    }
    if (!ReadKey(json, "m_boxesCollected", [&](const Json& v) { return ReadInt(v, save.m_boxesCollected); })) {
        return wrongType("m_boxesCollected");
    }
    if (!ReadKey(json, "m_unlockedWeapons", [&](const Json& v) {
            return v.is_array() && std::all_of(v.begin(), v.end(), [&](const Json& name) {
                       return name.is_string() && (save.m_unlockedWeapons.push_back(name.get<std::string>()), true);
                   });
        })) {
        return wrongType("m_unlockedWeapons");
    }
    if (!ReadKey(json, "m_unlockedStages", [&](const Json& v) {
            return v.is_array() && std::all_of(v.begin(), v.end(), [&](const Json& index) {
                       int32_t value = 0;
                       return ReadInt(index, value) && (save.m_unlockedStages.push_back(value), true);
                   });
        })) {
        return wrongType("m_unlockedStages");
    }
    if (!ReadKey(json, "m_stageRecords", [&](const Json& v) {
            return v.is_array() && std::all_of(v.begin(), v.end(), [&](const Json& entry) {
                       if (!entry.is_object()) {
                           return false;
                       }
                       StageRecord record;
                       const bool ok =
                           ReadKey(entry, "m_name",
                                   [&](const Json& n) { return n.is_string() && (record.m_name = n.get<std::string>(), true); }) &&
                           ReadKey(entry, "m_hiScore", [&](const Json& n) { return ReadInt(n, record.m_hiScore); }) &&
                           ReadKey(entry, "m_hiScoreHard", [&](const Json& n) { return ReadInt(n, record.m_hiScoreHard); });
                       return ok && (save.m_stageRecords.push_back(std::move(record)), true);
                   });
        })) {
        return wrongType("m_stageRecords");
    }
    return save;
}

std::filesystem::path SaveData::SavePath() const {
    return GetWorld().App().PersistentDataPath() / kFileName;
}

void SaveData::LoadFile() {
    const std::string version = GetWorld().App().Version();
    const auto path = SavePath();
    m_loadedSave = Save();
    m_writeBlocked = false;

    std::error_code existsError;
    const bool exists = std::filesystem::exists(path, existsError);
    std::optional<Save> loaded;
    if (exists) {
        if (const auto text = engine::ReadTextFile(path)) {
            std::string problem;
            loaded = Save::FromJsonText(*text, problem);
            if (!loaded) {
                const auto kept = engine::SetAsideCorruptFile(path);
                engine::Log::Error("Save file {} is not a readable save ({}); {}; starting a new save", path.string(),
                                   problem, kept ? "kept it as " + kept->string() : std::string("could not move it aside"));
                m_writeBlocked = !kept;
            }
        } else {
            engine::Log::Error("Save file {} cannot be read; playing without saving so it is not overwritten",
                               path.string());
            m_writeBlocked = true;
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

    const GameManager* manager = GameManager::m_game.Get();
    if (manager != nullptr && manager->m_weaponData != nullptr && manager->m_stageData != nullptr) {
        m_loadedSave.UpdateSave(*manager->m_weaponData, *manager->m_stageData);
    }
    SaveFile();
}

void SaveData::SaveFile() {
    if (m_writeBlocked) {
        engine::Log::Error("Save file {} not written: the existing file could not be read", SavePath().string());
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
