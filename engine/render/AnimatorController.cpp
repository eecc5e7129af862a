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

Kind DecodeKind(const Json& json, DecodeContext& context) {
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

void CheckKeys(const Json& json, std::initializer_list<std::string_view> allowed, DecodeContext& context) {
    for (const auto& [key, value] : json.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            auto scope = context.Enter(key);
            context.Fail("unknown field \"" + key + "\"");
        }
    }
}

const Sprite& FindSprite(AssetDatabase& assets, const std::string& name, DecodeContext& context) {
    const Sprite* sprite = assets.Find<Sprite>(name);
    if (sprite == nullptr) {
        context.Fail("no sprite named \"" + name + "\"");
    }
    return *sprite;
}

AnimatorController::State DecodeState(AssetDatabase& assets, const Json& json, DecodeContext& context) {
    if (!json.is_object() || !json.contains("name")) {
        context.Fail("expected a state object with a \"name\"");
    }
    CheckKeys(json, {"name", "sprite", "frames", "frameRate", "loop", "colors", "events", "speed"}, context);
    AnimatorController::State state;
    auto read = [&](const char* key, auto& out) {
        if (json.contains(key)) {
            auto scope = context.Enter(key);
            out = FieldCodec<std::decay_t<decltype(out)>>::Decode(json[key], context);
        }
    };
    read("name", state.name);
    read("frameRate", state.frameRate);
    read("loop", state.loop);
    read("speed", state.speed);
    if (state.frameRate <= 0.0f) {
        auto scope = context.Enter("frameRate");
        context.Fail("must be greater than 0");
    }
    if (json.contains("sprite")) {
        auto scope = context.Enter("sprite");
        const auto name = FieldCodec<std::string>::Decode(json["sprite"], context);
        for (int i = 0;; ++i) {
            const Sprite* frame = assets.Find<Sprite>(name + "_" + std::to_string(i));
            if (frame == nullptr) {
                break;
            }
            state.frames.push_back(frame);
        }
        if (state.frames.empty()) {
            state.frames.push_back(&FindSprite(assets, name, context));
        }
    }
    if (json.contains("frames")) {
        auto scope = context.Enter("frames");
        std::vector<std::string> names;
        names = FieldCodec<std::vector<std::string>>::Decode(json["frames"], context);
        for (size_t i = 0; i < names.size(); ++i) {
            auto entry = context.Enter(i);
            state.frames.push_back(&FindSprite(assets, names[i], context));
        }
    }
    if (json.contains("colors")) {
        auto scope = context.Enter("colors");
        if (!json["colors"].is_array()) {
            context.Fail("expected a list of [time, colour] keys");
        }
        for (size_t i = 0; i < json["colors"].size(); ++i) {
            auto entry = context.Enter(i);
            const Json& key = json["colors"][i];
            if (!key.is_array() || key.size() != 2) {
                context.Fail("expected [time, colour]");
            }
            const float time = FieldCodec<float>::Decode(key[0], context);
            if (!state.colors.empty() && time < state.colors.back().first) {
                context.Fail("colour keys must be in time order");
            }
            state.colors.emplace_back(time, FieldCodec<Color>::Decode(key[1], context));
        }
    }
    if (json.contains("events")) {
        auto scope = context.Enter("events");
        if (!json["events"].is_array()) {
            context.Fail("expected a list of events");
        }
        for (size_t i = 0; i < json["events"].size(); ++i) {
            auto entry = context.Enter(i);
            const Json& event = json["events"][i];
            if (!event.is_object() || !event.contains("time") || !event.contains("call")) {
                context.Fail("expected {\"time\": seconds, \"call\": \"Type.Action\"}");
            }
            CheckKeys(event, {"time", "call", "arg", "args"}, context);
            AnimatorController::ClipEvent clipEvent;
            {
                auto key = context.Enter("time");
                clipEvent.time = FieldCodec<float>::Decode(event["time"], context);
            }
            {
                auto key = context.Enter("call");
                const ComponentType* type = nullptr;
                clipEvent.action = &ActionRegistry::Resolve(
                    FieldCodec<std::string>::Decode(event["call"], context), context, type);
            }
            DecodedArguments arguments = DecodeActionArguments(event, *clipEvent.action, false, context);
            if (arguments.missing) {
                context.Fail("\"" + clipEvent.action->name + "\" needs " +
                             (clipEvent.action->parameters.size() == 1 ? "an \"arg\"" : "its \"args\""));
            }
            clipEvent.arguments = std::move(arguments.values);
            state.events.push_back(std::move(clipEvent));
        }
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    return state;
}

int StateIndex(const AnimatorController& controller, const Json& json, DecodeContext& context) {
    const auto name = FieldCodec<std::string>::Decode(json, context);
    const int index = controller.FindState(name);
    if (index < 0) {
        context.Fail("no state named \"" + name + "\"");
    }
    return index;
}

AnimatorController::Condition DecodeCondition(const AnimatorController& controller, const Json& json,
                                              DecodeContext& context) {
    using Mode = AnimatorController::Condition::Mode;
    if (!json.is_object() || !json.contains("parameter")) {
        context.Fail("expected a condition object with a \"parameter\"");
    }
    CheckKeys(json, {"parameter", "is", "greater", "less", "equals"}, context);
    AnimatorController::Condition condition;
    {
        auto scope = context.Enter("parameter");
        const auto name = FieldCodec<std::string>::Decode(json["parameter"], context);
        condition.parameter = controller.FindParameter(name);
        if (condition.parameter < 0) {
            context.Fail("no parameter named \"" + name + "\"");
        }
    }
    const Kind kind = controller.parameters[static_cast<size_t>(condition.parameter)].kind;
    const bool numeric = kind == Kind::Float || kind == Kind::Int;
    if (json.contains("is")) {
        auto scope = context.Enter("is");
        if (kind != Kind::Bool) {
            context.Fail("\"is\" tests a bool parameter");
        }
        condition.mode = FieldCodec<bool>::Decode(json["is"], context) ? Mode::Set : Mode::Clear;
    } else if (json.contains("greater") || json.contains("less")) {
        const char* key = json.contains("greater") ? "greater" : "less";
        auto scope = context.Enter(key);
        if (!numeric) {
            context.Fail("comparisons test a float or int parameter");
        }
        condition.mode = json.contains("greater") ? Mode::Greater : Mode::Less;
        condition.threshold = FieldCodec<float>::Decode(json[key], context);
    } else if (json.contains("equals")) {
        auto scope = context.Enter("equals");
        if (kind != Kind::Int) {
            context.Fail("\"equals\" tests an int parameter");
        }
        condition.mode = Mode::Equals;
        condition.threshold = static_cast<float>(FieldCodec<int32_t>::Decode(json["equals"], context));
    } else if (numeric) {
        context.Fail("a float or int parameter needs \"greater\", \"less\" or \"equals\"");
    }
    return condition;
}

std::unique_ptr<AnimatorController> DecodeController(AssetDatabase& assets, const std::string& name,
                                                     const Json& json, DecodeContext& context) {
    if (!json.is_object() || !json.contains("states")) {
        context.Fail("expected an animator object with \"states\"");
    }
    CheckKeys(json, {"parameters", "states", "defaultState", "transitions"}, context);
    auto controller = std::make_unique<AnimatorController>();
    controller->name = name;
    if (json.contains("parameters")) {
        auto scope = context.Enter("parameters");
        if (!json["parameters"].is_object()) {
            context.Fail("expected an object of parameter names and kinds");
        }
        for (const auto& [parameterName, value] : json["parameters"].items()) {
            auto entry = context.Enter(parameterName);
            AnimatorController::Parameter parameter{parameterName};
            if (value.is_object()) {
                CheckKeys(value, {"type", "default"}, context);
                if (!value.contains("type")) {
                    context.Fail("missing \"type\"");
                }
                {
                    auto key = context.Enter("type");
                    parameter.kind = DecodeKind(value["type"], context);
                }
                if (value.contains("default")) {
                    auto key = context.Enter("default");
                    const Json& initial = value["default"];
                    parameter.defaultValue = initial.is_boolean()
                                                 ? (initial.get<bool>() ? 1.0f : 0.0f)
                                                 : FieldCodec<float>::Decode(initial, context);
                }
            } else {
                parameter.kind = DecodeKind(value, context);
            }
            controller->parameters.push_back(std::move(parameter));
        }
    }
    {
        auto scope = context.Enter("states");
        const Json& states = json["states"];
        if (!states.is_array() || states.empty()) {
            context.Fail("expected a non-empty list of states");
        }
        for (size_t i = 0; i < states.size(); ++i) {
            auto entry = context.Enter(i);
            auto state = DecodeState(assets, states[i], context);
            if (controller->FindState(state.name) >= 0) {
                context.Fail("state \"" + state.name + "\" is defined twice");
            }
            controller->states.push_back(std::move(state));
        }
    }
    if (json.contains("defaultState")) {
        auto scope = context.Enter("defaultState");
        controller->defaultState = StateIndex(*controller, json["defaultState"], context);
    }
    if (json.contains("transitions")) {
        auto scope = context.Enter("transitions");
        const Json& transitions = json["transitions"];
        if (!transitions.is_array()) {
            context.Fail("expected a list of transitions");
        }
        for (size_t i = 0; i < transitions.size(); ++i) {
            auto entry = context.Enter(i);
            const Json& item = transitions[i];
            if (!item.is_object() || !item.contains("from") || !item.contains("to")) {
                context.Fail("expected a transition with \"from\" and \"to\"");
            }
            CheckKeys(item, {"from", "to", "conditions", "exitTime"}, context);
            AnimatorController::Transition transition;
            {
                auto key = context.Enter("from");
                transition.from = item["from"] == "Any" ? -1 : StateIndex(*controller, item["from"], context);
            }
            {
                auto key = context.Enter("to");
                transition.to = StateIndex(*controller, item["to"], context);
            }
            if (item.contains("exitTime")) {
                auto key = context.Enter("exitTime");
                transition.exitTime = FieldCodec<float>::Decode(item["exitTime"], context);
            }
            if (item.contains("conditions")) {
                auto key = context.Enter("conditions");
                if (!item["conditions"].is_array()) {
                    context.Fail("expected a list of conditions");
                }
                for (size_t c = 0; c < item["conditions"].size(); ++c) {
                    auto condition = context.Enter(c);
                    transition.conditions.push_back(
                        DecodeCondition(*controller, item["conditions"][c], context));
                }
            }
            if (transition.conditions.empty() && !transition.exitTime) {
                context.Fail("a transition needs conditions or an \"exitTime\"");
            }
            controller->transitions.push_back(std::move(transition));
        }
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

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void LoadAnimatorControllers(AssetDatabase& assets) {
    for (const auto& folder : assets.Folders()) {
        for (const auto& file : ListAssetFiles(folder, "animators", ".json")) {
            const std::string name = file.stem().string();
            DecodeContext context(file.string(), &assets);
            assets.AddNamed(name, DecodeController(assets, name, ReadJsonFile(file), context), context);
        }
    }
}

} // namespace engine
