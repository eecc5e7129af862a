/*
 * Turns the JSON files of each asset folder's "animators" directory into controllers. Reading goes
 * in two steps: the codecs decode a file into plain records that still hold names as text, then
 * the resolve functions replace state and parameter names with indexes into the controller's own
 * lists. The order matters, as a transition may name a state anywhere in the list and a condition
 * is checked against its parameter's kind. Sprites and actions are looked up while decoding.
 * Problems go to the DecodeContext, whose Fail must not return, because the code after it relies
 * on a good value.
 */
#include "engine/render/AnimatorController.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/ComponentActions.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

#include <algorithm>

namespace engine {

namespace {
using Kind = AnimatorController::ParameterKind;
using State = AnimatorController::State;
using ClipEvent = AnimatorController::ClipEvent;
using Parameter = AnimatorController::Parameter;

// A value that may be left out, read as its type is.
template <class V> struct OptionalCodec : ValueCodec<std::optional<V>> {
    // An absent key leaves the optional empty, while zero or false fills it: "greater": 0 is a
    // test against 0, not a missing test.
    static std::optional<V> Decode(const Json& json, DecodeContext& context) {
        return FieldCodec<V>::Decode(json, context);
    }
};

struct KindCodec : ValueCodec<Kind> {
    // The match is exact and case-sensitive, so "Bool" is refused.
    static Kind Decode(const Json& json, DecodeContext& context) {
        const auto text = FieldCodec<std::string>::Decode(json, context);
        if (text == "trigger") {
            return Kind::Trigger;
        }
        if (text == "bool") {
            return Kind::Bool;
        }
        if (text == "float") {
            return Kind::Float;
        }
        if (text == "int") {
            return Kind::Int;
        }
        context.Fail("expected \"trigger\", \"bool\", \"float\" or \"int\", found \"" + text + "\"");
    }
};

// A parameter's initial value: a number, or true and false for a bool.
struct DefaultCodec : ValueCodec<float> {
    // Parameters of every kind keep their value as a float, so true becomes 1 and false 0. The
    // kind is not known here, so a boolean is read the same way for the other kinds too.
    static float Decode(const Json& json, DecodeContext& context) {
        if (json.is_boolean()) {
            return json.get<bool>() ? 1.0f : 0.0f;
        }
        return FieldCodec<float>::Decode(json, context);
    }
};

// A parameter written in full: {"type": "bool", "default": true}.
struct ParameterFile {
    Kind kind = Kind::Trigger;
    // Stays 0 when "default" is left out, which for a bool means false.
    float defaultValue = 0.0f;

