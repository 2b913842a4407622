// Two JSON helpers: a validity test for object or array text, and renaming a property in place.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "game/records/GameSaveData.h"

class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class JsonExtensions {
public:
    // True for text that, trimmed, is bracketed by {} or [] and parses; parse errors are logged.
    static bool IsValidJson(std::string_view json);

    // Replaces the property that holds the value at token (a pointer into root) by one named
    // newName with the same value, at the same place among its siblings. A token without a
    // parent property (the root, or an array element) fails with InvalidOperationError.
    static void Rename(RecordJson& root, const RecordJson::json_pointer& token,
                       const std::string& newName);
};
