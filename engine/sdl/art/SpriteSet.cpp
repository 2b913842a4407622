// Sprite set files: JSON frame lists, atlas packing and writing.
#include "engine/sdl/art/SpriteSet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>

#include "engine/Log.h"
#include "engine/sdl/art/Font.h"

namespace engine::art {

// Turns named pictures into an atlas PNG with a JSON frame list, and reads such lists back.
// SpriteSetBuilder collects entries, Pack lays them out in memory, and WriteSpriteSet saves one
// atlas with its list. WritePaged and WriteGrouped only divide the entry indices into pages;
// WritePages packs each page through a temporary builder, then writes one combined list. Frames
// must stay in the order the entries were added through all these steps, because a frame's
// position is its sprite index.
std::string SpriteSetToJson(const SpriteSetIndex& index) {
    // ordered_json writes keys in insertion order, so each line begins with the name; the plain
    // json type would sort them.
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    for (const SpriteFrame& f : index.frames) {
        nlohmann::ordered_json j;
        j["name"] = f.name;
        j["x"] = f.rect.x;
        j["y"] = f.rect.y;
        j["w"] = f.rect.w;
        j["h"] = f.rect.h;
        // Default values are left out, which matches how SpriteSetFromJson treats a missing
        // "border" or "image".
        if (f.border != std::array<int, 4>{}) j["border"] = f.border;
        if (!f.image.empty()) j["image"] = f.image;
        frames.push_back(std::move(j));
    }
    nlohmann::ordered_json doc;
    doc["image"] = index.image;
    doc["frames"] = std::move(frames);
    // One frame per line keeps the files readable and diffable.
    std::string out = "{\"image\": " + doc["image"].dump() + ", \"frames\": [\n";
    for (size_t i = 0; i < doc["frames"].size(); ++i) {
        // dump() without an indent stays on one line and escapes the strings. The last frame gets
        // no comma, since JSON allows none before the closing bracket.
        out += "  " + doc["frames"][i].dump();
        out += i + 1 < doc["frames"].size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

// Stops at the first problem, so a partly read list is not returned. *error is written only on
// failure, and unknown keys are ignored.
std::optional<SpriteSetIndex> SpriteSetFromJson(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<SpriteSetIndex> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The false argument turns parse exceptions off; malformed text gives a discarded value
    // instead, tested on the next line.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    if (!doc.contains("image") || !doc["image"].is_string()) return fail("no \"image\" string");
    if (!doc.contains("frames") || !doc["frames"].is_array()) return fail("no \"frames\" array");
    SpriteSetIndex index;
    index.image = doc["image"].get<std::string>();
    for (const auto& f : doc["frames"]) {
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string())
            return fail("frame " + std::to_string(index.frames.size()) + " has no name");
        SpriteFrame frame;
        frame.name = f["name"].get<std::string>();
        // The two arrays run in parallel and must keep the same order. Only JSON integers pass the
        // check, so 12.0 is refused.
        int* fields[] = {&frame.rect.x, &frame.rect.y, &frame.rect.w, &frame.rect.h};
        const char* keys[] = {"x", "y", "w", "h"};
        for (int k = 0; k < 4; ++k) {
            if (!f.contains(keys[k]) || !f[keys[k]].is_number_integer())
                return fail("frame \"" + frame.name + "\" has no integer \"" + keys[k] + "\"");
            *fields[k] = f[keys[k]].get<int>();
        }
        if (f.contains("border")) {
            const auto& b = f["border"];
            if (!b.is_array() || b.size() != 4)
                return fail("frame \"" + frame.name + "\" has a bad \"border\"");
            for (int k = 0; k < 4; ++k) {
                if (!b[k].is_number_integer())
                    return fail("frame \"" + frame.name + "\" has a bad \"border\"");
                frame.border[k] = b[k].get<int>();
            }
        }
        if (f.contains("image")) {
            if (!f["image"].is_string())
                return fail("frame \"" + frame.name + "\" has a bad \"image\"");
            frame.image = f["image"].get<std::string>();
        }
        index.frames.push_back(std::move(frame));
    }
    return index;
}

// The picture is saved before the list, so a failed PNG leaves an existing JSON file untouched.
// The index is taken by value because its image name is replaced here, whatever the caller put in
// it.
bool WriteSpriteSet(const std::string& root, const std::string& name, const Image& atlas,
                    SpriteSetIndex index, PngWriter writePng) {
    namespace fs = std::filesystem;
    fs::path base = fs::path(root) / name;
    std::error_code ec;
    fs::create_directories(base.parent_path(), ec);
    // create_directories also returns false when the folder already exists, so the error code is
    // what tells a real failure.
    if (ec) {
        LogError("art: cannot create " + base.parent_path().string() + ": " + ec.message());
        return false;
    }
    index.image = base.filename().string() + ".png";
    if (!(writePng ? writePng : SavePng)(atlas, base.string() + ".png")) return false;
    std::ofstream out(base.string() + ".json", std::ios::binary | std::ios::trunc);
    out << SpriteSetToJson(index);
    // Closing flushes the buffer, so a late write error still shows in the stream state tested
    // next.
    out.close();
    if (!out) {
        LogError("art: cannot write " + base.string() + ".json");
        return false;
    }
    return true;
}

void SpriteSetBuilder::Add(std::string name, Image image, std::array<int, 4> border) {
    entries_.push_back({std::move(name), std::move(image), border});
}

// Add accepts duplicate names; the first one added is found. The pointer goes into entries_, so a
// later Add can invalidate it.
const Image* SpriteSetBuilder::Find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e.image;
    return nullptr;
}

// Sorts indices rather than entries, so rects[i] belongs to entries_[i] throughout. An atlas is
// returned even when fits is false, so callers have to test that flag before writing.
SpriteSetBuilder::Packed SpriteSetBuilder::Pack(int maxSize) const {
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // A stable sort keeps pictures of equal height in the order added, so the same input gives the
    // same layout.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries_[a].image.Height() > entries_[b].image.Height();
    });
    // The gutter is counted in: a 63-pixel picture with a gutter of 2 gives 65, so width 64 is
    // passed over when 128 is allowed.
    int widest = 1;
    for (const Entry& e : entries_) widest = std::max(widest, e.image.Width() + gutter_);

    // Places every picture on shelves of the given width; returns the height used.
    auto place = [&](int width, std::vector<PixelRect>& rects) {
        rects.assign(entries_.size(), {});
        int x = 0, y = 0, shelf = 0;
        for (size_t i : order) {
            int w = entries_[i].image.Width(), h = entries_[i].image.Height();
            // Without x > 0, a picture wider than the shelf would open a new one above which
            // nothing stands. For width 64 and gutter 2, pictures of 30x20, 30x18 and 10x10 land
            // at (0, 0), (32, 0) and, as 64 + 10 exceeds 64, (0, 22); the height is 32.
            if (x > 0 && x + w > width) {
                y += shelf + gutter_;
                x = 0;
                shelf = 0;
            }
            rects[i] = {x, y, w, h};
            x += w + gutter_;
            shelf = std::max(shelf, h);
        }
        return y + shelf;
    };

    // The power-of-two width that gives the squarest atlas (smallest longer side).
    std::vector<PixelRect> rects;
    int bestSide = -1;
    for (int width = 64; width <= maxSize; width *= 2) {
        // Too narrow widths are skipped only while a doubled one is still allowed. The last width
        // is tried regardless, so an oversized picture still gets a place and shows up through
        // fits.
        if (width < widest && width * 2 <= maxSize) continue;
        std::vector<PixelRect> trial;
        int height = place(width, trial);
        int side = std::max(width, height);
        // The strict comparison keeps the narrower width on a tie. If 64, 128 and 256 need heights
        // of 250, 120 and 60, the sides are 250, 128 and 256, and 128 wins.
        if (bestSide < 0 || side < bestSide) {
            bestSide = side;
            rects = std::move(trial);
        }
    }
    // The atlas is trimmed to the area used, so its sides need not be powers of two. Starting from
    // 1 gives an empty set a 1x1 picture.
    int height = 1;
    for (const PixelRect& r : rects) height = std::max(height, r.y + r.h);
    int usedWidth = 1;
    for (const PixelRect& r : rects) usedWidth = std::max(usedWidth, r.x + r.w);

    Packed packed;
    packed.fits = height <= maxSize && usedWidth <= maxSize;
    if (!packed.fits) LogError("art: sprite set does not fit the atlas size limit");
    packed.atlas = Image(usedWidth, height);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Image& img = entries_[i].image;
        const PixelRect& r = rects[i];
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                if (r.x + x < packed.atlas.Width() && r.y + y < packed.atlas.Height())
                    packed.atlas.At(r.x + x, r.y + y) = img.At(x, y);
        // The index's own image name stays empty here; WriteSpriteSet fills it in.
        packed.index.frames.push_back({entries_[i].name, r, entries_[i].border, {}});
    }
    return packed;
}

