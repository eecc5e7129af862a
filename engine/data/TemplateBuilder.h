#pragma once

#include "engine/core/World.h"
#include "engine/data/Template.h"

#include <deque>
#include <span>
#include <vector>

namespace engine {

// Builds objects from decoded templates and scenes in three passes: create the whole tree with its
// components (no steps run yet), write every field value (references resolve against the finished
// tree), then activate the roots, which runs the creation and activation steps.
class TemplateBuilder {
public:
    explicit TemplateBuilder(World& world) : m_world(world) {}

    SceneObject& AddTemplate(const Template& original, SceneObject* parent);
    void AddScene(const SceneData& scene);
    // Writes the field values and activates what was built; returns the roots.
    std::vector<SceneObject*> Finish();

private:
    // Resolves paths from a template instance's root, or from a scene's roots.
    class Scope final : public InstanceContext {
    public:
        explicit Scope(SceneObject* root) : m_root(root) {}
        void AddRoot(SceneObject* root) { m_roots.push_back(root); }
        SceneObject* Resolve(std::string_view path) const override;

    private:
        SceneObject* m_root;
        std::vector<SceneObject*> m_roots;
    };
    struct Assignment {
        const std::vector<FieldApplier>* values;
        Component* component;
        const Scope* scope;
    };

    SceneObject& Build(const NodeData& node, SceneObject* parent, Scope*& scope);
    SceneObject& NewObject(SceneObject* parent);

    World& m_world;
    std::deque<Scope> m_scopes;
    std::vector<Assignment> m_assignments;
    std::vector<SceneObject*> m_built;
    std::vector<SceneObject*> m_roots;
};

} // namespace engine
