/*
 * Checks how component data written in JSON becomes live objects, and how mistakes in it are
 * reported. Templates and scenes are added straight from parsed text, which is where bad types,
 * fields, references and actions are found; a World then instantiates the good ones. Only at that
 * point do paths like "Gun/Muzzle" turn into references, each to an object of the same instance.
 * Two component types, one derived from the other, supply the fields and actions that the JSON
 * names.
 */
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/data/TemplateBuilder.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiEvent.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Json;

// Has one field for each kind of value the tests load, from plain numbers to references, a
// template and an event, and actions with zero and two parameters.
class Mover : public engine::Component {
public:
    float m_speed = 1.0f;
    // Left out of the JSON in one test to show that a missing field keeps its initialiser.
    int32_t m_count = 0;
    std::string m_label;
    engine::Vec2 m_direction;
    std::vector<float> m_steps;
    // Written in JSON as a path from the root of the file, where "." is the root itself.
    engine::Ref<engine::SceneObject> m_target;
    // Written as the path of an object too, but refers to the Mover on it; an object without one
    // is an error.
    engine::Ref<Mover> m_partner;
    // Points at the template stored in the database and does not own it, so the database has to
    // outlive its use.
    const engine::Template* m_spawn = nullptr;
    // Holds a list of calls, each with a target path, a "Type.Action" name and, where the action
    // takes parameters, "arg" or "args".
    engine::UiEvent<> m_onArrive;
    // What the actions of several arguments were called with.
    std::vector<std::pair<std::string, bool>> m_aims;
    std::vector<std::pair<int32_t, float>> m_shakes;

    void Stop() { m_speed = 0.0f; }
    // In JSON the first argument is an object path, and the call receives the object it leads to.
    // The name is kept as a string, so the record stays readable after the object is destroyed.
    void AimAt(engine::SceneObject& target, bool quick) { m_aims.emplace_back(target.Name(), quick); }
    void Shake(int32_t count, float size) { m_shakes.emplace_back(count, size); }

    // These strings are the keys the JSON must use. A key that is not declared here is refused as
    // an unknown field, such as the misspelt "m_sped".
    static void DeclareFields(engine::ComponentFields<Mover>& fields) {
        fields.Field("m_speed", &Mover::m_speed)
            .Field("m_count", &Mover::m_count)
            .Field("m_label", &Mover::m_label)
            .Field("m_direction", &Mover::m_direction)
            .Field("m_steps", &Mover::m_steps)
            .Field("m_target", &Mover::m_target)
            .Field("m_partner", &Mover::m_partner)
            .Field("m_spawn", &Mover::m_spawn)
            .Field("m_onArrive", &Mover::m_onArrive);
    }
    // Actions can be called from data only under the names given here. Parameter types are taken
    // from the method, which is how Shake can report that it needs a whole number and a number.
    static void DeclareActions(engine::ComponentActions<Mover>& actions) {
        actions.Action("Stop", &Mover::Stop).Action("AimAt", &Mover::AimAt).Action("Shake", &Mover::Shake);
    }
};

// Declares only what it adds. What Mover declares is available here because the registration names
// Mover as the base; the reverse does not hold, so a plain Mover refuses both m_boost and Boost.
class FastMover : public Mover {
public:
    bool m_boost = false;
    void Boost(bool on) { m_boost = on; }
    static void DeclareFields(engine::ComponentFields<FastMover>& fields) {
        fields.Field("m_boost", &FastMover::m_boost);
    }
    static void DeclareActions(engine::ComponentActions<FastMover>& actions) {
        actions.Action("Boost", &FastMover::Boost);
    }
};

// Sets up a database without any asset folder, so a test sees just the templates it adds itself.
struct Fixture {
    // Declared before the database, which is constructed with it and must not outlive it.
    engine::TypeRegistry types;
    engine::AssetDatabase assets{types, {}};
    Fixture() {
        types.Register<Mover>("Mover");
        // The second type argument links FastMover to its base; inherited fields and actions are
        // found through it.
        types.Register<FastMover, Mover>("FastMover");
    }
};