bool SpriteSetBuilder::Write(const std::string& root, const std::string& name, int maxSize,
                             PngWriter writePng) const {
    Packed packed = Pack(maxSize);
    if (!packed.fits) {
        LogError("art: " + name + " is larger than " + std::to_string(maxSize) + " px");
        return false;
    }
    return WriteSpriteSet(root, name, packed.atlas, std::move(packed.index), writePng);
}

bool SpriteSetBuilder::WritePaged(const std::string& root, const std::string& name, size_t perPage,
                                  int maxSize, PngWriter writePng) const {
    // Zero means one page for everything; it would also keep the loop below from advancing. Five
    // entries at two per page give pages "1", "2" and "3" with 2, 2 and 1 entries.
    if (perPage == 0) perPage = entries_.size();
    std::vector<std::pair<std::string, std::vector<size_t>>> pages;
    for (size_t first = 0; first < entries_.size(); first += perPage) {
        pages.emplace_back(std::to_string(pages.size() + 1), std::vector<size_t>{});
        for (size_t i = first; i < std::min(entries_.size(), first + perPage); ++i)
            pages.back().second.push_back(i);
    }
    return WritePages(root, name, pages, maxSize, writePng);
}

bool SpriteSetBuilder::WriteGrouped(
    const std::string& root, const std::string& name,
    const std::function<std::string(const std::string& frame)>& pageOf, int maxSize,
    PngWriter writePng) const {
    // The set's own atlas (page "") first, then the others in the order they first appear.
    std::vector<std::pair<std::string, std::vector<size_t>>> pages{{"", {}}};
    for (size_t i = 0; i < entries_.size(); ++i) {
        const std::string page = pageOf ? pageOf(entries_[i].name) : std::string();
        // A linear search over a vector, not a map, keeps the pages in order of first appearance.
        auto it = std::find_if(pages.begin(), pages.end(),
                               [&](const auto& p) { return p.first == page; });
        if (it == pages.end()) it = pages.insert(pages.end(), {page, {}});
        it->second.push_back(i);
    }
    // Page "" was put in up front to hold first place; it goes again if no frame chose it.
    if (pages.front().second.empty()) pages.erase(pages.begin());
    return WritePages(root, name, pages, maxSize, writePng);
}

