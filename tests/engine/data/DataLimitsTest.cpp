/*
 * Checks the limits on what data files may contain: the size of numbers, the range of fields, and
 * the depth of nested JSON and nested templates. Small helpers generate the texts, the cases write
 * them into a temporary asset folder, and LoadAll has to fail with an error that names file and
 * place. Two further kinds of test cover the other side, a template chain exactly at the limit and
 * the order in which parsed keys are kept.
 */
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/data/TypeRegistry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Json;

// Has one field for each kind of limit: m_speed and m_count fall under the default bounds, the
// others declare their own.
class Gauge : public engine::Component {
public:
    float m_speed = 1.0f;
    int32_t m_count = 0;
    int32_t m_shots = 1;
    float m_interval = 1.0f;
    engine::Vec2 m_size{1.0f, 1.0f};

    // A field without a third argument still gets the default bound of a million either way. On
    // the Vec2, Positive applies to each side, so [2, -0.5] fails although its first side is fine.
    static void DeclareFields(engine::ComponentFields<Gauge>& fields) {
        fields.Field("m_speed", &Gauge::m_speed)
            .Field("m_count", &Gauge::m_count)
            .Field("m_shots", &Gauge::m_shots, engine::InRange<0, 1000>)
            .Field("m_interval", &Gauge::m_interval, engine::Positive)
            .Field("m_size", &Gauge::m_size, engine::Positive);
    }
};

struct Spawns {
    struct Entry {
        float m_max = 0.0f;
        static void Declare(engine::RecordFields<Entry>& fields) {
            // The range admits fractions, and 100.5 is the case that just misses it.
            fields.Field("m_max", &Entry::m_max, engine::InRange<0, 100>);
        }
    };
    std::vector<Entry> data;
    static void Declare(engine::RecordFields<Spawns>& fields) { fields.Field("data", &Spawns::data); }
};

using Files = std::vector<std::pair<std::string, std::string>>;

// One broken set of files, together with where and how loading must complain.
struct BadFiles {
    const char* name;
    // Pairs of a path below the asset folder and the text to write there.
    Files files;
    const char* file;    // the file the error must name
    const char* path;    // and the place in it
    const char* message; // a part of the message
};

// Wraps the given fields in a template with a single Gauge. The text is inserted unparsed, so a
// literal like 1e999 reaches the loader's parser exactly as written.
std::string Component(const std::string& fields) {
    return R"({"components": [{"type": "Gauge", )" + fields + "}]}";
}

// Gives depth levels of an object with an array in it around an empty object: a depth of 2 yields
// {"children": [{"children": [{}]}]}. Each level opens two JSON containers, so 5000 levels nest
// about 10000 deep. The text is built in loops, so making it needs no deep recursion.
std::string NestedChildren(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += R"({"children": [)";
    }
    text += "{}";
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text;
}

// Templates T0 ... T(count-1), each holding an instance of the next.
Files TemplateChain(int count) {
    Files files;
    for (int i = 0; i < count; ++i) {
        // The last template is an empty object, which ends the chain: a count of 3 gives T0
        // holding T1, T1 holding T2, and T2 holding nothing.
        files.emplace_back("templates/T" + std::to_string(i) + ".json",
                           i + 1 < count
                               ? R"({"children": [{"template": "T)" + std::to_string(i + 1) + R"("}]})"
                               : std::string("{}"));
    }
    return files;
}

void PrintTo(const BadFiles& c, std::ostream* out) {
    *out << c.name;
}

class BadDataFiles : public testing::TestWithParam<BadFiles> {};

