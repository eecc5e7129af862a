#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/Declarations.h"

namespace game {

// Destroys its scene object lifeTime seconds of game time after its start. The object is destroyed,
// not returned to a pool; deactivating it first stops the countdown with its routines.
class DelayedDestroy : public engine::Component {
public:
    float lifeTime = 0.0f;

    static void DeclareFields(engine::ComponentFields<DelayedDestroy>& fields);

    void Start() override;

private:
    engine::Routine DestroyLater();
};

} // namespace game