bool SpriteSetBuilder::WritePages(
    const std::string& root, const std::string& name,
    const std::vector<std::pair<std::string, std::vector<size_t>>>& pages, int maxSize,
    PngWriter writePng) const {
    namespace fs = std::filesystem;
    // Indexed by position in entries_, so pages can fill it in any order. This relies on the pages
    // together holding each entry exactly once.
    std::vector<SpriteFrame> frames(entries_.size());
    std::string firstImage;
    bool ok = true, base = false;
    for (const auto& [suffix, members] : pages) {
        if (members.empty()) continue;
        SpriteSetBuilder part(gutter_);
        for (size_t i : members) part.entries_.push_back(entries_[i]);
        Packed packed = part.Pack(maxSize);
        const std::string pageName = suffix.empty() ? name : name + "_" + suffix;
        // An oversized page ends the whole write, leaving earlier pages on disk and the combined
        // list unwritten. A failed file write below only clears ok, and the remaining pages are
        // still tried.
        if (!packed.fits) {
            LogError("art: " + pageName + " is larger than " + std::to_string(maxSize) + " px");
            return false;
        }
        // The call stands before && so that it runs even after an earlier failure. It gets a copy
        // of the index because the frames are used again below. For page "" it also writes
        // <name>.json, which the combined list later replaces.
        ok = WriteSpriteSet(root, pageName, packed.atlas, packed.index, writePng) && ok;
        const std::string image = fs::path(pageName).filename().string() + ".png";
        // WriteGrouped puts page "" first, so whenever base becomes true this is the set's own
        // atlas.
        if (firstImage.empty()) firstImage = image;
        base = base || suffix.empty();
        for (size_t k = 0; k < members.size(); ++k) {
            SpriteFrame frame = std::move(packed.index.frames[k]);
            frame.image = image;
            frames[members[k]] = std::move(frame);
        }
    }
    SpriteSetIndex all;
    all.image = firstImage;
    for (SpriteFrame& frame : frames) {
        // Frames of the set's own atlas need not name it.
        if (base && frame.image == firstImage) frame.image.clear();
        all.frames.push_back(std::move(frame));
    }
    const fs::path path = fs::path(root) / name;
    std::ofstream out(path.string() + ".json", std::ios::binary | std::ios::trunc);
    out << SpriteSetToJson(all);
    out.close();
    if (!out) {
        LogError("art: cannot write " + path.string() + ".json");
        return false;
    }
    // An atlas of the whole set left from an earlier build would only mislead.
    if (!base) {
        // The picture is often not there; the error_code overload avoids an exception and the
        // result is ignored.
        std::error_code ec;
        fs::remove(path.string() + ".png", ec);
    }
    return ok;
}

}  // namespace engine::art
