#pragma once

#include "engine/core/SceneObject.h"
#include "engine/data/DecodeContext.h"
#include "engine/data/Json.h"
#include "engine/data/TypeRegistry.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

// A value handed to an action: nothing, or one bool, integer, float or string.
using ActionArgument = std::variant<std::monostate, bool, int32_t, float, std::string>;

// One operation of a component type that data files may call by name: button and toggle handlers,
// a menu's open and return events, animation events.
struct ActionDecl {
    std::string name;
    size_t argumentIndex = 0; // which alternative of ActionArgument it takes; 0 for none
    std::function<void(SceneObject&, const ActionArgument&)> invoke;
};

// The actions of every registered type, found by type and name. A type lists its actions once, next
// to its fields:
//
//     static void DeclareActions(ComponentActions<Menu>& actions) {
//         actions.Action("GoToParentMenu", &Menu::GoToParentMenu).Action("EnableCursor",
//         &Menu::EnableCursor);
//     }
//
// and is registered with RegisterComponent. Derived types can call their bases' actions. "GameObject"
// stands for the object itself, with the action "SetActive".
class ActionRegistry {
public:
    static void Declare(std::type_index type, std::vector<ActionDecl> actions);
    // The action of a registered type (or of one of its bases), or none.
    static const ActionDecl* Find(const ComponentType& type, std::string_view name);
    // Decodes "Type.Action" against the registry; fails naming what is unknown. For "GameObject" the
    // type is none.
    static const ActionDecl& Resolve(std::string_view call, DecodeContext& context,
                                     const ComponentType*& type);
    static const ActionDecl& SetActive();
};

template <class T> class ComponentActions {
public:
    template <class Owner, class A> ComponentActions& Action(std::string name, void (Owner::*method)(A)) {
        static_assert(std::is_base_of_v<Owner, T>);
        using Value = std::conditional_t<std::is_same_v<std::decay_t<A>, std::string_view>, std::string,
                                         std::decay_t<A>>;
        return Add(std::move(name), ActionArgument(Value{}).index(),
                   [method](T& target, const ActionArgument& argument) {
                       (target.*method)(std::get<Value>(argument));
                   });
    }
    template <class Owner> ComponentActions& Action(std::string name, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, T>);
        return Add(std::move(name), 0, [method](T& target, const ActionArgument&) { (target.*method)(); });
    }

    std::vector<ActionDecl> Take() { return std::move(m_actions); }

private:
    ComponentActions& Add(std::string name, size_t argumentIndex,
                          std::function<void(T&, const ActionArgument&)> call) {
        m_actions.push_back(
            {std::move(name), argumentIndex, [call](SceneObject& object, const ActionArgument& argument) {
                 if (T* target = object.GetComponent<T>()) {
                     call(*target, argument);
                 }
             }});
        return *this;
    }

    std::vector<ActionDecl> m_actions;
};

template <class T>
concept DeclaresActions = requires(ComponentActions<T>& actions) {
    T::DeclareActions(actions);
};

// Registers a component type with its fields and, when it has them, its actions.
template <class T, class Base = void>
ComponentType& RegisterComponent(TypeRegistry& types, std::string name) {
    ComponentType& type = types.Register<T, Base>(std::move(name));
    if constexpr (DeclaresActions<T>) {
        ComponentActions<T> actions;
        T::DeclareActions(actions);
        ActionRegistry::Declare(typeid(T), actions.Take());
    }
    return type;
}

// Decodes an action argument written in a data file for an action that takes argumentIndex.
ActionArgument DecodeActionArgument(const Json& json, size_t argumentIndex, DecodeContext& context);

} // namespace engine
