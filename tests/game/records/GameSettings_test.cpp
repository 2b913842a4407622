// The settings resource and the addresses built from it (support mail, social page).
#include "game/records/GameSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "game/screens/UIOption.h"
#include "tests/game/records/RecordFixture.h"

namespace {

using GameSettingsTest = RecordTest;

// Checks the settings values and the links built from them. ResetForTest comes before Get so that
// values loaded earlier are not reused. Parse judges each value on its own, and MailUrl gives no
// link for an address that is not plain.
TEST_F(GameSettingsTest, ShippedSettingsHoldBothAddressesAndTheIdentifier) {
    GameSettings::ResetForTest();
    const GameSettings& s = GameSettings::Get();
    EXPECT_EQ(s.supportMail, "support@jadeloom.games");
    EXPECT_EQ(s.socialPage, "https://www.facebook.com/jadeloomgame");
    EXPECT_EQ(s.applicationId, "games.jadeloom.mahjong");
}

TEST_F(GameSettingsTest, ValuesOfTheWrongKindAreDroppedOneByOne) {
    // The "?cc=" part would add a recipient once the address stands in a mailto link. The third
    // value survives its two rejected neighbours.
    const GameSettings s = GameSettings::Parse(
        R"({"supportMail":"help@x.org?cc=all@x.org","socialPage":"http://x.org",)"
        R"("applicationId":"ok.app"})",
        "test");
    EXPECT_EQ(s.supportMail, "");
    EXPECT_EQ(s.socialPage, "");
    EXPECT_EQ(s.applicationId, "ok.app");
    EXPECT_TRUE(Logged("test: \"supportMail\" is not a valid value and is ignored"));
    EXPECT_TRUE(Logged("test: \"socialPage\" is not a valid value and is ignored"));
}

TEST_F(GameSettingsTest, TextThatIsNotAnObjectSetsNothing) {
    // Empty text, an array and an object cut short all end the same way: every field stays empty
    // and nothing is thrown.
    for (const char* text : {"", "[1,2]", "{\"supportMail\":"}) {
        SCOPED_TRACE(text);
        const GameSettings s = GameSettings::Parse(text, "bad");
        EXPECT_EQ(s.supportMail, "");
        EXPECT_EQ(s.socialPage, "");
        EXPECT_EQ(s.applicationId, "");
    }
    EXPECT_TRUE(Logged("bad: not a JSON object; no addresses are set"));
}

TEST(MailAddressTest, OnlyPlainAddressesPass) {
    struct Case {
        const char* address;
        bool plain;
    };
    // "?" and "&" are refused because they would start or extend the query of a mailto link. The
    // domain needs a dot with text before it, so "a@b" and "a@.org" fail.
    for (const Case c :
         {Case{"support@jadeloom.games", true}, Case{"first.last+tag@a-b.co", true},
          Case{"no-at-sign", false}, Case{"@x.org", false}, Case{"a@b", false},
          Case{"a@b@c.org", false}, Case{"a b@c.org", false}, Case{"a@c.org?subject=x", false},
          Case{"a@c.org&body=y", false}, Case{"a@.org", false}}) {
        EXPECT_EQ(GameSettings::IsPlainMailAddress(c.address), c.plain) << c.address;
    }
}

TEST(EscapeUrlTest, SpacesBecomePercentTwentyAndReservedCharactersAreEncoded) {
    // A space must become %20 and not "+", since mail programs show a "+" in a mailto subject as
    // it is.
    EXPECT_EQ(UIOption::MyEscapeURL("Jadeloom For Android"), "Jadeloom%20For%20Android");
    EXPECT_EQ(UIOption::MyEscapeURL(""), "");
    EXPECT_EQ(UIOption::MyEscapeURL("a+b&c=d?"), "a%2Bb%26c%3Dd%3F");
    EXPECT_EQ(UIOption::MyEscapeURL("Stage-1_v2.0~"), "Stage-1_v2.0~");
    // Encoding goes byte by byte: the two UTF-8 bytes of one letter give two escapes.
    EXPECT_EQ(UIOption::MyEscapeURL("\xC3\xA9"), "%C3%A9");
}

TEST(EscapeUrlTest, MailLinkCarriesTheEscapedSubjectAndAnEmptyBody) {
    EXPECT_EQ(UIOption::MailUrl("support@jadeloom.games", "Jadeloom", ""),
              "mailto:support@jadeloom.games?subject=Jadeloom&body=");
    EXPECT_EQ(UIOption::MailUrl("support@jadeloom.games", "Jadeloom For iOS", ""),
              "mailto:support@jadeloom.games?subject=Jadeloom%20For%20iOS&body=");
    // The result is empty, not a link with the bad part cut off.
    EXPECT_EQ(UIOption::MailUrl("evil@x.org?bcc=all@x.org", "Jadeloom", ""), "");
}

}  // namespace