TEST_P(BadDataFiles, AreDataErrorsNamingTheFileAndThePlace) {
    const BadFiles& c = GetParam();
    testing_support::TempDir dir;
    // A valid table for the cases that only break a template. A case with its own
    // tables/Spawns.json is written afterwards and takes its place.
    dir.Write("tables/Spawns.json", R"({"data": []})");
    for (const auto& [file, text] : c.files) {
        dir.Write(file, text);
    }
    engine::TypeRegistry types;
    types.Register<Gauge>("Gauge");
    engine::AssetDatabase assets(types, {dir.Path()});
    assets.RegisterTable<Spawns>("Spawns");
    try {
        assets.LoadAll();
        // FAIL leaves the test at once, so a load that succeeds is reported under the name of the
        // case.
        FAIL() << "no error for " << c.name;
    } catch (const engine::DataError& error) {
        EXPECT_EQ(error.File(), (dir / c.file).string()) << error.what();
        EXPECT_EQ(error.Path(), c.path) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

// Errors found while parsing have an empty path and give a line in the message, while those found
// in a field give its JSON pointer. Both 3e38 and -2000000000 fit their C++ types, so it is the
// default bound that refuses them. In the chain of 40, T0 to T15 make up the 16 allowed levels, so
// the fault is placed in T15, where it asks for T16.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDataFiles,
    testing::Values(BadFiles{"NumberTooLargeForADouble",
                             {{"templates/G.json", Component(R"("m_speed": 1e999)")}},
                             "templates/G.json",
                             "",
                             "a number too large to hold (line 1"},
                    BadFiles{"NumberTooLargeInATable",
                             {{"tables/Spawns.json", "{\"data\": [\n{\"m_max\": -1e400}]}"}},
                             "tables/Spawns.json",
                             "",
                             "line 2"},
                    BadFiles{"ChildrenNested5000Deep",
                             {{"templates/G.json", NestedChildren(5000)}},
                             "templates/G.json",
                             "",
                             "nested more than 100 levels deep"},
                    BadFiles{"FloatBeyondTheDefaultBound",
                             {{"templates/G.json", Component(R"("m_speed": 3e38)")}},
                             "templates/G.json",
                             "/components/0/m_speed",
                             "must be between -1000000 and 1000000, found 3e+38"},
                    BadFiles{"WholeNumberBeyondTheDefaultBound",
                             {{"templates/G.json", Component(R"("m_count": -2000000000)")}},
                             "templates/G.json",
                             "/components/0/m_count",
                             "found -2000000000"},
                    BadFiles{"ComponentFieldOutsideItsRange",
                             {{"templates/G.json", Component(R"("m_shots": 1001)")}},
                             "templates/G.json",
                             "/components/0/m_shots",
                             "must be between 0 and 1000, found 1001"},
                    BadFiles{"ZeroWhereOnlyAPositiveValueWorks",
                             {{"templates/G.json", Component(R"("m_interval": 0)")}},
                             "templates/G.json",
                             "/components/0/m_interval",
                             "must be greater than 0, found 0"},
                    BadFiles{"SizeWithANegativeSide",
                             {{"templates/G.json", Component(R"("m_size": [2, -0.5])")}},
                             "templates/G.json",
                             "/components/0/m_size",
                             "must be greater than 0, found -0.5"},
                    BadFiles{"TableFieldOutsideItsRange",
                             {{"tables/Spawns.json", R"({"data": [{"m_max": 1}, {"m_max": 100.5}]})"}},
                             "tables/Spawns.json",
                             "/data/1/m_max",
                             "must be between 0 and 100, found 100.5"},
                    BadFiles{"TemplatesNested40Deep", TemplateChain(40), "templates/T15.json",
                             "/children/0/template", "nest more than 16 deep"}),
    [](const testing::TestParamInfo<BadFiles>& param) { return std::string(param.param.name); });

// A chain of exactly kMaxTemplateNesting templates must load, which pins the limit as inclusive;
// the chain of 40 only shows that there is one.
TEST(DataLimits, TemplatesNestedToTheLimitLoad) {
    testing_support::TempDir dir;
    for (const auto& [file, text] : TemplateChain(engine::AssetDatabase::kMaxTemplateNesting)) {
        dir.Write(file, text);
    }
    // Nothing needs registering, because these templates hold children and no components.
    engine::TypeRegistry types;
    engine::AssetDatabase assets(types, {dir.Path()});
    EXPECT_NO_THROW(assets.LoadAll());
}

// A repeated key keeps the place of its first appearance but takes the value of its last, so "b"
// stays in front of "a" and holds {"c": 2.5} instead of 1.
TEST(JsonParsing, KeepsKeyOrderAndTheLastValueOfARepeatedKey) {
    const auto json = engine::ParseJsonText(R"({"b": 1, "a": [true, null], "b": {"c": 2.5}, "z": "x"})");
    // ParseJsonText returns its failure as a value instead of throwing, and the lines below may
    // read the result only if there is one.
    ASSERT_TRUE(json) << json.error();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json->items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "z"}));
    EXPECT_EQ((*json)["b"]["c"].get<double>(), 2.5);
    // Writing the value out again follows the same order, so the repeated key appears once.
    EXPECT_EQ(json->dump(), R"({"b":{"c":2.5},"a":[true,null],"z":"x"})");
}

} // namespace