    static void Declare(RecordFields<ParameterFile>& fields) {
        fields
            .Required<KindCodec>("type", &ParameterFile::kind, "\"trigger\", \"bool\", \"float\" or \"int\"")
            .Field<DefaultCodec>("default", &ParameterFile::defaultValue);
    }
};

// Parameters by name, in file order: each a kind alone or a full parameter.
struct ParametersCodec : ValueCodec<std::vector<Parameter>> {
    static std::vector<Parameter> Decode(const Json& json, DecodeContext& context) {
        std::vector<Parameter> parameters;
        detail::ForEachItem(json, context, [&](const std::string& name, const Json& value) {
            auto scope = context.Enter(name);
            Parameter parameter{name};
            // An object is the full form; everything else must be a kind's name. "moveSpeed":
            // "float" gives a Float starting at 0, and {"type": "bool", "default": true} a Bool
            // starting at 1.
            if (value.is_object()) {
                const ParameterFile file = FieldCodec<ParameterFile>::Decode(value, context);
                parameter.kind = file.kind;
                parameter.defaultValue = file.defaultValue;
            } else {
                parameter.kind = KindCodec::Decode(value, context);
            }
            parameters.push_back(std::move(parameter));
        });
        return parameters;
    }
};

// Returns the database's sprite by reference, so an unknown name has to fail the load here. The
// context must have been made with a database, as Assets() is dereferenced.
const Sprite& FindSprite(const std::string& name, DecodeContext& context) {
    const Sprite* sprite = context.Assets()->Find<Sprite>(name);
    if (sprite == nullptr) {
        context.Fail("no sprite named \"" + name + "\"");
    }
    return *sprite;
}

// A sprite or an animation of the atlases: its frames <name>_0, <name>_1, ..., or the sprite itself.
struct SpriteCodec : ValueCodec<std::vector<const Sprite*>> {
    static std::vector<const Sprite*> Decode(const Json& json, DecodeContext& context) {
        const auto name = FieldCodec<std::string>::Decode(json, context);
        std::vector<const Sprite*> frames;
        // Counts up until a number is missing, so a gap ends the animation: with Box_0, Box_1 and
        // Box_3 loaded, "Box" gives two frames.
        for (int i = 0;; ++i) {
            const Sprite* frame = context.Assets()->Find<Sprite>(name + "_" + std::to_string(i));
            if (frame == nullptr) {
                break;
            }
            frames.push_back(frame);
        }
        // The plain name is tried only when there is no frame numbered 0, so numbered frames win
        // over a sprite with exactly that name. The result has at least one frame.
        if (frames.empty()) {
            frames.push_back(&FindSprite(name, context));
        }
        return frames;
    }
};

// Sprites one by one.
struct FramesCodec : ValueCodec<std::vector<const Sprite*>> {
    static std::vector<const Sprite*> Decode(const Json& json, DecodeContext& context) {
        const auto names = FieldCodec<std::vector<std::string>>::Decode(json, context);
        std::vector<const Sprite*> frames;
        for (size_t i = 0; i < names.size(); ++i) {
            auto entry = context.Enter(i);
            // Unlike "sprite", a name here stands for one sprite and is not expanded, so "Box"
            // does not find Box_0.
            frames.push_back(&FindSprite(names[i], context));
        }
        return frames;
    }
};

// [time, colour] keys in time order.
struct ColorsCodec : ValueCodec<std::vector<std::pair<float, Color>>> {
    static std::vector<std::pair<float, Color>> Decode(const Json& json, DecodeContext& context) {
        if (!json.is_array()) {
            context.Fail("expected a list of [time, colour] keys");
        }
        std::vector<std::pair<float, Color>> colors;
        for (size_t i = 0; i < json.size(); ++i) {
            auto entry = context.Enter(i);
            const Json& key = json[i];
            if (!key.is_array() || key.size() != 2) {
                context.Fail("expected [time, colour]");
            }
            const float time = FieldCodec<float>::Decode(key[0], context);
            // Equal times are allowed; only going back in time is refused. State::Length relies on
            // this order when it takes the last key as the latest.
            if (!colors.empty() && time < colors.back().first) {
                context.Fail("colour keys must be in time order");
            }
            colors.emplace_back(time, FieldCodec<Color>::Decode(key[1], context));
        }
        return colors;
    }
};

struct ActionCodec : ValueCodec<const ActionDecl*> {
    static const ActionDecl* Decode(const Json& json, DecodeContext& context) {
        // Resolve is also handed a component type, but an event keeps only the action. The pointer
        // refers to the registry's own declaration, which has to outlive the controllers.
        const ComponentType* type = nullptr;
        return &ActionRegistry::Resolve(FieldCodec<std::string>::Decode(json, context), context, type);
    }
};

// "arg" and "args" are read with the action they are passed to, once "call" has named it; the
// fields mark them as the event's own keys.
struct ArgumentsCodec : ValueCodec<bool> {
    static bool Decode(const Json&, DecodeContext&) { return true; }
};

struct EventFile {
    float time = 0.0f;
    const ActionDecl* action = nullptr;
    bool hasArg = false;
    bool hasArgs = false;

