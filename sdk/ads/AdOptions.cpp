// Option strings and the local defaults text.
#include "sdk/ads/AdOptions.h"

namespace Lumo {

namespace {

// Returns at least one piece, even for empty text, and keeps empty pieces: "a;;b;" gives "a", "",
// "b" and "". The pieces are views into text, so they are valid only as long as the caller's
// characters are.
std::vector<std::string_view> SplitAll(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

void AdOpts::Set(std::string name, std::string value) {
    for (Entry& e : entries_) {
        if (e.first == name) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(name), std::move(value));
}

// The pointer leads into the entry list, so a later Set may invalidate it; copy the value if it
// has to last.
const std::string* AdOpts::Find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.first == name) return &e.second;
    return nullptr;
}

AdOpts ParserParams2Dict(std::string_view paramStr) {
    AdOpts opts;
    if (paramStr.empty()) return opts;
    for (std::string_view piece : SplitAll(paramStr, ';')) {
        const std::size_t eq = piece.find('=');
        // For "a=1;b;=2;a=x=y" the pieces "b" and "=2" are dropped, and a ends as "x=y" in its
        // first place.
        if (eq == std::string_view::npos || eq == 0) continue;
        opts.Set(std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1)));
    }
    return opts;
}

std::vector<AdOpts::Entry> ParserParams(std::string_view paramStr) {
    std::vector<AdOpts::Entry> list;
    if (paramStr.empty()) return list;
    for (std::string_view piece : SplitAll(paramStr, ';')) {
        const std::size_t eq = piece.find('=');
        // A second "=" drops the piece, yet an empty name passes here: "a=1;b=x=y;=2" gives (a, 1)
        // and ("", 2).
        if (eq == std::string_view::npos || piece.find('=', eq + 1) != std::string_view::npos)
            continue;
        list.emplace_back(std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1)));
    }
    return list;
}

std::vector<DefaultLine> ReadDefaultLines(std::string_view text) {
    std::vector<DefaultLine> lines;
    const std::vector<std::string_view> raw = SplitAll(text, '\n');
    // Counting starts at 1 to skip the header, and i doubles as the line's reported index.
    for (std::size_t i = 1; i < raw.size(); ++i) {
        std::string_view line = raw[i];
        if (i + 1 == raw.size() && line.empty()) break;  // the text's final newline
        // The "\r" goes before the empty test, so a blank line with a Windows ending still counts
        // as Empty.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        DefaultLine out;
        out.index = static_cast<int>(i);
        if (line.empty()) {
            out.kind = DefaultLine::Kind::Empty;
        } else {
            const std::vector<std::string_view> fields = SplitAll(line, ',');
            // Empty and Short lines are still returned, with their index, so the caller can tell
            // which line was unusable. Fields after the third are ignored.
            if (fields.size() < 3) {
                out.kind = DefaultLine::Kind::Short;
            } else {
                out.key = std::string(fields[0]);
                out.value = std::string(fields[2]);
            }
        }
        lines.push_back(std::move(out));
    }
    return lines;
}

}  // namespace Lumo