// One broken template and the error expected for it.
struct ErrorCase {
    const char* name;
    const char* json;
    const char* path;    // where the error must point
    const char* message; // a part of the message
};

class TemplateErrors : public testing::TestWithParam<ErrorCase> {};

// The mistakes must already surface when a template is added, before any world or instance exists.
TEST_P(TemplateErrors, NameTheFileAndThePlace) {
    const ErrorCase& c = GetParam();
    Fixture f;
    try {
        // No such file exists. The last argument is only the name that errors carry, and File()
        // has to give it back unchanged.
        f.assets.AddTemplate("Broken", Json::parse(c.json), "templates/Broken.json");
        FAIL() << "no error for " << c.name;
    } catch (const engine::DataError& error) {
        EXPECT_EQ(error.File(), "templates/Broken.json");
        EXPECT_EQ(error.Path(), c.path) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

// Paths go as deep as the fault is known: "/components/0/m_onArrive/0/args/0" is the first
// argument of the first call in the first component's event. A missing argument has no place of
// its own and is reported at "call", a superfluous or wrong one at "arg" or "args". The value 3e9
// is a whole number but beyond the range of the field, so it fails on its size and not on its
// type.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrors,
    testing::Values(
        ErrorCase{"unknown type", R"({"components": [{"type": "Nope"}]})", "/components/0/type",
                  "unknown component type"},
        ErrorCase{"unknown field", R"({"components": [{"type": "Mover", "m_sped": 2}]})",
                  "/components/0/m_sped", "unknown field"},
        ErrorCase{"wrong value type", R"({"components": [{"type": "Mover", "m_speed": "fast"}]})",
                  "/components/0/m_speed", "expected a number"},
        ErrorCase{"float for an integer", R"({"components": [{"type": "Mover", "m_count": 1.5}]})",
                  "/components/0/m_count", "expected a whole number, found 1.5"},
        ErrorCase{"too large a whole number", R"({"components": [{"type": "Mover", "m_count": 3e9}]})",
                  "/components/0/m_count", "must be between"},
        ErrorCase{"bad element", R"({"components": [{"type": "Mover", "m_steps": [1, true]}]})",
                  "/components/0/m_steps/1", "expected a number"},
        ErrorCase{"short vector", R"({"components": [{"type": "Mover", "m_direction": [1]}]})",
                  "/components/0/m_direction", "expected [x, y]"},
        ErrorCase{"dangling object", R"({"components": [{"type": "Mover", "m_target": "Gun/Muzzle"}]})",
                  "/components/0/m_target", "no object at \"Gun/Muzzle\""},
        ErrorCase{
            "object without the component",
            R"({"components": [{"type": "Mover", "m_partner": "Child"}], "children": [{"name": "Child"}]})",
            "/components/0/m_partner", "has no Mover"},
        ErrorCase{"unknown template", R"({"components": [{"type": "Mover", "m_spawn": "Ghost"}]})",
                  "/components/0/m_spawn", "no template named \"Ghost\""},
        ErrorCase{"unknown node key", R"({"colour": 1})", "/colour", "unknown field"},
        ErrorCase{"base field on the wrong type", R"({"components": [{"type": "Mover", "m_boost": true}]})",
                  "/components/0/m_boost", "unknown field"},
        ErrorCase{"child not an object", R"({"children": [3]})", "/children/0", "expected an object"},
        ErrorCase{
            "unknown action",
            R"({"components": [{"type": "Mover", "m_onArrive": [{"target": ".", "call": "Mover.Fly"}]}]})",
            "/components/0/m_onArrive/0/call", "Mover has no action \"Fly\""},
        ErrorCase{
            "derived action on the base type",
            R"({"components": [{"type": "Mover", "m_onArrive": [{"target": ".", "call": "Mover.Boost"}]}]})",
            "/components/0/m_onArrive/0/call", "Mover has no action \"Boost\""},
        ErrorCase{
            "action of an unknown type",
            R"({"components": [{"type": "Mover", "m_onArrive": [{"target": ".", "call": "Ship.Stop"}]}]})",
            "/components/0/m_onArrive/0/call", "unknown component type \"Ship\""},
        ErrorCase{"action without its type",
                  R"({"components": [{"type": "Mover", "m_onArrive": [{"target": ".", "call": "Stop"}]}]})",
                  "/components/0/m_onArrive/0/call", "expected \"Type.Action\""},
        ErrorCase{
            "action missing its argument",
            R"({"components": [{"type": "FastMover", "m_onArrive": [{"target": ".", "call": "FastMover.Boost"}]}]})",
            "/components/0/m_onArrive/0/call", "needs an \"arg\""},
        ErrorCase{
            "several arguments missing",
            R"({"components": [{"type": "Mover", "m_onArrive": [{"target": ".", "call": "Mover.Shake"}]}]})",
            "/components/0/m_onArrive/0/call", "needs its \"args\""},
        ErrorCase{"one argument for several",
                  R"({"components": [{"type": "Mover", "m_onArrive": [{"target": ".", "call": "Mover.Shake",
                                                                       "arg": 3}]}]})",
                  "/components/0/m_onArrive/0/arg", "takes 2 arguments (a whole number, a number)"},
        ErrorCase{"too few arguments",
                  R"({"components": [{"type": "Mover", "m_onArrive": [{"target": ".", "call": "Mover.Shake",
                                                                       "args": [3]}]}]})",
                  "/components/0/m_onArrive/0/args", "found 1"},
        ErrorCase{"argument of the wrong kind",
                  R"({"components": [{"type": "Mover", "m_onArrive": [{"target": ".", "call": "Mover.Shake",
                                                                       "args": [3.5, 1]}]}]})",
                  "/components/0/m_onArrive/0/args/0", "expected a whole number, found 3.5"},
        ErrorCase{"arguments for an action without parameters",
                  R"({"components": [{"type": "Mover", "m_onArrive": [{"target": ".", "call": "Mover.Stop",
                                                                       "args": []}]}]})",
                  "/components/0/m_onArrive/0/args", "takes no argument"},
        ErrorCase{"object argument leading nowhere",
                  R"({"components": [{"type": "Mover", "m_onArrive": [{"target": ".", "call": "Mover.AimAt",
                                                                       "args": ["Gun", true]}]}]})",
                  "/components/0/m_onArrive/0/args/0", "no object at \"Gun\""}),
    [](const testing::TestParamInfo<ErrorCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name) {
            // GoogleTest accepts only letters, digits and underscores in these names, so "unknown
            // type" becomes "unknown_type". The cast matters because isalnum is undefined for
            // negative char values.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

// Follows a template with children all the way into a world and checks every kind of field on the
// instance.
TEST(TemplateLoading, FieldsReferencesAndInheritedFieldsReachTheInstance) {
    Fixture f;
    // Has to be added before Ship, whose m_spawn names it: a template that is not known yet would
    // be an error.
    f.assets.AddTemplate("Shot", Json::parse(R"({"components": [{"type": "Mover"}]})"));
    const auto& original = f.assets.AddTemplate("Ship", Json::parse(R"({
        "components": [{"type": "FastMover", "m_speed": 3, "m_boost": true, "m_label": "ship",
                        "m_target": "Gun/Muzzle", "m_partner": "Gun", "m_spawn": "Shot", "m_steps": [1, 2.5]}],
        "children": [{"name": "Gun", "position": [1, 0],
                      "components": [{"type": "Mover", "m_partner": "."}],
                      "children": [{"name": "Muzzle", "active": false}]}]
    })"));
    engine::World world;
    // Placed at (5, 0) and turned by 90 degrees, so that Gun's local (1, 0) ends up at (5, 1). The
    // y of 1 checked below shows that both were applied to the children.
    auto& ship = world.Instantiate(original, {5, 0, 0}, 90.0f, nullptr);
    auto* mover = ship.GetComponent<FastMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(ship.Name(), "Ship");
    EXPECT_FLOAT_EQ(mover->m_speed, 3.0f);
    EXPECT_TRUE(mover->m_boost);
    EXPECT_EQ(mover->m_count, 0) << "a missing field keeps its initialiser";
    EXPECT_EQ(mover->m_steps, (std::vector<float>{1.0f, 2.5f}));
    // Muzzle is inactive, yet the reference and FindChild both reach it, unlike a search by name
    // in the world.
    EXPECT_EQ(mover->m_target.Get(), ship.FindChild("Gun/Muzzle"));
    EXPECT_EQ(mover->m_partner.Get(), ship.FindChild("Gun")->GetComponent<Mover>());
    EXPECT_EQ(mover->m_spawn, f.assets.Find<engine::Template>("Shot"));
    // Gun wrote ".", but paths start at the file's root and not at the object that holds the
    // component. The root carries a FastMover, which is accepted where a Mover is asked for.
    EXPECT_EQ(ship.FindChild("Gun")->GetComponent<Mover>()->m_partner.Get(), mover)
        << "\".\" is the root of the file that wrote it";
    EXPECT_FALSE(ship.FindChild("Gun/Muzzle")->IsActiveSelf());
    EXPECT_NEAR(ship.FindChild("Gun")->GetTransform().Position().y, 1.0f, 1e-5f) << "placed and rotated";

    // Each instance resolves its references to its own objects.
    auto& second = world.Instantiate(original);
    EXPECT_EQ(second.GetComponent<FastMover>()->m_target.Get(), second.FindChild("Gun/Muzzle"));
}

// JSON does not tell whole numbers from others, so the value decides: 7.0 loads as 7, while 1.5 is
// refused for the same field.
TEST(TemplateLoading, AWholeNumberWrittenWithAZeroFractionLoads) {
    Fixture f;
    const auto& original = f.assets.AddTemplate(
        "Counted", Json::parse(R"({"components": [{"type": "Mover", "m_count": 7.0}]})"));
    engine::World world;
    EXPECT_EQ(world.Instantiate(original, {}, 0.0f, nullptr).GetComponent<Mover>()->m_count, 7);
}

// "FastMover.Stop" finds an action that only Mover declares, because the lookup goes on to the
// base type. The speed starts at 3, so reading 0 afterwards proves that the call ran.
TEST(TemplateLoading, ActionsOfTheTypeAndItsBasesReachTheInstance) {
    Fixture f;
    const auto& original = f.assets.AddTemplate("Ship", Json::parse(R"({
        "components": [{"type": "FastMover", "m_speed": 3,
                        "m_onArrive": [{"target": ".", "call": "FastMover.Stop"},
                                       {"target": ".", "call": "FastMover.Boost", "arg": true}]}]
    })"));
    engine::World world;
    auto* mover = world.Instantiate(original).GetComponent<FastMover>();
    // Nothing runs while loading or instantiating; the stored calls happen when the event is
    // invoked.
    mover->m_onArrive.Invoke();
    EXPECT_FLOAT_EQ(mover->m_speed, 0.0f) << "the base's action, called through the derived type";
    EXPECT_TRUE(mover->m_boost);
}

// Arguments are converted to the parameter types of the action, and object arguments are resolved
// separately for each instance.
TEST(TemplateLoading, ActionsTakeSeveralArgumentsAndObjectsOfTheirOwnInstance) {
    Fixture f;
    const auto& original = f.assets.AddTemplate("Ship", Json::parse(R"({
        "components": [{"type": "Mover",
                        "m_onArrive": [{"target": ".", "call": "Mover.AimAt", "args": ["Gun", true]},
                                       {"target": ".", "call": "Mover.AimAt", "args": [".", false]},
                                       {"target": ".", "call": "Mover.Shake", "args": [3, 0.5]}]}],
        "children": [{"name": "Gun"}]
    })"));
    engine::World world;
    // A first instance whose Gun stays alive. Had the second instance's event been bound to that
    // one, its call would still run after the second Gun is destroyed, and the last checks would
    // fail.
    world.Instantiate(original);
    auto& second = world.Instantiate(original);
    auto* mover = second.GetComponent<Mover>();
    mover->m_onArrive.Invoke();
    using Aims = std::vector<std::pair<std::string, bool>>;
    // The calls ran in the order of the file, and "." led to the root, which is named "Ship" after
    // its template.
    EXPECT_EQ(mover->m_aims, (Aims{{"Gun", true}, {"Ship", false}}));
    EXPECT_EQ(mover->m_shakes, (std::vector<std::pair<int32_t, float>>{{3, 0.5f}}));
    // Makes sure that index 0 exists before it is used.
    ASSERT_EQ(second.GetTransform().Children().size(), 1u);
    world.Destroy(*second.GetTransform().Children()[0]);
    // Runs a frame between the request to destroy Gun and the next Invoke, which must then find
    // the object gone.
    world.RunFrame(0.02f);
    mover->m_onArrive.Invoke();
    // Of the three calls only the one aimed at Gun drops out, so the aims grow from two to three
    // and the shakes from one to two.
    EXPECT_EQ(mover->m_aims, (Aims{{"Gun", true}, {"Ship", false}, {"Ship", false}}))
        << "the call whose object is gone is skipped, the others run";
    EXPECT_EQ(mover->m_shakes.size(), 2u);
}

// An override is keyed by the object's path inside the nested instance, then by component type,
// then by field. Only Left is changed to a speed of 9; Right is built from the same Turret and
// keeps 1, so overrides must not write into the shared template.
TEST(TemplateLoading, NestedInstanceWithOverrides) {
    Fixture f;
    f.assets.AddTemplate("Turret", Json::parse(R"({"components": [{"type": "Mover", "m_speed": 1}],
                                                    "children": [{"name": "Barrel"}]})"));
    const auto& original = f.assets.AddTemplate("Fort", Json::parse(R"({
        "children": [
            {"template": "Turret", "name": "Left", "overrides": {".": {"Mover": {"m_speed": 9, "m_target": "Right/Barrel"}}}},
            {"template": "Turret", "name": "Right"}
        ]
    })"));
    engine::World world;
    auto& fort = world.Instantiate(original);
    auto* left = fort.FindChild("Left")->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(left->m_speed, 9.0f);
    EXPECT_FLOAT_EQ(fort.FindChild("Right")->GetComponent<Mover>()->m_speed, 1.0f);
    // The two kinds of path start at different places: the key "." means the Turret's root, but
    // the value "Right/Barrel" is looked up from Fort. It also names an object that the file lists
    // after Left, so references may point forwards.
    EXPECT_EQ(left->m_target.Get(), fort.FindChild("Right/Barrel"))
        << "override paths start at the outer file's root";

    // An override for an object that Turret does not have is an error even when it sets no field,
    // so a misspelt path cannot go unnoticed.
    EXPECT_THROW(f.assets.AddTemplate("Bad", Json::parse(R"({"children": [{"template": "Turret",
                     "overrides": {"Nowhere": {"Mover": {}}}}]})")),
                 engine::DataError);
}

