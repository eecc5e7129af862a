#pragma once

#include "engine/core/SceneObject.h"
#include "engine/data/FieldCodec.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// A component field decoded from a template or scene: writes its value into a new instance.
using FieldApplier = std::function<void(Component&, const InstanceContext&)>;

struct ComponentFieldDecl {
    std::string name;
    std::function<FieldApplier(const Json&, DecodeContext&)> decode;
};

// What the loader knows about a component type that data files may name: how to add it to an
// object, its data fields (its bases' first) and the types it can stand for.
struct ComponentType {
    std::string name;
    std::vector<std::type_index> lineage; // the type itself, then its registered bases
    std::function<Component&(SceneObject&)> addTo;
    std::vector<ComponentFieldDecl> fields;

    const ComponentFieldDecl* FindField(std::string_view fieldName) const;
    bool IsA(std::type_index type) const;
};

// The builder a component's DeclareFields receives. Each component lists its data fields once, next
// to the class; the default of a field is its member's initialiser:
//
//     static void DeclareFields(ComponentFields<PoolableObject>& fields) {
//         fields.Field("m_autoDisable", &PoolableObject::m_autoDisable)
//               .Field("m_lifetime", &PoolableObject::m_lifetime);
//     }
template <class T> class ComponentFields {
public:
    explicit ComponentFields(ComponentType& type) : m_type(type) {}

    template <class V, class Owner> ComponentFields& Field(std::string name, V Owner::*member) {
        return Add<V, Owner>(std::move(name), member, nullptr);
    }
    // A field whose value must pass a check: check returns what is wrong with a value read from a
    // file, or an empty string for a good one; a bad value is a load error at the field's place.
    template <class V, class Owner>
        requires std::is_same_v<typename FieldCodec<V>::Stored, V>
    ComponentFields& Field(std::string name, V Owner::*member,
                           std::type_identity_t<std::string (*)(const V&)> check) {
        return Add<V, Owner>(std::move(name), member, check);
    }

private:
    template <class V, class Owner>
    ComponentFields& Add(std::string name, V Owner::*member, std::string (*check)(const V&)) {
        static_assert(std::is_base_of_v<Owner, T>);
        m_type.fields.push_back(
            {std::move(name), [member, check](const Json& json, DecodeContext& context) -> FieldApplier {
                 auto stored = FieldCodec<V>::Decode(json, context);
                 if constexpr (std::is_same_v<typename FieldCodec<V>::Stored, V>) {
                     if (check != nullptr) {
                         if (const std::string problem = check(stored); !problem.empty()) {
                             context.Fail(problem);
                         }
                     }
                 } else {
                     (void)check; // only plain values have checks
                 }
                 return [member, stored = std::move(stored)](Component& component, const InstanceContext& instance) {
                     FieldCodec<V>::Apply(stored, static_cast<T&>(component).*member, &instance);
                 };
             }});
        return *this;
    }

    ComponentType& m_type;
};

template <class T>
concept DeclaresFields = requires(ComponentFields<T>& fields) { T::DeclareFields(fields); };

// The component types data files may name, registered once at start-up (each subsystem has a
// Register...Types function).
class TypeRegistry {
public:
    // Registers T under name; Base (registered before) passes on its fields and lineage.
    template <class T, class Base = void> ComponentType& Register(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->lineage.emplace_back(typeid(T));
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>);
            const ComponentType* base = Find(typeid(Base));
            if (base == nullptr) {
                throw std::logic_error("register " + std::string(typeid(Base).name()) + " before " + type->name);
            }
            type->lineage.insert(type->lineage.end(), base->lineage.begin(), base->lineage.end());
            type->fields = base->fields;
        }
        type->addTo = [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
        if constexpr (DeclaresFields<T>) {
            ComponentFields<T> builder(*type);
            T::DeclareFields(builder);
        }
        return Add(std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    // The registered name of a type, for messages; a raw name when unregistered.
    std::string NameOf(std::type_index type) const;

private:
    ComponentType& Add(std::unique_ptr<ComponentType> type);

    std::vector<std::unique_ptr<ComponentType>> m_types;
    std::unordered_map<std::string, ComponentType*> m_byName;
    std::unordered_map<std::type_index, ComponentType*> m_byType;
};

} // namespace engine
