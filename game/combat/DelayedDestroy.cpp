/*
 * Waits lifeTime seconds in a routine begun at Start, then has the world destroy the object that
 * carries the component, with no per-frame step of its own.
 */
#include "game/combat/DelayedDestroy.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void DelayedDestroy::DeclareFields(engine::ComponentFields<DelayedDestroy>& fields) {
    fields.Field("lifeTime", &DelayedDestroy::lifeTime);
}

void DelayedDestroy::Start() {
    StartRoutine(DestroyLater());
}

engine::Routine DelayedDestroy::DestroyLater() {
    co_await engine::WaitForSeconds{lifeTime};
    GetWorld().Destroy(GetObject());
}

} // namespace game