// A scene has several roots and no common parent, so a path in it begins with the name of a root:
// "Player/Pivot" is the child Pivot of the root Player.
TEST(TemplateLoading, SceneRootsResolveByName) {
    Fixture f;
    const auto& scene = f.assets.AddScene("Arena", Json::parse(R"({"objects": [
        {"name": "Player", "children": [{"name": "Pivot"}]},
        {"name": "Hud", "components": [{"type": "Mover", "m_target": "Player/Pivot"}]}
    ]})"));
    engine::World world;
    engine::TemplateBuilder builder(world);
    builder.AddScene(scene);
    // Finish hands back the roots in the order of the file, so index 0 is Player and index 1 is
    // Hud. The references are read only after it has run.
    const auto roots = builder.Finish();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1]->GetComponent<Mover>()->m_target.Get(), roots[0]->FindChild("Pivot"));
    // No root is called "Ghost", and this already fails when the scene is added, without a
    // builder.
    EXPECT_THROW(f.assets.AddScene("Bad", Json::parse(R"({"objects": [
        {"name": "Hud", "components": [{"type": "Mover", "m_target": "Ghost"}]}]})")),
                 engine::DataError);
}

TEST(JsonParsing, SyntaxErrorsGiveLineAndColumn) {
    try {
        engine::ParseJson("{\n  \"a\": 1,\n  oops\n}", "tables/X.json");
        FAIL();
    } catch (const engine::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("tables/X.json"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
}

} // namespace
