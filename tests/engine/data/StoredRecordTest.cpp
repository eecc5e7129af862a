/*
 * Checks how records that declare their fields are turned into JSON text and read back. Each
 * record type lists its members in a static Declare; StoredRecordText writes from that list and
 * ReadStoredRecord fills a record from text, giving an Outcome that holds the problem on failure.
 * Keeper, with its nested Entry, covers required, list and unknown keys, and Sparse covers fields
 * that are left out while they hold their initial value.
 */
#include "engine/data/StoredRecord.h"

#include "tests/support/ResultChecks.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::ErrorText;
using testing_support::Succeeded;

struct Entry {
    std::string name;
    int32_t count = 0;
    bool operator==(const Entry&) const = default;

    // No field is required here, so an entry may lack either key. Unknown keys are refused, since
    // IgnoreUnknownKeys is not called; Keeper's call to it does not reach into its entries.
    static void Declare(engine::RecordFields<Entry>& fields) {
        fields.Field("name", &Entry::name).Field("count", &Entry::count);
    }
};

// An empty answer accepts the value. The expected error for an empty id uses the description given
// to Required, "a non-empty string", and not this text.
std::string NotEmpty(const std::string& text) {
    return text.empty() ? "must not be empty" : "";
}

struct Keeper {
    std::string id;
    float volume = 1.0f;
    double seconds = 0.0;
    std::vector<int32_t> stages;
    std::vector<Entry> entries;
    bool operator==(const Keeper&) const = default;

    static void Declare(engine::RecordFields<Keeper>& fields) {
        fields.Required("id", &Keeper::id, "a non-empty string", NotEmpty)
            .Field("volume", &Keeper::volume)
            .Field("seconds", &Keeper::seconds)
            .Field("stages", &Keeper::stages)
            .Field("entries", &Keeper::entries)
            .IgnoreUnknownKeys();
    }
};

// Indent -1 gives a single line without a line break at the end, while indent 2 gives one key a
// line and a final line break. The float 0.3f is written as 0.3, not as its longer double value,
// and still reads back equal.
TEST(StoredRecord, WritesEveryFieldInDeclarationOrderAndReadsItBack) {
    const Keeper keeper{"k1", 0.3f, 12.5, {0, 2}, {{"Dream Garden", 2000000}, {"x", -7}}};
    const std::string text = engine::StoredRecordText(keeper, -1);
    EXPECT_EQ(text, R"({"id":"k1","volume":0.3,"seconds":12.5,"stages":[0,2],)"
                    R"("entries":[{"name":"Dream Garden","count":2000000},{"name":"x","count":-7}]})");
    Keeper read;
    EXPECT_TRUE(Succeeded(engine::ReadStoredRecord(text, "keeper.json", read)));
    EXPECT_EQ(read, keeper) << "counts beyond a data file's bound are kept in a stored record";
    EXPECT_EQ(engine::StoredRecordText(Entry{"a", 1}, 2), "{\n  \"name\": \"a\",\n  \"count\": 1\n}\n");
}

struct BadText {
    const char* text;
    const char* problem;
};

class BadStoredRecord : public testing::TestWithParam<BadText> {};

// The whole error text is compared, so a change of wording in the reader shows up here. The ASSERT
// comes first because error() is for an outcome that failed.
TEST_P(BadStoredRecord, IsRefusedNamingThePlaceAndWhatWasExpected) {
    Keeper read;
    const engine::Outcome valid = engine::ReadStoredRecord(GetParam().text, "keeper.json", read);
    ASSERT_FALSE(valid) << GetParam().text;
    EXPECT_EQ(valid.error(), GetParam().problem);
}

// Problems inside a value are placed by a JSON pointer, such as /entries/1/count for the second
// entry. The broken JSON is 7 characters long, so its error lies at column 8, just past the end.
// 2147483648 is one more than an int32_t can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStoredRecord,
    testing::Values(BadText{R"({"id": )", "not valid JSON (line 1, column 8)"},
                    BadText{"[1]", "expected an object of keys, found an array"},
                    BadText{R"({"volume": 1})", "\"id\" is missing (it should be a non-empty string)"},
                    BadText{R"({"id": 5})", "\"id\" should be a non-empty string, found 5"},
                    BadText{R"({"id": ""})", "\"id\" should be a non-empty string, found an empty string"},
                    BadText{R"({"id": "k", "entries": [{"name": "a"}, {"count": "many"}]})",
                            "at /entries/1/count: expected a whole number, found a string"},
                    BadText{R"({"id": "k", "entries": [{"name": "a", "extra": 1}]})",
                            "at /entries/0/extra: unknown field \"extra\""},
                    BadText{R"({"id": "k", "stages": [2147483648]})",
                            "at /stages/0: must be between -2147483648 and 2147483647, found 2147483648"}));

// A refused text still fills in the fields that can be read: id and stages come after the broken
// seconds and are set all the same. The unknown key "future" is no problem, as Keeper ignores such
// keys.
TEST(StoredRecord, ReadsEveryKeyThatReadsBeforeRefusingABrokenOne) {
    Keeper read;
    const engine::Outcome valid = engine::ReadStoredRecord(
        R"({"seconds": "lots", "id": "k", "future": [1], "stages": [4]})", "k.json", read);
    ASSERT_FALSE(valid);
    EXPECT_EQ(valid.error(), "at /seconds: expected a number, found a string")
        << "the first problem in file order";
    EXPECT_EQ(read.id, "k");
    EXPECT_EQ(read.stages, std::vector<int32_t>{4});
}

// Fields written only when they hold something else than a new record's value.
struct Sparse {
    std::optional<std::string> note;
    std::optional<int32_t> best;
    std::vector<int32_t> tags;
    bool hard = false;
    int32_t lives = 3;
    bool operator==(const Sparse&) const = default;

    // LeftOutWhenDefault applies to the field declared just before it, so it is repeated after
    // each one.
    static void Declare(engine::RecordFields<Sparse>& fields) {
        fields.Field("note", &Sparse::note)
            .LeftOutWhenDefault()
            .Field("best", &Sparse::best)
            .LeftOutWhenDefault()
            .Field("tags", &Sparse::tags)
            .LeftOutWhenDefault()
            .Field("hard", &Sparse::hard)
            .LeftOutWhenDefault()
            .Field("lives", &Sparse::lives)
            .LeftOutWhenDefault();
    }
};

TEST(StoredRecord, LeavesOutFieldsThatHoldTheirInitialValueAndReadsEitherFormBack) {
    const struct {
        Sparse record;
        const char* text;
    } cases[] = {
        {{}, "{}"},
        // A set optional is written whatever it holds; a value is compared with the member's initial
        // one, not with zero.
        {{"", 0, {4, 5}, true, 0}, R"({"note":"","best":0,"tags":[4,5],"hard":true,"lives":0})"},
        {{std::nullopt, -7, {}, false, 3}, R"({"best":-7})"},
    };
    // A new record is needed for each case: keys left out of the text leave their members
    // untouched, and lives must then still be 3 from its initializer.
    for (const auto& tested : cases) {
        EXPECT_EQ(engine::StoredRecordText(tested.record, -1), tested.text);
        Sparse read;
        EXPECT_TRUE(Succeeded(engine::ReadStoredRecord(tested.text, "sparse.json", read)));
        EXPECT_EQ(read, tested.record) << tested.text;
    }
    Sparse read;
    EXPECT_EQ(ErrorText(engine::ReadStoredRecord(R"({"note": null})", "sparse.json", read)),
              "at /note: expected a string, found null")
        << "none is written by leaving the key out, never as null";
}

} // namespace
