// The spoken names of the tiles in every skin and the spoken clock.
#include "game/rules/Spoken.h"

#include <gtest/gtest.h>

#include <set>

// The last three rows lie just outside the valid skins 0 to 4 and faces 0 to 41; each must give an
// empty name.
TEST(FaceName, NamesTheFacesEachSkinShows) {
    struct Case {
        int skin, face;
        const char* name;
    } cases[] = {
        {0, 0, "Character 1"},
        {0, 11, "Bamboo 3"},
        {0, 26, "Circle 9"},
        {0, 27, "East Wind"},
        {0, 30, "North Wind"},
        {0, 31, "Red Dragon"},
        {0, 33, "White Dragon"},
        {1, 32, "Green Dragon"},
        {1, 34, "Plum"},
        {1, 41, "Winter"},
        {2, 0, "Fortune"},
        {2, 41, "Heart"},
        {3, 1, "Watermelon"},
        {3, 41, "Pretzel"},
        {4, 22, "Butterfly"},
        {4, 41, "Parrot"},
        {0, 42, ""},
        {5, 0, ""},
        {0, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaceName(c.skin, c.face), c.name) << c.skin << "/" << c.face;
}

// The fruit skin's face 25 shows a bell pepper (U+1FAD1); it was heard as an olive.
TEST(FaceName, FruitFace25IsHeardAsTheBellPepperItShowsNotAnOlive) {
    EXPECT_EQ(FaceName(3, 25), "Bell Pepper");
}

TEST(FaceName, EveryFaceOfASkinHasItsOwnName) {
    // The set starts anew for each skin, so two skins may share a name.
    for (int skin = 0; skin < 5; ++skin) {
        std::set<std::string> names;
        for (int face = 0; face < 42; ++face) {
            const std::string name = FaceName(skin, face);
            // One empty name would still count as a distinct entry in the set, so the size check
            // alone would miss it.
            EXPECT_FALSE(name.empty()) << skin << "/" << face;
            names.insert(name);
        }
        // A set drops repeats: one shared name leaves 41 entries.
        EXPECT_EQ(names.size(), 42u) << "two faces of skin " << skin << " sound alike";
    }
}

// A part that is zero is left out, unless the whole time is zero, and a count of one takes the
// singular.
TEST(SpokenTime, SaysMinutesAndSecondsInWords) {
    EXPECT_EQ(SpokenTime(0), "Time 0 seconds");
    EXPECT_EQ(SpokenTime(1), "Time 1 second");
    EXPECT_EQ(SpokenTime(65), "Time 1 minute 5 seconds");
    // 720 is 12 * 60 with no remainder, so no seconds are spoken.
    EXPECT_EQ(SpokenTime(720), "Time 12 minutes");
    EXPECT_EQ(SpokenTime(-3), "Time 0 seconds");
}
