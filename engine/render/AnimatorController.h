#pragma once

#include "engine/core/Vec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetDatabase;

// What an animator plays: named parameters, states that each play a clip (sprite frames, colour keys,
// events that call an action of the animated object) and transitions between states that fire when
// their conditions hold. Loaded from animators/<Name>.json:
//
//     {"parameters": {"exit": "trigger", "isIdle": {"type": "bool", "default": true}, "moveSpeed": "float"},
//      "states": [{"name": "Idle", "sprite": "Box", "frameRate": 8},
//                 {"name": "Fade", "colors": [[0, "#ffffffff"], [0.5, "#ffffff00"]], "loop": false,
//                  "events": [{"time": 0.5, "call": "Brand.NextScene"}]}],
//      "defaultState": "Idle",
//      "transitions": [{"from": "Any", "to": "Fade", "conditions": [{"parameter": "exit"}]},
//                      {"from": "Fade", "to": "Idle", "exitTime": 1.0,
//                       "conditions": [{"parameter": "moveSpeed", "greater": 0.1}]}]}
//
// "sprite" names a sprite or an animation of the atlases (its frames <name>_0, <name>_1, ...);
// "frames" lists sprites one by one. Conditions: a trigger or bool alone means set; {"is": false} a
// clear bool; "greater" and "less" compare floats and integers, "equals" integers. "exitTime" is the
// fraction of the clip after which the transition may fire.
struct AnimatorController {
    static constexpr std::string_view kAssetKind = "animator controller";

    enum class ParameterKind { Trigger, Bool, Float, Int };
    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::Trigger;
        float defaultValue = 0.0f;
    };
    struct ClipEvent {
        float time = 0.0f;
        const ActionDecl* action = nullptr;
        ActionArguments arguments;
    };
    struct State {
        std::string name;
        std::vector<const Sprite*> frames;
        float frameRate = 12.0f;
        bool loop = true;
        std::vector<std::pair<float, Color>> colors;
        std::vector<ClipEvent> events;
        float speed = 1.0f;

        // Seconds of one pass: the frames, or the last colour key or event when longer.
        float Length() const;
    };
    struct Condition {
        enum class Mode { Set, Clear, Greater, Less, Equals };
        int parameter = 0;
        Mode mode = Mode::Set;
        float threshold = 0.0f;
    };
    struct Transition {
        int from = -1; // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    int defaultState = 0;
    std::vector<Transition> transitions;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
};

// Adds every animators/*.json of the database's folders, named after its file. Sprites and actions
// are checked, so run it after the sprite loader.
void LoadAnimatorControllers(AssetDatabase& assets);

} // namespace engine
