#pragma once

namespace engine {

class Camera;
struct DrawContext;

// Something drawn over the screen rather than in the world: a UI canvas. It is drawn either with a
// camera, sorted among that camera's renderers, or, without one, over everything the cameras drew.
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;

    // The camera the layer is drawn with; none for an overlay.
    virtual const Camera* LayerCamera() const = 0;
    virtual int SortingLayerIndex() const = 0;
    virtual int SortingOrder() const = 0;
    // Distance in front of its camera, for sorting among world renderers.
    virtual float LayerDistance() const = 0;
    // Brings the layout up to date with what changed during the frame; called before drawing.
    virtual void PrepareLayer() = 0;
    virtual void DrawLayer(const DrawContext& context) = 0;
};

} // namespace engine
