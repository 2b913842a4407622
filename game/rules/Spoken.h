// What a player hears: the tiles' names (what each face of each skin shows) and the clock.
#pragma once

#include <string>

// The name of face (0..41) in skin (0..4, the skins' order): "Bamboo 3", "Red Dragon", "East
// Wind", "Plum" in the two classic skins; what the picture shows in the others ("Fortune",
// "Watermelon", "Butterfly"). Empty outside the table.
std::string FaceName(int skin, int face);

// The board's clock as spoken: "Time 0 seconds", "Time 1 minute 5 seconds", "Time 12 minutes".
std::string SpokenTime(int seconds);
