// The remote configuration document: usable values kept, bad ones dropped one by one, bad documents
// refused with a reason.
#include "services/remoteconfig/ConfigDocument.h"

#include <gtest/gtest.h>

namespace {

using services::ParseConfigDocument;

// Parses small literal documents and compares the kept values, the number of skipped ones and the
// error text. Numbers and booleans come back as text, and a value of another kind is dropped
// without failing the rest. The second test feeds in whole documents that must be refused.
TEST(ConfigDocumentTest, KeepsTextNumbersAndBooleansAndDropsOtherValues) {
    std::string error;
    auto doc = ParseConfigDocument(
        R"({"ad_opts":"full_on=0","n":3,"f":1.5,"b":true,"arr":[1],"obj":{},"nul":null,"":"x"})",
        error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->values, (std::map<std::string, std::string>{
                               {"ad_opts", "full_on=0"}, {"n", "3"}, {"f", "1.5"}, {"b", "true"}}));
    EXPECT_EQ(doc->skipped.size(), 4u);

    // With an "entries" object the values come from inside it, and "state" beside it is not taken
    // as a key.
    auto wrapped = ParseConfigDocument(R"({"entries":{"k":"v"},"state":"UPDATE"})", error);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->values, (std::map<std::string, std::string>{{"k", "v"}}));

    // Writing and parsing again must give the same map, although 3 and true are text by now.
    auto again = ParseConfigDocument(services::WriteConfigDocument(doc->values), error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->values, doc->values);
}

TEST(ConfigDocumentTest, RefusesDocumentsThatAreNotAnObjectOfKeys) {
    services::ConfigDocumentLimits small;
    // At 64 bytes, the 60 brackets are short enough to be refused for their depth, while the last
    // text, 6 + 80 + 2 = 88 bytes, is refused for its size.
    small.maxBytes = 64;
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "empty document"},
        {"  \n", "empty document"},
        {"<html>busy</html>", "not JSON"},
        {R"({"a":"b")", "not JSON"},
        {"[1,2]", "not a JSON object of keys"},
        {"\"text\"", "not a JSON object of keys"},
        {std::string(60, '['), "document nested too deeply"},
        {"{\"a\":\"" + std::string(80, 'x') + "\"}", "document too large (88 bytes)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseConfigDocument(c.text, error, small)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
