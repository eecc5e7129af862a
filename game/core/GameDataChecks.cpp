#include "game/core/GameDataChecks.h"

#include "engine/data/AssetDatabase.h"
#include "engine/input/InputMap.h"
#include "game/audio/AudioData.h"
#include "game/core/CodeNames.h"
#include "game/core/GameData.h"
#include "game/core/ObjectPooler.h"
#include "game/services/DesktopLoginService.h"
#include "game/services/SignInScreen.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

namespace {
// Every entry that can appear in a run has a pool object named prefix + its name.
template <class Table>
void CheckPoolNames(const engine::AssetDatabase& assets, std::string_view tableName, const Table& table,
                    const ObjectPoolData& pools, std::string_view prefix) {
    engine::DecodeContext context = assets.TableContext(tableName);
    auto data = context.Enter("data");
    for (size_t i = 0; i < table.data.size(); ++i) {
        const auto& entry = table.data[i];
        if (entry.m_disabled) {
            continue;
        }
        auto position = context.Enter(i);
        auto field = context.Enter("m_name");
        const std::string pool = std::string(prefix) + entry.m_name;
        if (FindEntry(pools, pool) == nullptr) {
            context.Fail("no pool named \"" + pool + "\" in ObjectPoolData for it");
        }
    }
}
// The name must be an entry of the table, when the game has that table.
template <class Table>
void RequireEntry(const std::string& name, const char* tableName, const char* what,
                  engine::DecodeContext& context) {
    const Table* table = context.Assets() != nullptr ? context.Assets()->Find<Table>(tableName) : nullptr;
    if (table != nullptr && !name.empty() && FindEntry(*table, name) == nullptr) {
        context.Fail("no " + std::string(what) + " named \"" + name + "\" in " + tableName);
    }
}

template <class Table>
void RequireEntries(const std::vector<std::string>& names, const char* tableName, const char* what,
                    engine::DecodeContext& context) {
    for (size_t i = 0; i < names.size(); ++i) {
        auto element = context.Enter(i);
        RequireEntry<Table>(names[i], tableName, what, context);
    }
}
// The object or one below it (its own or its template's) carries a component of this type.
bool Holds(const engine::NodeData& node, std::type_index type) {
    if (node.source != nullptr && Holds(node.source->Root(), type)) {
        return true;
    }
    return std::any_of(node.components.begin(), node.components.end(),
                       [type](const auto& component) { return component.type->IsA(type); }) ||
           std::any_of(node.children.begin(), node.children.end(),
                       [type](const engine::NodeData& child) { return Holds(child, type); });
}
} // namespace

void CheckRequiredAssets(const engine::AssetDatabase& assets) {
    const std::filesystem::path first = assets.Folders().empty() ? "" : assets.Folders().front();
    if (assets.Find<engine::InputMap>(engine::InputMap::kAssetName) == nullptr) {
        throw engine::DataError((first / "input.json").string(), "",
                                "missing from every asset folder: without the input map nothing can be "
                                "controlled");
    }
    const std::string signIn = DesktopLoginService::kSignInTemplate;
    const engine::Template* screen = assets.Find<engine::Template>(signIn);
    if (screen == nullptr) {
        throw engine::DataError((first / "templates").string(), "",
                                "no template named \"" + signIn +
                                    "\" in any asset folder: the sign-in screen of the first start is built "
                                    "from it");
    }
    if (!Holds(screen->Root(), typeid(SignInScreen))) {
        throw engine::DataError(screen->File(), "", "has no SignInScreen component");
    }
}

void SoundName(const std::string& name, engine::DecodeContext& context) {
    RequireEntry<SFXData>(name, "SFXData", "sound", context);
}

void SoundNames(const std::vector<std::string>& names, engine::DecodeContext& context) {
    RequireEntries<SFXData>(names, "SFXData", "sound", context);
}

void MusicName(const std::string& name, engine::DecodeContext& context) {
    RequireEntry<BGMData>(name, "BGMData", "music track", context);
}

void PoolName(const std::string& name, engine::DecodeContext& context) {
    RequireEntry<ObjectPoolData>(name, "ObjectPoolData", "pool", context);
}

void PoolNames(const std::vector<std::string>& names, engine::DecodeContext& context) {
    RequireEntries<ObjectPoolData>(names, "ObjectPoolData", "pool", context);
}

void CheckCodeNames(const engine::AssetDatabase& assets) {
    const auto require = [&assets]<class Table>(const Table* table, const char* tableName, const char* what,
                                                const std::string& name) {
        if (table != nullptr && FindEntry(*table, name) == nullptr) {
            assets.TableContext(tableName).Fail("no " + std::string(what) + " named \"" + name + "\" in " +
                                                tableName + ", which the game's code asks for");
        }
    };
    const auto scenes = engine::AssetDatabase::SceneNames(assets.Folders());
    for (const CodeName& code : CodeNames()) {
        switch (code.table) {
        case NameTable::ObjectPool:
            require(assets.Find<ObjectPoolData>("ObjectPoolData"), "ObjectPoolData", "pool", code.name);
            break;
        case NameTable::Sound:
            require(assets.Find<SFXData>("SFXData"), "SFXData", "sound", code.name);
            break;
        case NameTable::Music:
            require(assets.Find<BGMData>("BGMData"), "BGMData", "music track", code.name);
            break;
        case NameTable::Scene:
            if (!scenes.empty() && !std::binary_search(scenes.begin(), scenes.end(), code.name)) {
                throw engine::DataError(
                    (assets.Folders().empty() ? std::filesystem::path() : assets.Folders().front() / "scenes")
                        .string(),
                    "", "no scene named \"" + code.name + "\", which the game's code loads");
            }
            break;
        }
    }
}

void CheckTableReferences(const engine::AssetDatabase& assets) {
    const auto* stages = assets.Find<StageData>("StageData");
    const auto* music = assets.Find<BGMData>("BGMData");
    if (stages != nullptr && music != nullptr) {
        engine::DecodeContext context = assets.TableContext("StageData");
        auto data = context.Enter("data");
        for (size_t i = 0; i < stages->data.size(); ++i) {
            auto position = context.Enter(i);
            auto field = context.Enter("m_bgm");
            const std::string& track = stages->data[i].m_bgm;
            if (FindEntry(*music, track) == nullptr) {
                context.Fail("no music track named \"" + track + "\" in BGMData");
            }
        }
    }
    if (const auto* pools = assets.Find<ObjectPoolData>("ObjectPoolData")) {
        if (const auto* enemies = assets.Find<EnemyData>("EnemyData")) {
            CheckPoolNames(assets, "EnemyData", *enemies, *pools, "Enemy_");
        }
        if (const auto* bosses = assets.Find<BossData>("BossData")) {
            CheckPoolNames(assets, "BossData", *bosses, *pools, "Boss_");
        }
    }
}

} // namespace game
