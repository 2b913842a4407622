// The JSON helpers: which texts count as valid, and renaming a property in place.
#include "game/records/JsonExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/records/DictionaryComparer.h"
#include "tests/game/records/RecordFixture.h"

namespace {

// Checks the JSON helpers and the dictionary comparer. IsValidJson looks at the outer brackets as
// well as the syntax, Rename changes a key in place or throws without touching the document, and
// the comparer takes its value test as an optional function.
class JsonExtensionsTest : public RecordTest {};

TEST_F(JsonExtensionsTest, IsValidJsonWantsABracketedObjectOrArray) {
    // 42 and "text" are valid JSON by themselves but lack the brackets. Space around the brackets
    // is allowed; mismatched pairs are not.
    const std::vector<std::pair<std::string, bool>> cases{
        {"{}", true},        {"  [1, 2]\n", true}, {R"({"a":{"b":[]}})", true}, {"", false},
        {"42", false},       {R"("text")", false}, {"{\"a\":1]", false},        {"[1,2}", false},
        {"{\"a\":}", false}, {"[1,]", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(JsonExtensions::IsValidJson(text), valid) << text;
}

TEST_F(JsonExtensionsTest, ParseErrorsOfBracketedTextAreLogged) {
    EXPECT_FALSE(JsonExtensions::IsValidJson("{\"a\":}"));
    EXPECT_TRUE(Logged("parse error"));
}

TEST_F(JsonExtensionsTest, RenameKeepsTheValueAndItsPlace) {
    RecordJson doc = RecordJson::parse(R"({"a":1,"inner":{"x":[1,2],"y":true},"z":null})");
    JsonExtensions::Rename(doc, RecordJson::json_pointer("/inner/x"), "renamed");
    // The new key stands before "y", where the old one was; erasing and adding again would put it
    // last.
    EXPECT_EQ(doc.dump(), R"({"a":1,"inner":{"renamed":[1,2],"y":true},"z":null})");
    JsonExtensions::Rename(doc, RecordJson::json_pointer("/a"), "first");
    EXPECT_EQ(doc.dump(), R"({"first":1,"inner":{"renamed":[1,2],"y":true},"z":null})");
}

TEST_F(JsonExtensionsTest, RenameWithoutAParentPropertyFails) {
    RecordJson doc = RecordJson::parse(R"({"list":[1,2],"b":2})");
    try {
        JsonExtensions::Rename(doc, RecordJson::json_pointer(""), "x");
        FAIL() << "renamed the root";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "The parent is missing.");
    }
    // An array element has no name to change, and renaming "list" to "b" would collide with the
    // existing "b".
    EXPECT_THROW(JsonExtensions::Rename(doc, RecordJson::json_pointer("/list/0"), "x"),
                 InvalidOperationError);
    EXPECT_THROW(JsonExtensions::Rename(doc, RecordJson::json_pointer("/list"), "b"),
                 InvalidOperationError);
    // All three failures must leave the document as it was.
    EXPECT_EQ(doc.dump(), R"({"list":[1,2],"b":2})");
}

TEST(DictionaryComparerTest, EqualWhenSameKeysAndEqualValues) {
    using Map = std::unordered_map<std::string, int>;
    DictionaryComparer<std::string, int> byValue;
    const Map base{{"a", 1}, {"b", 2}};
    EXPECT_TRUE(byValue.Equals(base, Map{{"b", 2}, {"a", 1}}));
    EXPECT_FALSE(byValue.Equals(base, Map{{"a", 1}, {"b", 3}}));
    // Same size but another key, so comparing the counts alone is not enough.
    EXPECT_FALSE(byValue.Equals(base, Map{{"a", 1}, {"c", 2}}));
    EXPECT_FALSE(byValue.Equals(base, Map{{"a", 1}}));
    EXPECT_TRUE(byValue.Equals(Map{}, Map{}));

    // Values now count as equal when both are odd or both even: 1 matches 3 and 2 matches 4.
    DictionaryComparer<std::string, int> byParity([](int x, int y) { return x % 2 == y % 2; });
    EXPECT_TRUE(byParity.Equals(base, Map{{"a", 3}, {"b", 4}}));
    // Hashing is not supported and throws, so the comparer cannot serve where a hash is needed.
    EXPECT_THROW((void)byValue.GetHashCode(base), NotImplementedError);
}

}  // namespace