    static void Declare(RecordFields<EventFile>& fields) {
        fields.Required("time", &EventFile::time, "the event's time in seconds")
            .Required<ActionCodec>("call", &EventFile::action, "an action as \"Type.Action\"")
            .Field<ArgumentsCodec>("arg", &EventFile::hasArg)
            .Field<ArgumentsCodec>("args", &EventFile::hasArgs);
    }
};

// {"time": seconds, "call": "Type.Action"}, with the action's "arg" or "args".
struct EventCodec : ValueCodec<ClipEvent> {
    // Reads the same JSON twice: first as a record to learn the action, then for the arguments,
    // which are decoded against that action. The event's arguments stay empty until the check for
    // missing ones has passed.
    static ClipEvent Decode(const Json& json, DecodeContext& context) {
        const EventFile file = FieldCodec<EventFile>::Decode(json, context);
        ClipEvent event{file.time, file.action, {}};
        DecodedArguments arguments = DecodeActionArguments(json, *event.action, false, context);
        if (arguments.missing) {
            context.Fail("\"" + event.action->name + "\" needs " +
                         (event.action->parameters.size() == 1 ? "an \"arg\"" : "its \"args\""));
        }
        event.arguments = std::move(arguments.values);
        return event;
    }
};

// Events in time order.
struct EventsCodec : ValueCodec<std::vector<ClipEvent>> {
    static std::vector<ClipEvent> Decode(const Json& json, DecodeContext& context) {
        if (!json.is_array()) {
            context.Fail("expected a list of events");
        }
        std::vector<ClipEvent> events;
        for (size_t i = 0; i < json.size(); ++i) {
            auto entry = context.Enter(i);
            events.push_back(EventCodec::Decode(json[i], context));
        }
        // Events may be written in any order, unlike colour keys. The stable sort keeps file order
        // for equal times: events at 0.5, 0.2 and 0.5 become 0.2, the first 0.5, then the second.
        std::stable_sort(events.begin(), events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        return events;
    }
};

// A state as written: "sprite" frames come before "frames" ones, whatever the keys' order.
struct StateFile {
    std::string name;
    std::vector<const Sprite*> spriteFrames;
    std::vector<const Sprite*> listedFrames;
    // Defaults are taken from State itself, so a state that leaves a key out matches one built in
    // code and the two cannot drift apart.
    float frameRate = State{}.frameRate;
    bool loop = State{}.loop;
    std::vector<std::pair<float, Color>> colors;
    std::vector<ClipEvent> events;
    float speed = State{}.speed;

    static void Declare(RecordFields<StateFile>& fields) {
        // The frame rate has to be positive because State::Length divides by it.
        fields.Required("name", &StateFile::name, "the state's name")
            .Field<SpriteCodec>("sprite", &StateFile::spriteFrames)
            .Field<FramesCodec>("frames", &StateFile::listedFrames)
            .Field("frameRate", &StateFile::frameRate, Positive<float>)
            .Field("loop", &StateFile::loop)
            .Field<ColorsCodec>("colors", &StateFile::colors)
            .Field<EventsCodec>("events", &StateFile::events)
            .Field("speed", &StateFile::speed);
    }
};

// A non-empty list of states, each named once.
struct StatesCodec : ValueCodec<std::vector<State>> {
    static std::vector<State> Decode(const Json& json, DecodeContext& context) {
        if (!json.is_array() || json.empty()) {
            context.Fail("expected a non-empty list of states");
        }
        std::vector<State> states;
        for (size_t i = 0; i < json.size(); ++i) {
            auto entry = context.Enter(i);
            StateFile file = FieldCodec<StateFile>::Decode(json[i], context);
            // Names must be unique because FindState returns the first match, so a transition
            // could not name a second state of the same name. The check has to run before the name
            // is moved out of the record.
            if (std::any_of(states.begin(), states.end(),
                            [&](const State& s) { return s.name == file.name; })) {
                context.Fail("state \"" + file.name + "\" is defined twice");
            }
            State& state = states.emplace_back();
            state.name = std::move(file.name);
            state.frames = std::move(file.spriteFrames);
            state.frames.insert(state.frames.end(), file.listedFrames.begin(), file.listedFrames.end());
            state.frameRate = file.frameRate;
            state.loop = file.loop;
            state.colors = std::move(file.colors);
            state.events = std::move(file.events);
            state.speed = file.speed;
        }
        return states;
    }
};

// A condition as written; its parameter is looked up once the parameters are known.
struct ConditionFile {
    std::string parameter;
    std::optional<bool> is;
    std::optional<float> greater;
    std::optional<float> less;
    std::optional<int32_t> equals;

