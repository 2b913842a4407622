// The face table of the five skins.
#include "game/rules/Faces.h"

namespace rules {

namespace {

// Classic I and II: the Mahjong Tiles block; characters, bamboos and circles 1-9, the winds
// east, south, west, north, the dragons red, green, white, then the flowers and the seasons.
constexpr std::array<Face, kFaceCount> kClassicFaces = {{
    {0x1F007, "Character 1", "C1", "1"},  // 0
    {0x1F008, "Character 2", "C2", "2"},  // 1
    {0x1F009, "Character 3", "C3", "3"},  // 2
    {0x1F00A, "Character 4", "C4", "4"},  // 3
    {0x1F00B, "Character 5", "C5", "5"},  // 4
    {0x1F00C, "Character 6", "C6", "6"},  // 5
    {0x1F00D, "Character 7", "C7", "7"},  // 6
    {0x1F00E, "Character 8", "C8", "8"},  // 7
    {0x1F00F, "Character 9", "C9", "9"},  // 8
    {0x1F010, "Bamboo 1", "B1", "1"},     // 9
    {0x1F011, "Bamboo 2", "B2", "2"},     // 10
    {0x1F012, "Bamboo 3", "B3", "3"},     // 11
    {0x1F013, "Bamboo 4", "B4", "4"},     // 12
    {0x1F014, "Bamboo 5", "B5", "5"},     // 13
    {0x1F015, "Bamboo 6", "B6", "6"},     // 14
    {0x1F016, "Bamboo 7", "B7", "7"},     // 15
    {0x1F017, "Bamboo 8", "B8", "8"},     // 16
    {0x1F018, "Bamboo 9", "B9", "9"},     // 17
    {0x1F019, "Circle 1", "D1", "1"},     // 18
    {0x1F01A, "Circle 2", "D2", "2"},     // 19
    {0x1F01B, "Circle 3", "D3", "3"},     // 20
    {0x1F01C, "Circle 4", "D4", "4"},     // 21
    {0x1F01D, "Circle 5", "D5", "5"},     // 22
    {0x1F01E, "Circle 6", "D6", "6"},     // 23
    {0x1F01F, "Circle 7", "D7", "7"},     // 24
    {0x1F020, "Circle 8", "D8", "8"},     // 25
    {0x1F021, "Circle 9", "D9", "9"},     // 26
    {0x1F000, "East Wind", "E", "E"},     // 27
    {0x1F001, "South Wind", "S", "S"},    // 28
    {0x1F002, "West Wind", "W", "W"},     // 29
    {0x1F003, "North Wind", "N", "N"},    // 30
    {0x1F004, "Red Dragon", "Rd"},        // 31
    {0x1F005, "Green Dragon", "Gn"},      // 32
    {0x1F006, "White Dragon", "Wh"},      // 33
    {0x1F022, "Plum", "F1"},              // 34
    {0x1F023, "Orchid", "F2"},            // 35
    {0x1F024, "Bamboo Flower", "F3"},     // 36
    {0x1F025, "Chrysanthemum", "F4"},     // 37
    {0x1F026, "Spring", "S1"},            // 38
    {0x1F027, "Summer", "S2"},            // 39
    {0x1F028, "Autumn", "S3"},            // 40
    {0x1F029, "Winter", "S4"},            // 41
}};

// The Character skin: signs of good wishes, the seasons, plants, beasts and the elements; the
// name is the sign's meaning.
constexpr std::array<Face, kFaceCount> kCharacterFaces = {{
    {0x798F, "Fortune", "Luck"},       // 0 福
    {0x7984, "Prosperity", "Rank"},    // 1 禄
    {0x5BFF, "Longevity", "Life"},     // 2 寿
    {0x559C, "Joy", "Joy"},            // 3 喜
    {0x8D22, "Wealth", "Money"},       // 4 财
    {0x5409, "Luck", "Lucky"},         // 5 吉
    {0x7965, "Blessing", "Omen"},      // 6 祥
    {0x5982, "As", "Like"},            // 7 如
    {0x610F, "Wish", "Mind"},          // 8 意
    {0x548C, "Harmony", "Unity"},      // 9 和
    {0x5E73, "Peace", "Calm"},         // 10 平
    {0x5B89, "Safety", "Safe"},        // 11 安
    {0x6625, "Spring", "Spring"},      // 12 春
    {0x590F, "Summer", "Summer"},      // 13 夏
    {0x79CB, "Autumn", "Autumn"},      // 14 秋
    {0x51AC, "Winter", "Winter"},      // 15 冬
    {0x6885, "Plum", "Plum"},          // 16 梅
    {0x5170, "Orchid", "Orchid"},      // 17 兰
    {0x7AF9, "Bamboo", "Bamboo"},      // 18 竹
    {0x83CA, "Chrysanthemum", "Mum"},  // 19 菊
    {0x9F99, "Dragon", "Dragon"},      // 20 龙
    {0x51E4, "Phoenix", "Phoenix"},    // 21 凤
    {0x864E, "Tiger", "Tiger"},        // 22 虎
    {0x9F9F, "Tortoise", "Turtle"},    // 23 龟
    {0x65E5, "Sun", "Sun"},            // 24 日
    {0x6708, "Moon", "Moon"},          // 25 月
    {0x661F, "Star", "Star"},          // 26 星
    {0x4E91, "Cloud", "Cloud"},        // 27 云
    {0x5C71, "Mountain", "Peak"},      // 28 山
    {0x6C34, "Water", "Water"},        // 29 水
    {0x706B, "Fire", "Fire"},          // 30 火
    {0x6728, "Wood", "Wood"},          // 31 木
    {0x91D1, "Gold", "Gold"},          // 32 金
    {0x571F, "Earth", "Earth"},        // 33 土
    {0x98CE, "Wind", "Wind"},          // 34 风
    {0x96E8, "Rain", "Rain"},          // 35 雨
    {0x96EA, "Snow", "Snow"},          // 36 雪
    {0x82B1, "Flower", "Flower"},      // 37 花
    {0x9E1F, "Bird", "Bird"},          // 38 鸟
    {0x9C7C, "Fish", "Fish"},          // 39 鱼
    {0x5929, "Sky", "Sky"},            // 40 天
    {0x5FC3, "Heart", "Heart"},        // 41 心
}};

// The Fruit skin: emoji of fruit, vegetables and sweets.
constexpr std::array<Face, kFaceCount> kFruitFaces = {{
    {0x1F347, "Grapes", "Grape"},        // 0
    {0x1F349, "Watermelon", "WMelon"},   // 1
    {0x1F34A, "Tangerine", "Orange"},    // 2
    {0x1F34B, "Lemon", "Lemon"},         // 3
    {0x1F34C, "Banana", "Banana"},       // 4
    {0x1F34D, "Pineapple", "Pineap"},    // 5
    {0x1F96D, "Mango", "Mango"},         // 6
    {0x1F34E, "Red Apple", "Apple"},     // 7
    {0x1F350, "Pear", "Pear"},           // 8
    {0x1F351, "Peach", "Peach"},         // 9
    {0x1F352, "Cherries", "Cherry"},     // 10
    {0x1F353, "Strawberry", "Strawb"},   // 11
    {0x1FAD0, "Blueberries", "Blueb"},   // 12
    {0x1F95D, "Kiwi", "Kiwi"},           // 13
    {0x1F965, "Coconut", "Coco"},        // 14
    {0x1F951, "Avocado", "Avo"},         // 15
    {0x1F346, "Aubergine", "Aubrg"},     // 16
    {0x1F955, "Carrot", "Carrot"},       // 17
    {0x1F33D, "Corn", "Corn"},           // 18
    {0x1F336, "Hot Pepper", "Chili"},    // 19
    {0x1F966, "Broccoli", "Brocc"},      // 20
    {0x1F952, "Cucumber", "Cuke"},       // 21
    {0x1F9C4, "Garlic", "Garlic"},       // 22
    {0x1F348, "Melon", "Melon"},         // 23
    {0x1F95C, "Peanuts", "Peanut"},      // 24
    {0x1FAD1, "Bell Pepper", "Pepper"},  // 25
    {0x1F35E, "Bread", "Bread"},         // 26
    {0x1F9C0, "Cheese", "Cheese"},       // 27
    {0x1F370, "Shortcake", "Cake"},      // 28
    {0x1F9C1, "Cupcake", "Muffin"},      // 29
    {0x1F369, "Doughnut", "Donut"},      // 30
    {0x1F36A, "Cookie", "Cookie"},       // 31
    {0x1F36B, "Chocolate", "Choc"},      // 32
    {0x1F36C, "Sweet", "Candy"},         // 33
    {0x1F36D, "Lollipop", "Lolly"},      // 34
    {0x1F36F, "Honey Pot", "Honey"},     // 35
    {0x1F366, "Ice Cream", "Cone"},      // 36
    {0x1F967, "Pie", "Pie"},             // 37
    {0x1F361, "Dango", "Dango"},         // 38
    {0x1F359, "Rice Ball", "Rice"},      // 39
    {0x1F95E, "Pancakes", "Pancke"},     // 40
    {0x1F968, "Pretzel", "Pretzl"},      // 41
}};

// The Nature skin: emoji of flowers, weather, sky and animals.
constexpr std::array<Face, kFaceCount> kNatureFaces = {{
    {0x1F338, "Cherry Blossom", "Blossm"},    // 0
    {0x1F339, "Rose", "Rose"},                // 1
    {0x1F33B, "Sunflower", "Sunflw"},         // 2
    {0x1F337, "Tulip", "Tulip"},              // 3
    {0x1F33A, "Hibiscus", "Hibisc"},          // 4
    {0x1FAB7, "Lotus", "Lotus"},              // 5
    {0x1F340, "Four Leaf Clover", "Clover"},  // 6
    {0x1F341, "Maple Leaf", "Maple"},         // 7
    {0x1F335, "Cactus", "Cactus"},            // 8
    {0x1F334, "Palm Tree", "Palm"},           // 9
    {0x1F332, "Fir Tree", "Fir"},             // 10
    {0x1F344, "Mushroom", "Shroom"},          // 11
    {0x1F33E, "Rice Sheaf", "Grain"},         // 12
    {0x2600, "Sun", "Sun"},                   // 13
    {0x1F319, "Crescent Moon", "Moon"},       // 14
    {0x2B50, "Star", "Star"},                 // 15
    {0x1F308, "Rainbow", "Rainbw"},           // 16
    {0x2744, "Snowflake", "Snow"},            // 17
    {0x26A1, "Lightning", "Bolt"},            // 18
    {0x1F525, "Fire", "Fire"},                // 19
    {0x1F4A7, "Droplet", "Drop"},             // 20
    {0x1F30A, "Wave", "Wave"},                // 21
    {0x1F98B, "Butterfly", "Btrfly"},         // 22
    {0x1F41D, "Bee", "Bee"},                  // 23
    {0x1F41E, "Ladybird", "Ladybg"},          // 24
    {0x1F40C, "Snail", "Snail"},              // 25
    {0x1F422, "Turtle", "Turtle"},            // 26
    {0x1F420, "Tropical Fish", "Fish"},       // 27
    {0x1F42C, "Dolphin", "Dolphn"},           // 28
    {0x1F419, "Octopus", "Octop"},            // 29
    {0x1F9A2, "Swan", "Swan"},                // 30
    {0x1F438, "Frog", "Frog"},                // 31
    {0x1F426, "Bird", "Bird"},                // 32
    {0x1F989, "Owl", "Owl"},                  // 33
    {0x1F427, "Penguin", "Pengn"},            // 34
    {0x1F43C, "Panda", "Panda"},              // 35
    {0x1F98A, "Fox", "Fox"},                  // 36
    {0x1F430, "Rabbit", "Rabbit"},            // 37
    {0x1F994, "Hedgehog", "Hedgeh"},          // 38
    {0x1F41A, "Shell", "Shell"},              // 39
    {0x1F30B, "Volcano", "Volcno"},           // 40
    {0x1F99C, "Parrot", "Parrot"},            // 41
}};

}  // namespace

// The size of the code point picks a form of one to four bytes. The first byte's high bits tell a
// reader how many bytes follow, and each later byte carries six bits under the marker 0x80. The
// ranges are tested from the smallest up, so a sign gets the shortest form that holds it, as UTF-8
// requires; testing them in another order would give overlong text that decoders reject.
std::string Face::Utf8() const {
    // An unsigned type of at least 32 bits holds any code point, and its right shifts bring in
    // zeros, so no stray high bits reach the bytes built below.
    const auto c = static_cast<unsigned long>(codePoint);
    std::string out;
    if (c < 0x80) {
        // ASCII stands for itself. A code point of 0 also lands here and gives a string of length
        // one holding a zero byte, not an empty string.
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Eleven bits split five and six. The largest value here, 0x7FF, leaves 0x1F after the
        // shift, so the lead byte needs no mask to keep its marker whole. For example 0xE9 gives
        // C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Sixteen bits split four, six and six. The CJK signs take this form, and so do the older
        // symbols of the Nature table such as 0x2600. Traced for 0x798F: the top four bits are 7,
        // which makes the lead byte E7.
        out += static_cast<char>(0xE0 | (c >> 12));
        // The shifted value still contains the bits already written in the lead byte, so the mask
        // has to drop them. For 0x798F the shift leaves 0x1E6, the mask 0x26, and the byte is A6.
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        // The low six bits come last. 0x798F ends in 0x0F, giving 8F and the whole text E7 A6 8F.
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Mahjong tiles and most emoji lie above 0xFFFF and need four bytes. For 0x1F347 the shift
        // by 18 leaves 0, so the lead byte is F0, and the rest follow as 9F, 8D and 87. The
        // highest Unicode code point, 0x10FFFF, gives the lead byte F4.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    // Just the one code point is encoded, with no variation selector after it. Signs such as
    // 0x2600 or 0x2744, which exist in both a text and an emoji style, therefore take whichever
    // look the font or renderer prefers.
    return out;
}

// The span is a view of a constant table that lives as long as the program, so callers may keep it
// and nothing is copied. A face's number is its row in the table: inserting or moving a row
// renumbers the faces after it. A table given fewer than kFaceCount rows would still compile, with
// null names and labels in the rows left over.
std::span<const Face> SkinFaces(int skin) {
    switch (skin) {
        // Both classic skins return the very same table, so the corner index in artIndex comes
        // back for skin 0 as well as for skin 1.
        case 0:
        case 1:
            return kClassicFaces;
        case 2:
            // The rows of this table and the two below set no artIndex, so it keeps its default,
            // the empty string, and is never null.
            return kCharacterFaces;
        case 3:
            return kFruitFaces;
        case 4:
            return kNatureFaces;
        default:
            // Negative numbers and those from 5 up end here with a span of size 0. A new skin
            // needs its own case above, since kSkinCount is not consulted.
            return {};
    }
}

// The lookup goes through SkinFaces, so both functions agree on which skins exist. Skins 0 and 1
// yield the same pointer for the same face, so a pointer alone does not tell which of the two was
// asked for.
const Face* SkinFace(int skin, int face) {
    const std::span<const Face> faces = SkinFaces(skin);
    // An unknown skin needs no test of its own: its span has size 0, so every face number fails
    // here. With a known skin 41 is the last face accepted and 42 gives null. The size is cast to
    // int to keep the comparison signed.
    if (face < 0 || face >= static_cast<int>(faces.size())) return nullptr;
    // The pointer leads into the constant table, not into the local span, so it stays valid after
    // the return.
    return &faces[static_cast<size_t>(face)];
}

}  // namespace rules
