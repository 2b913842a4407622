// The campaign configuration as read from its JSON text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumo {

struct JsonSelfAdJsonApp {
    std::vector<std::string> portrait_pic;  // "file,priority"
    std::string url;                        // the store link
    int priority = 0;
    std::string id;  // the promoted app's package name, also the campaign id
    std::string title;
    std::string desc;
    int reward = 0;
};

struct JsonSelfAd {
    std::vector<std::string> icon;  // "file,priority,package"
    std::vector<JsonSelfAdJsonApp> app;

    // The configuration read from text; none when it is not a JSON object. A missing list reads
    // as empty and a value of the wrong type keeps its default (each logged in problems).
    static std::optional<JsonSelfAd> Parse(std::string_view text, std::string& error);
};

// One "file,priority[,package]" entry split at ",". A priority that is not a whole number
// counts as 1 (the default).
struct SelfAdEntry {
    std::string file;
    int priority = 1;
    std::string package;
    static SelfAdEntry Split(std::string_view entry);
};

}  // namespace Lumo
