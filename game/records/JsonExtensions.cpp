// JSON helpers.
#include "game/records/JsonExtensions.h"

#include <exception>

#include "engine/JsonLimits.h"
#include "engine/Log.h"

namespace {

// Checks whether text is a JSON object or array, and renames object properties without moving
// them. IsValidJson trims, tests the outer brackets, then the nesting depth, and parses last, so
// the cheap tests come first. Rename finds the parent through the pointer and rebuilds it.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}

}  // namespace

bool JsonExtensions::IsValidJson(std::string_view json) {
    const std::string_view text = Trim(json);
    const bool bracketed = (text.starts_with('{') && text.ends_with('}')) ||
                           (text.starts_with('[') && text.ends_with(']'));
    if (!bracketed) return false;
    if (std::string reason; !engine::JsonDepthWithin(text, &reason)) {
        engine::Log(reason);
        return false;
    }
    try {
        const RecordJson parsed = RecordJson::parse(text);
        (void)parsed;
        return true;
    } catch (const RecordJson::exception& e) {
        engine::Log(e.what());
    } catch (const std::exception& e) {
        engine::Log(e.what());
    }
    return false;
}

void JsonExtensions::Rename(RecordJson& root, const RecordJson::json_pointer& token,
                            const std::string& newName) {
    // The empty pointer is the root, which has no parent to rename it in.
    if (token.empty()) throw InvalidOperationError("The parent is missing.");
    RecordJson& parent = root.at(token.parent_pointer());
    if (!parent.is_object()) throw InvalidOperationError("The parent is missing.");
    const std::string oldName = token.back();
    (void)parent.at(oldName);  // out_of_range for a token that names no property
    if (newName == oldName) return;
    // Without this test the rebuild below would merge two properties under one key.
    if (parent.contains(newName))
        throw InvalidOperationError("Can not add property " + newName +
                                    " to object. Property with the same name already exists.");
    // An ordered object appends new keys, so adding and erasing would move the property to the
    // end. Rebuilding turns {"a":1,"b":2} into {"c":1,"b":2} when "a" becomes "c".
    RecordJson renamed = RecordJson::object();
    for (auto& [key, value] : parent.items()) renamed[key == oldName ? newName : key] = value;
    parent = std::move(renamed);
}
