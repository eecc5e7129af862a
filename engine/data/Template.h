#pragma once

#include "engine/core/Vec.h"
#include "engine/data/TypeRegistry.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Template;

// One object of a template or scene as decoded from its file: attributes, components with their field
// values, children, or an instance of another template with overrides.
struct NodeData {
    struct ComponentData {
        const ComponentType* type = nullptr;
        std::vector<FieldApplier> values;
    };
    // Field values for a component of a nested instance, written by the outer file: paths in them lead
    // from the outer file's root.
    struct Override {
        std::string path;
        const ComponentType* type = nullptr;
        std::vector<FieldApplier> values;
    };

    const Template* source = nullptr; // set for an instance of another template
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<float> rotation;
    std::optional<Vec3> scale;
    std::vector<ComponentData> components;
    std::vector<NodeData> children;
    std::vector<Override> overrides;
};

// A reusable tree of objects (a prefab), loaded from templates/<name>.json.
class Template {
public:
    Template(std::string name, std::string file) : m_name(std::move(name)), m_file(std::move(file)) {}

    const std::string& Name() const { return m_name; }
    const std::string& File() const { return m_file; }
    const NodeData& Root() const { return m_root; }

private:
    friend class AssetDatabase;

    enum class State { Listed, Decoding, Ready };

    std::string m_name;
    std::string m_file;
    NodeData m_root;
    State m_state = State::Listed;
    // How many templates deep its tree nests, itself included.
    int m_nesting = 1;
};

// A scene as loaded from scenes/<name>.json: its root objects.
struct SceneData {
    std::string name;
    std::string file;
    std::vector<NodeData> roots;
};

} // namespace engine
