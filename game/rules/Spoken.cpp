// The tiles' spoken names, one table per kind of skin, and the spoken clock.
#include "game/rules/Spoken.h"

#include <array>

namespace {

constexpr int kFaces = 42;

// Classic I and II: the mahjong faces.
std::string ClassicName(int face) {
    static constexpr std::array<const char*, 3> kSuits = {"Character", "Bamboo", "Circle"};
    static constexpr std::array<const char*, 15> kHonours = {
        "East Wind",     "South Wind",   "West Wind", "North Wind", "Red Dragon",
        "Green Dragon",  "White Dragon", "Plum",      "Orchid",     "Bamboo Flower",
        "Chrysanthemum", "Spring",       "Summer",    "Autumn",     "Winter"};
    if (face < 27) return std::string(kSuits[face / 9]) + " " + std::to_string(face % 9 + 1);
    return kHonours[face - 27];
}

// The Character skin: the meaning of each sign.
constexpr std::array<const char*, kFaces> kCharacterNames = {
    "Fortune",  "Prosperity", "Longevity", "Joy",    "Wealth", "Luck",          "Blessing",
    "As",       "Wish",       "Harmony",   "Peace",  "Safety", "Spring",        "Summer",
    "Autumn",   "Winter",     "Plum",      "Orchid", "Bamboo", "Chrysanthemum", "Dragon",
    "Phoenix",  "Tiger",      "Tortoise",  "Sun",    "Moon",   "Star",          "Cloud",
    "Mountain", "Water",      "Fire",      "Wood",   "Gold",   "Earth",         "Wind",
    "Rain",     "Snow",       "Flower",    "Bird",   "Fish",   "Sky",           "Heart"};

constexpr std::array<const char*, kFaces> kFruitNames = {
    "Grapes",    "Watermelon", "Tangerine", "Lemon",    "Banana",     "Pineapple",   "Mango",
    "Red Apple", "Pear",       "Peach",     "Cherries", "Strawberry", "Blueberries", "Kiwi",
    "Coconut",   "Avocado",    "Aubergine", "Carrot",   "Corn",       "Hot Pepper",  "Broccoli",
    "Cucumber",  "Garlic",     "Melon",     "Peanuts",  "Olive",      "Bread",       "Cheese",
    "Shortcake", "Cupcake",    "Doughnut",  "Cookie",   "Chocolate",  "Sweet",       "Lollipop",
    "Honey Pot", "Ice Cream",  "Pie",       "Dango",    "Rice Ball",  "Pancakes",    "Pretzel"};

constexpr std::array<const char*, kFaces> kNatureNames = {"Cherry Blossom",
                                                          "Rose",
                                                          "Sunflower",
                                                          "Tulip",
                                                          "Hibiscus",
                                                          "Lotus",
                                                          "Four Leaf Clover",
                                                          "Maple Leaf",
                                                          "Cactus",
                                                          "Palm Tree",
                                                          "Fir Tree",
                                                          "Mushroom",
                                                          "Rice Sheaf",
                                                          "Sun",
                                                          "Crescent Moon",
                                                          "Star",
                                                          "Rainbow",
                                                          "Snowflake",
                                                          "Lightning",
                                                          "Fire",
                                                          "Droplet",
                                                          "Wave",
                                                          "Butterfly",
                                                          "Bee",
                                                          "Ladybird",
                                                          "Snail",
                                                          "Turtle",
                                                          "Tropical Fish",
                                                          "Dolphin",
                                                          "Octopus",
                                                          "Swan",
                                                          "Frog",
                                                          "Bird",
                                                          "Owl",
                                                          "Penguin",
                                                          "Panda",
                                                          "Fox",
                                                          "Rabbit",
                                                          "Hedgehog",
                                                          "Shell",
                                                          "Volcano",
                                                          "Parrot"};

}  // namespace

std::string FaceName(int skin, int face) {
    if (face < 0 || face >= kFaces) return "";
    switch (skin) {
        case 0:
        case 1:
            return ClassicName(face);
        case 2:
            return kCharacterNames[face];
        case 3:
            return kFruitNames[face];
        case 4:
            return kNatureNames[face];
        default:
            return "";
    }
}

std::string SpokenTime(int seconds) {
    if (seconds < 0) seconds = 0;
    const int minutes = seconds / 60;
    seconds %= 60;
    const auto part = [](int n, const char* unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
    };
    if (minutes == 0) return "Time " + part(seconds, "second");
    if (seconds == 0) return "Time " + part(minutes, "minute");
    return "Time " + part(minutes, "minute") + " " + part(seconds, "second");
}
