// JSON nesting checks and short excerpts for log lines.
#include "engine/JsonLimits.h"

namespace engine {

// Scans the text once, byte by byte, without parsing it. Brackets are counted only outside
// strings, so "[{" inside a quoted value adds nothing to the depth.
int JsonDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash shields just the next character: in "a\\" the second backslash is used
            // up, so the quote after it still closes the string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                if (++depth > deepest) {
                    deepest = depth;
                    // With limit 128 the scan ends at the 129th open level and returns 129,
                    // leaving the rest unread.
                    if (deepest > limit) return deepest;
                }
                break;
            case '}':
            case ']':
                // Stray closers are ignored. Below zero, they would hide the nesting that follows
                // them.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

bool JsonDepthWithin(std::string_view text, std::string* reason, int limit) {
    if (JsonDepth(text, limit) <= limit) return true;
    if (reason) *reason = "the JSON is nested deeper than " + std::to_string(limit) + " levels";
    return false;
}

std::string Excerpt(std::string_view text, size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    // The suffix comes on top of maxChars: 250 bytes with maxChars 200 give 200 bytes plus "...
    // (50 more characters)".
    return std::string(text.substr(0, maxChars)) + "... (" +
           std::to_string(text.size() - maxChars) + " more characters)";
}

}  // namespace engine
