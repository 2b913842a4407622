// Reading the campaign configuration.
#include "sdk/ads/JsonSelfAd.h"

#include <climits>
#include <type_traits>

#include "engine/JsonLimits.h"
#include "sdk/core/LumoJson.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Utils.h"

namespace Lumo {

namespace {

// Turns the campaign JSON into plain structs. Parse refuses text that is nested too deeply, does
// not parse or is not an object, and gives the reason in error; smaller damage costs just the
// field or list element concerned. ReadField and ReadStrings do that tolerant reading for the top
// level and for each app. The "file,priority" strings stay unsplit in the result until a caller
// passes them to SelfAdEntry::Split.
template <class T>
void ReadField(const Json& obj, const char* key, T& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if constexpr (std::is_same_v<T, int>) {
        // A number outside int (99999...9, 1e30, 2.5e9) keeps the default instead of converting
        // out of range; a fraction inside the range is cut as before.
        const bool fits =
            (it->is_number_integer() && it->template get<long long>() >= INT_MIN &&
             it->template get<long long>() <= INT_MAX) ||
            (it->is_number_unsigned() && it->template get<unsigned long long>() <= INT_MAX) ||
            (it->is_number_float() && it->template get<double>() >= double(INT_MIN) &&
             it->template get<double>() <= double(INT_MAX));
        // A text value also leaves fits false; is_number lets it through to get, which throws, so
        // it is logged as a wrong type and not as out of range.
        if (it->is_number() && !fits) {
            LumoLog::Debug(std::string("SelfAd config: field ") + key + " is out of range");
            return;
        }
    }
    // get throws before the assignment happens, so out still holds the default of its struct.
    try {
        out = it->template get<T>();
    } catch (const nlohmann::json::exception&) {
        LumoLog::Debug(std::string("SelfAd config: field ") + key + " has the wrong type");
    }
}

void ReadStrings(const Json& obj, const char* key, std::vector<std::string>& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array()) {
        LumoLog::Debug(std::string("SelfAd config: list ") + key + " missing");
        return;
    }
    // Elements that are not strings are dropped without a log line: ["a", 5, "b"] yields "a" and
    // "b".
    for (const Json& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
}

}  // namespace

std::optional<JsonSelfAd> JsonSelfAd::Parse(std::string_view text, std::string& error) {
    // Works on the raw text, so a deeply nested document is refused before a tree is built from
    // it.
    if (!engine::JsonDepthWithin(text)) {
        error = "nested too deeply";
        return std::nullopt;
    }
    Json json;
    try {
        json = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    JsonSelfAd result;
    ReadStrings(json, "icon", result.icon);
    auto apps = json.find("app");
    if (apps == json.end() || !apps->is_array()) {
        LumoLog::Debug("SelfAd config: list app missing");
    } else {
        for (const Json& a : *apps) {
            // Without this check a stray number or text in the list would become a campaign made
            // of defaults, with an empty id.
            if (!a.is_object()) continue;
            JsonSelfAdJsonApp app;
            ReadStrings(a, "portrait_pic", app.portrait_pic);
            ReadField(a, "url", app.url);
            ReadField(a, "priority", app.priority);
            ReadField(a, "id", app.id);
            ReadField(a, "title", app.title);
            ReadField(a, "desc", app.desc);
            ReadField(a, "reward", app.reward);
            result.app.push_back(std::move(app));
        }
    }
    return result;
}

SelfAdEntry SelfAdEntry::Split(std::string_view entry) {
    SelfAdEntry out;
    // No result from SplitStr is treated as an empty list, and each index is checked, so missing
    // parts keep their defaults: "a.png,7" gives file "a.png", priority 7 and an empty package.
    std::vector<std::string> parts = Utils::SplitStr(entry).value_or(std::vector<std::string>{});
    if (!parts.empty()) out.file = parts[0];
    if (parts.size() > 1) out.priority = Utils::ParserInt(parts[1], 1);
    if (parts.size() > 2) out.package = parts[2];
    return out;
}

}  // namespace Lumo
