#pragma once

#include "engine/data/Declarations.h"
#include "engine/data/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TextKey.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The game's four data tables. Each is a data asset with one ordered list `data`; an entry is
// addressed by its index or found by its m_name.
namespace game {

struct WeaponData {
    enum class WeaponUnlockCondition : int32_t { None = 0, Boxes = 1, Score = 2, Disabled = 3 };

    struct WeaponDataEntry {
        std::string m_name;
        const engine::Template* m_prefab = nullptr;
        const engine::Sprite* m_sprite = nullptr;
        WeaponUnlockCondition m_unlockCondition = WeaponUnlockCondition::None;
        int32_t m_unlockValue = 0;
        // The weapon's name as players see it (the menus, the HUD, the unlock message).
        engine::TextKey m_displayName{};

        static void Declare(engine::RecordFields<WeaponDataEntry>& fields);
    };

    std::vector<WeaponDataEntry> data;

    static void Declare(engine::RecordFields<WeaponData>& fields);
};

struct EnemyData {
    struct EnemyDataEntry {
        std::string m_name;
        int32_t m_weight = 0;
        float m_spawnMin = 0.0f;
        float m_spawnMax = 0.0f;
        float m_spawnMultiplierPerLevel = 0.0f;
        bool m_disabled = false;

        static void Declare(engine::RecordFields<EnemyDataEntry>& fields);
    };

    std::vector<EnemyDataEntry> data;

    static void Declare(engine::RecordFields<EnemyData>& fields);
};

struct BossData {
    struct BossDataEntry {
        std::string m_name;
        bool m_specialBoss = false;
        bool m_disabled = false;
        // The boss's name on its health bar.
        engine::TextKey m_displayName{};

        static void Declare(engine::RecordFields<BossDataEntry>& fields);
    };

    std::vector<BossDataEntry> data;

    static void Declare(engine::RecordFields<BossData>& fields);
};

struct StageData {
    struct StageDataEntry {
        std::string m_name;
        const engine::Sprite* m_thumbnail = nullptr;
        std::string m_bgm;
        bool m_needUnlock = false;
        int32_t m_stageIndex = 0;
        // The stage's name in the stage menu (m_name is the key of its save record).
        engine::TextKey m_displayName{};

        static void Declare(engine::RecordFields<StageDataEntry>& fields);
    };

    std::vector<StageDataEntry> data;

    static void Declare(engine::RecordFields<StageData>& fields);
};

// The first entry with this name, or none.
template <class Table> const auto* FindEntry(const Table& table, std::string_view name) {
    for (const auto& entry : table.data) {
        if (entry.m_name == name) {
            return &entry;
        }
    }
    return static_cast<const typename decltype(table.data)::value_type*>(nullptr);
}

} // namespace game

template <> struct engine::EnumNames<game::WeaponData::WeaponUnlockCondition> {
    static constexpr std::array<std::string_view, 4> kNames = {"None", "Boxes", "Score", "Disabled"};
};
