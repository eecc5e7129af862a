#pragma once

namespace engine {

class World;

// A service that takes part in the frame beside the components: input at the start, physics after
// the components' physics step, rendering after the after-all-updates step. Systems are called in
// the order they were added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;

    virtual void BeginFrame(World&) {}
    // After every component's physics step and before any system's FixedStep: systems that move
    // bodies (navigation agents) do so here, so that their moves count in the same physics step as
    // the components' own velocities and moves.
    virtual void MoveBodies(World&, float) {}
    // After every component's physics step, with the fixed step in seconds.
    virtual void FixedStep(World&, float) {}
    virtual void Render(World&) {}
    // Before the objects of a scene are torn down by a single-mode load.
    virtual void BeforeSceneUnload(World&) {}
    // Once a loaded scene's objects are all built, still within the load: work that must be done
    // before the scene's first play frame (a navigation mesh) is done here.
    virtual void AfterSceneLoad(World&) {}
};

} // namespace engine
