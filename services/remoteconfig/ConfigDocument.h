// The remote configuration document both configuration clients download: a JSON object of key to
// value (text, number or boolean), optionally wrapped as {"entries": {...}}. Read defensively.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct ConfigDocument {
    // Every usable value as text: numbers in their shortest form, booleans "true"/"false".
    std::map<std::string, std::string> values;
    // One line per value that was dropped (wrong type, too long), for the log.
    std::vector<std::string> skipped;
};

struct ConfigDocumentLimits {
    std::size_t maxBytes = 1u << 20;
    std::size_t maxKeys = 4096;
    std::size_t maxKeyLength = 256;
    std::size_t maxValueLength = 64u << 10;
    int maxDepth = 32;
};

// The document, or none with error set: empty text, not JSON, too deep or too large, or a top
// level that is not an object. A bad value costs only that value.
std::optional<ConfigDocument> ParseConfigDocument(std::string_view text, std::string& error,
                                                  const ConfigDocumentLimits& limits = {});

// The document for a set of values (the clients' saved copies use the same form).
std::string WriteConfigDocument(const std::map<std::string, std::string>& values);

}  // namespace services
