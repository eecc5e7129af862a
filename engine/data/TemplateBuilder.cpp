/*
 * Turns decoded node data into live objects. Build walks the nodes recursively, creating objects
 * and components at once but only queuing their field values, each with the scope its paths start
 * from. Finish then applies the queue, ends construction and activates the roots, so a reference
 * may lead to an object built later than the one holding it. The queue points into the node data,
 * which must therefore stay alive and unchanged until Finish.
 */
#include "engine/data/TemplateBuilder.h"

#include <typeindex>

namespace engine {

SceneObject* TemplateBuilder::Scope::Resolve(std::string_view path) const {
    if (m_root != nullptr) {
        return m_root->FindChild(path);
    }
    // In a scene the first name picks a root.
    while (path.starts_with("./")) {
        path.remove_prefix(2);
    }
    const size_t slash = path.find('/');
    // "Player/Arm/Hand" picks the root named Player and looks up "Arm/Hand" below it. The first
    // root with a matching name decides, even if the rest is not found there.
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneObject* root : m_roots) {
        if (root->Name() == first) {
            return root->FindChild(rest);
        }
    }
    return nullptr;
}

SceneObject& TemplateBuilder::NewObject(SceneObject* parent) {
    auto& objects = m_world.m_objects;
    // The unique_ptr keeps the object's address fixed while the list grows, so the references and
    // pointers taken here remain good.
    objects.push_back(std::make_unique<SceneObject>(m_world, std::string()));
    SceneObject& object = *objects.back();
    object.m_underConstruction = true;
    if (parent != nullptr) {
        object.GetTransform().SetParent(&parent->GetTransform(), false);
    }
    m_built.push_back(&object);
    return object;
}

// Creates a node's object, or the whole instance it refers to, then lays the node's own values on
// top. Inner values are queued before outer ones, and Finish applies them in that order, so the
// outermost file has the last word.
SceneObject& TemplateBuilder::Build(const NodeData& node, SceneObject* parent, Scope*& scope) {
    SceneObject* object = nullptr;
    if (node.source != nullptr) {
        // The instance's own values resolve from the instance root; this node's additions and
        // overrides resolve from the file that wrote them.
        Scope* inner = &m_scopes.emplace_back(nullptr);
        // The scope starts empty because the instance root does not exist yet. It is filled in
        // place afterwards, and a deque does not move its elements when it grows at the end, so
        // assignments queued in between see the finished scope.
        object = &Build(node.source->Root(), parent, inner);
        *inner = Scope(object);
        // An instance whose template leaves its root unnamed takes the template's name; a name
        // given by this node still replaces it below.
        if (!node.source->Root().name) {
            object->SetName(node.source->Name());
        }
    } else {
        object = &NewObject(parent);
    }

    if (node.name) {
        object->SetName(*node.name);
    }
    if (node.tag) {
        object->SetTag(*node.tag);
    }
    if (node.layer) {
        object->SetLayer(*node.layer);
    }
    if (node.active) {
        // Only the flag is stored here; activation waits for Finish.
        object->m_activeSelf = *node.active;
    }
    Transform& transform = object->GetTransform();
    if (node.position) {
        transform.SetLocalPosition(*node.position);
    }
    if (node.rotation) {
        transform.SetLocalRotation(*node.rotation);
    }
    if (node.scale) {
        transform.SetLocalScale(*node.scale);
    }
    for (const auto& component : node.components) {
        Component& added = component.type->addTo(*object);
        m_assignments.push_back({&component.values, &added, scope});
    }
    for (const NodeData& child : node.children) {
        Build(child, object, scope);
    }
    for (const auto& override : node.overrides) {
        SceneObject* target = object->FindChild(override.path);
        // The front of the lineage is the component type itself, so the match is exact: a derived
        // component does not count, and only the first match receives the values. The target's
        // path starts at the instance root, while paths inside the values use the outer scope.
        const std::type_index wanted = override.type->lineage.front();
        for (Component* component : target->Components()) {
            const Component& present = *component;
            if (std::type_index(typeid(present)) == wanted) {
                m_assignments.push_back({&override.values, component, scope});
                break;
            }
        }
    }
    return *object;
}

SceneObject& TemplateBuilder::AddTemplate(const Template& original, SceneObject* parent) {
    Scope* scope = &m_scopes.emplace_back(nullptr);
    SceneObject& root = Build(original.Root(), parent, scope);
    *scope = Scope(&root);
    if (!original.Root().name) {
        root.SetName(original.Name());
    }
    m_roots.push_back(&root);
    return root;
}

void TemplateBuilder::AddScene(const SceneData& scene) {
    Scope* scope = &m_scopes.emplace_back(nullptr);
    // All roots share one scope, so a field in one root can refer to an object under another,
    // whatever their order in the file.
    for (const NodeData& node : scene.roots) {
        SceneObject& root = Build(node, nullptr, scope);
        scope->AddRoot(&root);
        m_roots.push_back(&root);
    }
}

std::vector<SceneObject*> TemplateBuilder::Finish() {
    for (const Assignment& assignment : m_assignments) {
        for (const FieldApplier& apply : *assignment.values) {
            apply(*assignment.component, *assignment.scope);
        }
    }
    // Construction ends for every object before the first root is activated, so no activation step
    // meets one still marked as being built.
    for (SceneObject* object : m_built) {
        object->m_underConstruction = false;
    }
    for (SceneObject* root : m_roots) {
        root->RefreshActivity();
    }
    m_assignments.clear();
    m_built.clear();
    m_scopes.clear();
    return std::exchange(m_roots, {});
}

SceneObject& World::Instantiate(const Template& original, Vec3 position, float rotation,
                                SceneObject* parent) {
    TemplateBuilder builder(*this);
    SceneObject& root = builder.AddTemplate(original, parent);
    // Set after the build to replace the template root's own placement, and before Finish so that
    // the object is in place when its activation steps run.
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(rotation);
    builder.Finish();
    return root;
}

} // namespace engine
