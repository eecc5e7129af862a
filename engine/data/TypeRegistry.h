#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Declarations.h"
#include "engine/data/DecodeContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A component field decoded from a template or scene: writes its value into a new instance.
using FieldApplier = std::function<void(Component&, const InstanceContext&)>;

struct ComponentFieldDecl {
    std::string name;
    std::function<FieldApplier(const Json&, DecodeContext&)> decode;
};

// A value handed to an action: nothing, or one bool, integer, float, string or object.
using ActionArgument = std::variant<std::monostate, bool, int32_t, float, std::string, Ref<SceneObject>>;
// The values of one call, one per parameter of its action.
using ActionArguments = std::vector<ActionArgument>;

namespace detail {
template <class V, class Variant> struct AlternativeIndex;
template <class V, class... Ts> struct AlternativeIndex<V, std::variant<Ts...>> {
    static constexpr size_t value = [] {
        constexpr bool same[] = {std::is_same_v<V, Ts>...};
        for (size_t i = 0; i < sizeof...(Ts); ++i) {
            if (same[i]) {
                return i;
            }
        }
        return sizeof...(Ts);
    }();
    static_assert(value < sizeof...(Ts), "an action parameter of a kind data files cannot give");
};
} // namespace detail

// The ActionArgument alternative that holds a parameter of type V.
template <class V>
inline constexpr size_t kActionArgumentKind = detail::AlternativeIndex<V, ActionArgument>::value;

// One operation of a component type that data files may call by name: button and toggle handlers,
// a menu's open and return events, animation events.
struct ActionDecl {
    std::string name;
    // The ActionArgument alternative of each parameter, in order; empty for none.
    std::vector<size_t> parameters;
    // Calls the action on the object's component of the declaring type; false, doing nothing, when
    // the object has none. A call whose object argument is gone is dropped.
    std::function<bool(SceneObject&, const ActionArguments&)> invoke;
};

// What the loader knows about a component type that data files may name: how to add it to an
// object, its data fields and its actions (its bases' first) and the types it can stand for.
struct ComponentType {
    std::string name;
    std::vector<std::type_index> lineage; // the type itself, then its registered bases
    std::function<Component&(SceneObject&)> addTo;
    std::vector<ComponentFieldDecl> fields;
    std::vector<ActionDecl> actions;
    // Rules between a component's fields or with other data, run on each component a file writes
    // (the JSON object of its fields) once its fields decoded; they fail through the context.
    std::vector<void (*)(const Json& component, DecodeContext& context)> checks;

    const ComponentFieldDecl* FindField(std::string_view fieldName) const;
    // The action of this type or of one of its registered bases, or none.
    const ActionDecl* FindAction(std::string_view actionName) const;
    bool IsA(std::type_index type) const;
};

// The builder a component's DeclareFields receives. Each component lists its data fields once, next
// to the class; the default of a field is its member's initialiser. A field's values are read by its
// FieldCodec, so the source that declares the fields includes engine/data/FieldCodec.h as well:
//
//     static void DeclareFields(ComponentFields<PoolableObject>& fields) {
//         fields.Field("m_autoDisable", &PoolableObject::m_autoDisable)
//               .Field("m_lifetime", &PoolableObject::m_lifetime);
//     }
template <class T> class ComponentFields {
public:
    explicit ComponentFields(ComponentType& type) : m_type(type) {}

    template <class V, class Owner> ComponentFields& Field(std::string name, V Owner::*member) {
        return Add<V, Owner>(std::move(name), member, {});
    }
    // A field whose value must pass a check: check returns what is wrong with a value read from a
    // file, or an empty string for a good one; a bad value is a load error at the field's place.
    template <class V, class Owner>
    requires std::is_same_v<typename FieldCodec<V>::Stored, V> ComponentFields&
    Field(std::string name, V Owner::*member, std::type_identity_t<std::string (*)(const V&)> check) {
        return Add<V, Owner>(std::move(name), member, [check](const V& value, DecodeContext& context) {
            if (const std::string problem = check(value); !problem.empty()) {
                context.Fail(problem);
            }
        });
    }
    // A field whose value must name something the loaded data holds (an entry of a data table):
    // lookup fails through the context, at the field's place, when it names nothing.
    template <class V, class Owner>
    requires std::is_same_v<typename FieldCodec<V>::Stored, V> ComponentFields&
    Field(std::string name, V Owner::*member,
          std::type_identity_t<void (*)(const V&, DecodeContext&)> lookup) {
        return Add<V, Owner>(std::move(name), member, lookup);
    }
    // A rule that spans fields or other data files (a level count that two lists must agree on, an
    // index into a table); see ComponentType::checks.
    ComponentFields& Check(void (*check)(const Json& component, DecodeContext& context)) {
        m_type.checks.push_back(check);
        return *this;
    }

private:
    template <class V, class Owner>
    ComponentFields& Add(std::string name, V Owner::*member,
                         std::function<void(const V&, DecodeContext&)> check) {
        static_assert(std::is_base_of_v<Owner, T>);
        m_type.fields.push_back(
            {std::move(name), [member, check](const Json& json, DecodeContext& context) -> FieldApplier {
                 auto stored = FieldCodec<V>::Decode(json, context);
                 if constexpr (std::is_same_v<typename FieldCodec<V>::Stored, V>) {
                     if (check) {
                         check(stored, context);
                     }
                 } else {
                     (void)check; // only plain values have checks
                 }
                 return [member, stored = std::move(stored)](Component& component,
                                                             const InstanceContext& instance) {
                     FieldCodec<V>::Apply(stored, static_cast<T&>(component).*member, &instance);
                 };
             }});
        return *this;
    }

    ComponentType& m_type;
};

