#pragma once

namespace engine {

// The scene loading a world's frame drives: a pending scene switch is applied right after the
// frame's input, and background loads advance at the frame's end. The scene manager is one; the world
// holds it without knowing how scenes are read or built.
class SceneFlow {
public:
    virtual ~SceneFlow() = default;

    virtual void ApplyPendingSwitch() = 0;
    virtual void AdvanceBackgroundLoads() = 0;
};

} // namespace engine
