#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "engine/data/Template.h"
#include "game/core/IdlePositions.h"
#include "game/core/PoolableObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
class World;
} // namespace engine

namespace game {

// The table of pool names and the templates behind them.
struct ObjectPoolData {
    struct ObjectPoolDataEntry {
        std::string m_name;
        const engine::Template* m_prefab = nullptr;

        static void Declare(engine::RecordFields<ObjectPoolDataEntry>& fields);
    };

    std::vector<ObjectPoolDataEntry> data;

    static void Declare(engine::RecordFields<ObjectPoolData>& fields);
};

// Hands out reusable instances by pool name: the first idle instance in the order they were made,
// or a new one when all are busy. Pools grow by one and never shrink, except that ClearPool destroys
// every instance (at the start of each run). A world's scene has one pool, reached as
// ObjectPooler::Of(world).m_pooler.
//
// Finding an idle instance is no scan: each pool keeps the set of positions of instances that went
// idle, told by PoolableObject when its object is deactivated; a position is checked again when it is
// taken, since an instance may have been activated some other way.
class ObjectPooler : public engine::Component {
public:
    struct ObjectPool {
        std::string m_name;
        const engine::Template* m_prefab = nullptr;
        std::vector<engine::Ref<PoolableObject>> m_pool;
        // Positions in m_pool of instances that went idle.
        IdlePositions m_idle;
    };

    // A world's slot for the pool of its loaded scene.
    struct Slot {
        engine::Ref<ObjectPooler> m_pooler;
    };

    static Slot& Of(engine::World& world);

    const ObjectPoolData* m_data = nullptr;
    std::vector<ObjectPool> m_pools;

    static void DeclareFields(engine::ComponentFields<ObjectPooler>& fields);

    void OnCreate() override;

    // An instance of the named pool, placed, rotated (degrees about z in eulerAngles.z), under parent
    // (or the root) and spawned; none, with an error in the log, for an unknown name.
    engine::SceneObject* SpawnObject(std::string_view name, engine::Vec3 position, engine::Vec3 eulerAngles,
                                     engine::Transform* parent = nullptr);
    // Destroys every instance of every pool; the pools are empty at once.
    void ClearPool();

private:
    friend class PoolableObject;

    void MarkIdle(PoolableObject& instance);
    PoolableObject* TakeIdle(ObjectPool& pool);

    // Looked up by the caller's view of a name, with no string made for each spawn.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> m_poolByName;
};

} // namespace game
