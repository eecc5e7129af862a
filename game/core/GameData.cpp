/*
 * Binds the members of the data tables to their declared field names, and attaches value ranges
 * where a number can be judged alone. Each table declares its data list, and each entry type its
 * own fields. Rules that span fields or entries are in CoreTypes.cpp, whose checks enter data,
 * m_name and m_spawnMin by these same names to report a place, so a field renamed here must be
 * renamed there too.
 */
#include "game/core/GameData.h"

#include "engine/data/AssetCodecs.h"
#include "engine/data/Json.h"

namespace game {

void WeaponData::WeaponDataEntry::Declare(engine::RecordFields<WeaponDataEntry>& fields) {
    fields.Field("m_name", &WeaponDataEntry::m_name)
        .Field("m_prefab", &WeaponDataEntry::m_prefab)
        .Field("m_sprite", &WeaponDataEntry::m_sprite)
        .Field("m_unlockCondition", &WeaponDataEntry::m_unlockCondition)
        .Field("m_unlockValue", &WeaponDataEntry::m_unlockValue)
        .Field("m_displayName", &WeaponDataEntry::m_displayName);
}

void WeaponData::Declare(engine::RecordFields<WeaponData>& fields) {
    fields.Field("data", &WeaponData::data);
}

// Ranges judge one number at a time: m_spawnMin 80 with m_spawnMax 20 passes both, and
// CheckEnemies rejects the pair. A weight of 0 has to stay in range, since it switches an enemy
// off.
void EnemyData::EnemyDataEntry::Declare(engine::RecordFields<EnemyDataEntry>& fields) {
    fields.Field("m_name", &EnemyDataEntry::m_name)
        .Field("m_weight", &EnemyDataEntry::m_weight, engine::InRange<0, 1000>)
        .Field("m_spawnMin", &EnemyDataEntry::m_spawnMin, engine::InRange<0, 100>)
        .Field("m_spawnMax", &EnemyDataEntry::m_spawnMax, engine::InRange<0, 100>)
        .Field("m_spawnMultiplierPerLevel", &EnemyDataEntry::m_spawnMultiplierPerLevel,
               engine::InRange<0, 100>)
        .Field("m_disabled", &EnemyDataEntry::m_disabled);
}

void EnemyData::Declare(engine::RecordFields<EnemyData>& fields) {
    fields.Field("data", &EnemyData::data);
}

// Either flag keeps a boss from being drawn, but only m_disabled also frees it from needing a
// Boss_ pool.
void BossData::BossDataEntry::Declare(engine::RecordFields<BossDataEntry>& fields) {
    fields.Field("m_name", &BossDataEntry::m_name)
        .Field("m_specialBoss", &BossDataEntry::m_specialBoss)
        .Field("m_disabled", &BossDataEntry::m_disabled)
        .Field("m_displayName", &BossDataEntry::m_displayName);
}

void BossData::Declare(engine::RecordFields<BossData>& fields) {
    fields.Field("data", &BossData::data);
}

void StageData::StageDataEntry::Declare(engine::RecordFields<StageDataEntry>& fields) {
    fields.Field("m_name", &StageDataEntry::m_name)
        .Field("m_thumbnail", &StageDataEntry::m_thumbnail)
        .Field("m_bgm", &StageDataEntry::m_bgm)
        .Field("m_needUnlock", &StageDataEntry::m_needUnlock)
        .Field("m_stageIndex", &StageDataEntry::m_stageIndex)
        .Field("m_displayName", &StageDataEntry::m_displayName);
}

void StageData::Declare(engine::RecordFields<StageData>& fields) {
    fields.Field("data", &StageData::data);
}

} // namespace game
