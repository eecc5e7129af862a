#pragma once

#include "engine/core/SlotTable.h"

namespace engine {

class SceneObject;

// Identity of a scene object. Once the object is torn down its id never resolves again, even after
// its slot is reused by a new object.
using ObjectId = Handle<SceneObject>;

// The process-wide table that ids resolve through. It only maps ids to live objects; worlds own the
// objects. Everything runs on the main thread.
class ObjectTable {
public:
    static ObjectId Register(SceneObject* object);
    static void Release(ObjectId id);
    static SceneObject* Resolve(ObjectId id);

private:
    static SlotTable<SceneObject*, SceneObject>& Table();
};

} // namespace engine
