// Option strings ("name=value;name=value") and the local defaults text: the pure readers under the
// ad policy, kept apart from the policy object so that tests and fuzzers can call them directly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumo {

// Options by name, enumerated in the order each name first appeared.
class AdOpts {
public:
    using Entry = std::pair<std::string, std::string>;

    // Adds name, or replaces its value keeping its place.
    void Set(std::string name, std::string value);
    // The value of name, or none.
    const std::string* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// Pieces split at every ";"; a piece is cut at its first "=" into name and value (the value may
// hold "="); pieces without "=" or with an empty name are dropped; a repeated name takes the later
// value and keeps its first place. Empty text: no options.
AdOpts ParserParams2Dict(std::string_view paramStr);
// The same pieces as pairs in order, keeping only those that split at "=" into exactly two parts
// (so a value holding "=" drops the piece); repeated names stay.
std::vector<AdOpts::Entry> ParserParams(std::string_view paramStr);

// One data line of the local defaults text ("key,description,value").
struct DefaultLine {
    enum class Kind { Ok, Empty, Short };
    int index = 0;  // the line's index in the text; the header is line 0
    Kind kind = Kind::Ok;
    std::string key, value;  // fields 0 and 2; set for Ok only
};

// Every line after the header, in order. A line is split at ","; field 1 is never read, so a value
// cannot hold ",". A line ending in "\r" loses it. A line with fewer than three fields is Short.
// The empty piece after a final "\n" is not a line.
std::vector<DefaultLine> ReadDefaultLines(std::string_view text);

}  // namespace Lumo
