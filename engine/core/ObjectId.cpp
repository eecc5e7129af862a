/*
 * Keeps the one slot table behind object ids: the SceneObject constructor enters its pointer, the
 * destructor removes it, and an id in between resolves to that pointer.
 */
#include "engine/core/ObjectId.h"

#include <cassert>

namespace engine {

SlotTable<SceneObject*, SceneObject>& ObjectTable::Table() {
    static SlotTable<SceneObject*, SceneObject> table;
    return table;
}

ObjectId ObjectTable::Register(SceneObject* object) {
    return Table().Insert(object);
}

void ObjectTable::Release(ObjectId id) {
    assert(Table().Find(id) != nullptr);
    Table().Erase(id);
}

SceneObject* ObjectTable::Resolve(ObjectId id) {
    SceneObject* const* object = Table().Find(id);
    return object != nullptr ? *object : nullptr;
}

} // namespace engine
