/*
 * Keeps spawned objects for reuse, with one pool per entry of the data table. SpawnObject finds
 * the pool by name, takes an idle instance through TakeIdle or instantiates the template, and ends
 * with the instance's OnSpawn. The way back starts in PoolableObject, which calls MarkIdle when
 * its object goes inactive. Each instance carries its pool's index and its position in m_pool, so
 * entries are not removed singly; ClearPool empties whole pools.
 */
#include "game/core/ObjectPooler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/GameServices.h"

namespace game {

ObjectPooler::Slot& ObjectPooler::Of(engine::World& world) {
    return world.Service<Slot>();
}

void ObjectPoolData::ObjectPoolDataEntry::Declare(engine::RecordFields<ObjectPoolDataEntry>& fields) {
    fields.Field("m_name", &ObjectPoolDataEntry::m_name).Field("m_prefab", &ObjectPoolDataEntry::m_prefab);
}

void ObjectPoolData::Declare(engine::RecordFields<ObjectPoolData>& fields) {
    fields.Field("data", &ObjectPoolData::data);
}

void ObjectPooler::DeclareFields(engine::ComponentFields<ObjectPooler>& fields) {
    fields.Field("m_data", &ObjectPooler::m_data);
}

void ObjectPooler::OnCreate() {
    // If the claim on the world's slot fails, no pools are built and SpawnObject finds no name on
    // this component.
    if (!ClaimSoleInstance(Of(GetWorld()).m_pooler, *this)) {
        return;
    }
    m_pools.clear();
    m_poolByName.clear();
    if (m_data == nullptr) {
        return;
    }
    for (const auto& entry : m_data->data) {
        // The first pool of a name wins, as a scan in table order would find it.
        m_poolByName.emplace(entry.m_name, static_cast<uint32_t>(m_pools.size()));
        // Every entry gets a pool, even where a name repeats, so pool indices match table indices.
        // With the names A, B, A the map holds A at 0 and B at 1, and no lookup leads to pool 2.
        m_pools.push_back({entry.m_name, entry.m_prefab, {}, {}});
    }
}

// A position that no longer fits is ignored: after ClearPool m_pool is empty, so even position 0
// is out of range.
void ObjectPooler::MarkIdle(PoolableObject& instance) {
    if (instance.m_poolIndex >= m_pools.size()) {
        return;
    }
    ObjectPool& pool = m_pools[instance.m_poolIndex];
    // Compared by id and address: the instance is at hand, so the object table need not be read.
    if (instance.m_instanceIndex < pool.m_pool.size() &&
        pool.m_pool[instance.m_instanceIndex] == engine::Ref<PoolableObject>(instance)) {
        pool.m_idle.Add(instance.m_instanceIndex);
    }
}

// A position leaves the idle set when taken, whether or not its instance can be used. One that
// turns out to be active is not lost, since its next deactivation adds it again through MarkIdle.
PoolableObject* ObjectPooler::TakeIdle(ObjectPool& pool) {
    while (const std::optional<uint32_t> index = pool.m_idle.TakeSmallest()) {
        PoolableObject* instance = pool.m_pool[*index].Get();
        if (instance == nullptr) {
            continue; // destroyed with a parent
        }
        if (!instance->GetObject().IsActiveInHierarchy() && !instance->GetObject().IsDestroyPending()) {
            return instance;
        }
    }
    return nullptr;
}

engine::SceneObject* ObjectPooler::SpawnObject(std::string_view name, engine::Vec3 position,
                                               engine::Vec3 eulerAngles, engine::Transform* parent) {
    const auto found = m_poolByName.find(name);
    if (found == m_poolByName.end()) {
        engine::Log::Error("No ObjectPoolData entry for {}", name);
        return nullptr;
    }
    const uint32_t poolIndex = found->second;
    ObjectPool& pool = m_pools[poolIndex];

    PoolableObject* instance = TakeIdle(pool);
    if (instance == nullptr) {
        if (pool.m_prefab == nullptr) {
            engine::Log::Error("Pool {} has no template", name);
            return nullptr;
        }
        engine::SceneObject* parentObject = parent != nullptr ? &parent->GetObject() : nullptr;
        engine::SceneObject& made =
            GetWorld().Instantiate(*pool.m_prefab, position, eulerAngles.z, parentObject);
        instance = made.GetComponent<PoolableObject>();
        if (instance == nullptr) {
            engine::Log::Error("Pool {}: template {} has no PoolableObject", name, pool.m_prefab->Name());
            // Without the component the object could never report itself idle, so it is not kept.
            GetWorld().Destroy(made);
            return nullptr;
        }
        instance->m_pooler = this;
        instance->m_poolIndex = poolIndex;
        // The size before the append is the new instance's position: the fourth instance gets 3.
        instance->m_instanceIndex = static_cast<uint32_t>(pool.m_pool.size());
        pool.m_pool.emplace_back(instance);
    } else {
        engine::Transform& transform = instance->GetTransform();
        transform.SetPosition(position);
        transform.SetRotation(eulerAngles.z);
        transform.SetParent(parent, true);
    }
    // Comes last, so that a reused object is activated at its new place and under its new parent.
    instance->OnSpawn();
    return &instance->GetObject();
}

void ObjectPooler::ClearPool() {
    for (ObjectPool& pool : m_pools) {
        for (const auto& instance : pool.m_pool) {
            if (PoolableObject* alive = instance.Get()) {
                // The link is cut before the destroy, so an OnDisable that follows finds no pooler
                // and marks nothing in a pool being emptied.
                alive->m_pooler = nullptr;
                GetWorld().Destroy(alive->GetObject());
            }
        }
        pool.m_pool.clear();
        pool.m_idle.Clear();
    }
}

} // namespace game