    static void Declare(RecordFields<ConditionFile>& fields) {
        fields.Required("parameter", &ConditionFile::parameter, "the name of a parameter")
            .Field<OptionalCodec<bool>>("is", &ConditionFile::is)
            .Field<OptionalCodec<float>>("greater", &ConditionFile::greater)
            .Field<OptionalCodec<float>>("less", &ConditionFile::less)
            .Field<OptionalCodec<int32_t>>("equals", &ConditionFile::equals);
    }
};

// A transition as written; its states are looked up once every state is known.
struct TransitionFile {
    std::string from;
    std::string to;
    std::vector<ConditionFile> conditions;
    std::optional<float> exitTime;

    static void Declare(RecordFields<TransitionFile>& fields) {
        fields.Required("from", &TransitionFile::from, "the name of a state or \"Any\"")
            .Required("to", &TransitionFile::to, "the name of a state")
            .Field("conditions", &TransitionFile::conditions)
            .Field<OptionalCodec<float>>("exitTime", &TransitionFile::exitTime);
    }
};

// The whole file before its names are resolved. Only "states" is required; without "defaultState"
// the controller keeps index 0, the first state listed.
struct ControllerFile {
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::optional<std::string> defaultState;
    std::vector<TransitionFile> transitions;

    static void Declare(RecordFields<ControllerFile>& fields) {
        fields.Field<ParametersCodec>("parameters", &ControllerFile::parameters)
            .Required<StatesCodec>("states", &ControllerFile::states, "a non-empty list of states")
            .Field<OptionalCodec<std::string>>("defaultState", &ControllerFile::defaultState)
            .Field("transitions", &ControllerFile::transitions);
    }
};

// Turns FindState's -1 into a failed load, so an index from here is valid. That leaves -1 free to
// mean any state in a transition's "from".
int StateIndex(const AnimatorController& controller, const std::string& name, DecodeContext& context) {
    const int index = controller.FindState(name);
    if (index < 0) {
        context.Fail("no state named \"" + name + "\"");
    }
    return index;
}

// Checks a condition against its parameter's kind and stores the parameter as an index. One
// condition holds one test: "is" is looked at first, then "greater", "less" and "equals", and the
// first one present is used. A range therefore takes two conditions on the same parameter, one
// with "greater" and one with "less".
AnimatorController::Condition ResolveCondition(const AnimatorController& controller,
                                               const ConditionFile& file, DecodeContext& context) {
    using Mode = AnimatorController::Condition::Mode;
    AnimatorController::Condition condition;
    {
        auto scope = context.Enter("parameter");
        condition.parameter = controller.FindParameter(file.parameter);
        // Must come before the cast below, where -1 would become a huge index.
        if (condition.parameter < 0) {
            context.Fail("no parameter named \"" + file.parameter + "\"");
        }
    }
    const Kind kind = controller.parameters[static_cast<size_t>(condition.parameter)].kind;
    const bool numeric = kind == Kind::Float || kind == Kind::Int;
    if (file.is) {
        auto scope = context.Enter("is");
        if (kind != Kind::Bool) {
            context.Fail("\"is\" tests a bool parameter");
        }
        condition.mode = *file.is ? Mode::Set : Mode::Clear;
    } else if (file.greater || file.less) {
        auto scope = context.Enter(file.greater ? "greater" : "less");
        if (!numeric) {
            context.Fail("comparisons test a float or int parameter");
        }
        condition.mode = file.greater ? Mode::Greater : Mode::Less;
        condition.threshold = file.greater ? *file.greater : *file.less;
    } else if (file.equals) {
        auto scope = context.Enter("equals");
        if (kind != Kind::Int) {
            context.Fail("\"equals\" tests an int parameter");
        }
        condition.mode = Mode::Equals;
        // Thresholds are floats, which hold whole numbers exactly up to 16777216.
        condition.threshold = static_cast<float>(*file.equals);
    } else if (numeric) {
        // A trigger or bool without a test skips this branch and keeps the default mode Set, so
        // {"parameter": "exit"} asks for exit to be set. A number has no such short form.
        context.Fail("a float or int parameter needs \"greater\", \"less\" or \"equals\"");
    }
    return condition;
}

AnimatorController::Transition ResolveTransition(const AnimatorController& controller,
                                                 const TransitionFile& file, DecodeContext& context) {
    AnimatorController::Transition transition;
    {
        auto key = context.Enter("from");
        // "Any" is compared before the lookup, so in "from" it means any state even if a state has
        // that name. In "to" it is looked up like other names.
        transition.from = file.from == "Any" ? -1 : StateIndex(controller, file.from, context);
    }
    {
        auto key = context.Enter("to");
        transition.to = StateIndex(controller, file.to, context);
    }
    transition.exitTime = file.exitTime;
    {
        auto key = context.Enter("conditions");
        for (size_t c = 0; c < file.conditions.size(); ++c) {
            auto condition = context.Enter(c);
            transition.conditions.push_back(ResolveCondition(controller, file.conditions[c], context));
        }
    }
    // With neither, nothing would hold the transition back once its source state is current. Only
    // presence is tested, so an exit time of 0 counts as given.
    if (transition.conditions.empty() && !transition.exitTime) {
        context.Fail("a transition needs conditions or an \"exitTime\"");
    }
    return transition;
}

// Parameters and states must be moved into the controller before the default state and the
// transitions are resolved, since the lookups search the controller and not the record.
std::unique_ptr<AnimatorController> DecodeController(const std::string& name, const Json& json,
                                                     DecodeContext& context) {
    ControllerFile file = FieldCodec<ControllerFile>::Decode(json, context);
    auto controller = std::make_unique<AnimatorController>();
    controller->name = name;
    controller->parameters = std::move(file.parameters);
    controller->states = std::move(file.states);
    if (file.defaultState) {
        auto scope = context.Enter("defaultState");
        controller->defaultState = StateIndex(*controller, *file.defaultState, context);
    }
    auto scope = context.Enter("transitions");
    // File order is kept, because the first transition that holds is the one taken.
    for (size_t i = 0; i < file.transitions.size(); ++i) {
        auto entry = context.Enter(i);
        controller->transitions.push_back(ResolveTransition(*controller, file.transitions[i], context));
    }
    return controller;
}
} // namespace

float AnimatorController::State::Length() const {
    float length = static_cast<float>(frames.size()) / frameRate;
    if (!colors.empty()) {
        length = std::max(length, colors.back().first);
    }
    for (const ClipEvent& event : events) {
        length = std::max(length, event.time);
    }
    return length;
}

// Gives the first exact match, or -1 when there is none, as with an empty list. Test for -1 before
// using the result as an index.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Works as FindState does. Conditions store this index, so the list must not be reordered once
// transitions are resolved.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Decodes a file completely before adding it, so a file that fails adds no controller. Each file
// gets its own context, made with the database that FindSprite then searches.
void LoadAnimatorControllers(AssetDatabase& assets) {
    for (const auto& folder : assets.Folders()) {
        for (const auto& file : ListAssetFiles(folder, "animators", ".json")) {
            const std::string name = file.stem().string();
            DecodeContext context(file.string(), &assets);
            assets.AddNamed(name, DecodeController(name, ReadJsonFile(file), context), context);
        }
    }
}

} // namespace engine
