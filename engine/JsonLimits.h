// Limits on the JSON the game reads from files and records it did not write itself this run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The deepest nesting of objects and lists any file or record of the game needs is far below
// this; a text nested deeper is refused before it is parsed, because walking such a value
// (printing it in an error, copying it, building objects from it) recurses once per level.
constexpr int kMaxJsonDepth = 128;

// The nesting depth of the objects and lists in JSON text (strings skipped, escapes honoured),
// counted until it first exceeds limit; the text need not be valid JSON.
int JsonDepth(std::string_view text, int limit = kMaxJsonDepth);

// True when text nests no deeper than limit. Otherwise false, with a sentence for a log line in
// *reason when given.
bool JsonDepthWithin(std::string_view text, std::string* reason = nullptr,
                     int limit = kMaxJsonDepth);

// At most maxChars of text for a log line, with the length of what was left out.
std::string Excerpt(std::string_view text, size_t maxChars = 200);

}  // namespace engine
