// The tiles' spoken names (from the face table) and the spoken clock.
#include "game/rules/Spoken.h"

#include "game/rules/Faces.h"

// Turns a face table entry and a count of seconds into text to be spoken; a face the table lacks
// gives an empty string.
std::string FaceName(int skin, int face) {
    const rules::Face* entry = rules::SkinFace(skin, face);
    return entry != nullptr ? entry->name : "";
}

std::string SpokenTime(int seconds) {
    if (seconds < 0) seconds = 0;
    const int minutes = seconds / 60;
    // 125 seconds leaves minutes at 2 and seconds at 5; the cases below drop a zero part.
    seconds %= 60;
    const auto part = [](int n, const char* unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
    };
    if (minutes == 0) return "Time " + part(seconds, "second");
    if (seconds == 0) return "Time " + part(minutes, "minute");
    return "Time " + part(minutes, "minute") + " " + part(seconds, "second");
}
