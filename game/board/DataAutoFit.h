// The saved state of the board's auto-fit switch.
#pragma once

#include <string>

struct DataAutoFit {
    bool autoFit = false;

    static constexpr const char* kKey = "DataAutoFit";

    // {"autoFit": true|false}
    std::string ToJson() const;
    // Reads a stored record; a record that cannot be read is logged and gives the default.
    static DataAutoFit FromJson(const std::string& text);

    // Loads the record from the preference store, or a default one when none is stored.
    static DataAutoFit Load();
    // Writes the record whole under "DataAutoFit" and flushes the store.
    void Save() const;
};
