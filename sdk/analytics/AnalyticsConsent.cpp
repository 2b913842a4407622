// Reads the consent record's "agree" field.
#include "sdk/analytics/AnalyticsConsent.h"

#include <nlohmann/json.hpp>

#include "sdk/core/LumoPrefs.h"

namespace Lumo {

namespace {
std::optional<bool>& Overridden() {
    static std::optional<bool> value;
    return value;
}
}  // namespace

bool AnalyticsConsent::Given() {
    if (Overridden()) return *Overridden();
    const std::string text = LumoPrefs::GetString(PrefsKey, "");
    if (text.empty()) return true;
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return false;
    // Not asked yet: nothing leaves the machine before the player has answered.
    if (auto first = record.find("firstShow");
        first != record.end() && (!first->is_boolean() || first->get<bool>()))
        return false;
    auto it = record.find("agree");
    if (it == record.end()) return true;
    return it->is_boolean() && it->get<bool>();
}

void AnalyticsConsent::Override(std::optional<bool> given) {
    Overridden() = given;
}

}  // namespace Lumo