template <class T>
concept DeclaresFields = requires(ComponentFields<T>& fields) {
    T::DeclareFields(fields);
};

// The builder a component's DeclareActions receives. A type lists the operations data files may
// call once, next to its fields:
//
//     static void DeclareActions(ComponentActions<Menu>& actions) {
//         actions.Action("GoToParentMenu", &Menu::GoToParentMenu).Action("EnableCursor",
//         &Menu::EnableCursor);
//     }
//
// Derived types can call their bases' actions. "GameObject" stands for the object itself, with the
// action "SetActive".
template <class T> class ComponentActions {
public:
    explicit ComponentActions(ComponentType& type) : m_type(type) {}

    // A method of no parameters or of bool, int32_t, float, string (by value, view or reference) and
    // SceneObject& parameters, in any number.
    template <class Owner, class... A>
    ComponentActions& Action(std::string name, void (Owner::*method)(A...)) {
        static_assert(std::is_base_of_v<Owner, T>);
        m_type.actions.push_back({std::move(name),
                                  {kActionArgumentKind<Value<A>>...},
                                  [method](SceneObject& object, const ActionArguments& arguments) {
                                      T* target = object.GetComponent<T>();
                                      if (target == nullptr) {
                                          return false;
                                      }
                                      if (arguments.size() == sizeof...(A) &&
                                          Holds<A...>(arguments, std::index_sequence_for<A...>{})) {
                                          Call(*target, method, arguments, std::index_sequence_for<A...>{});
                                      }
                                      return true;
                                  }});
        return *this;
    }

private:
    // How a parameter's value is held: strings as strings, objects by reference.
    template <class A>
    using Value = std::conditional_t<
        std::is_same_v<std::decay_t<A>, std::string_view>, std::string,
        std::conditional_t<std::is_same_v<std::decay_t<A>, SceneObject>, Ref<SceneObject>, std::decay_t<A>>>;

    // Whether every argument holds its parameter's kind and every object argument still exists.
    template <class... A, size_t... I>
    static bool Holds([[maybe_unused]] const ActionArguments& arguments, std::index_sequence<I...>) {
        return (Present<Value<A>>(arguments[I]) && ...);
    }
    template <class V> static bool Present(const ActionArgument& argument) {
        const V* value = std::get_if<V>(&argument);
        if constexpr (std::is_same_v<V, Ref<SceneObject>>) {
            return value != nullptr && value->Get() != nullptr;
        } else {
            return value != nullptr;
        }
    }
    template <class V> static decltype(auto) Unwrap(const ActionArgument& argument) {
        if constexpr (std::is_same_v<V, Ref<SceneObject>>) {
            return *std::get<V>(argument).Get();
        } else {
            return std::get<V>(argument);
        }
    }
    template <class Owner, class... A, size_t... I>
    static void Call(T& target, void (Owner::*method)(A...),
                     [[maybe_unused]] const ActionArguments& arguments, std::index_sequence<I...>) {
        (target.*method)(Unwrap<Value<A>>(arguments[I])...);
    }

    ComponentType& m_type;
};

template <class T>
concept DeclaresActions = requires(ComponentActions<T>& actions) {
    T::DeclareActions(actions);
};

// The component types data files may name, registered once at start-up (each subsystem has a
// Register...Types function). Registering is the one way a type's fields and actions become known.
class TypeRegistry {
public:
    // Registers T under name with its fields and actions; Base (registered before) passes on its
    // fields, actions and lineage.
    template <class T, class Base = void> ComponentType& Register(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->lineage.emplace_back(typeid(T));
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>);
            const ComponentType* base = Find(typeid(Base));
            if (base == nullptr) {
                throw std::logic_error("register " + std::string(typeid(Base).name()) + " before " +
                                       type->name);
            }
            type->lineage.insert(type->lineage.end(), base->lineage.begin(), base->lineage.end());
            type->fields = base->fields;
            type->checks = base->checks;
            type->actions = base->actions;
        }
        type->addTo = [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
        if constexpr (DeclaresFields<T>) {
            ComponentFields<T> builder(*type);
            T::DeclareFields(builder);
        }
        if constexpr (DeclaresActions<T>) {
            ComponentActions<T> builder(*type);
            T::DeclareActions(builder);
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
