// Resources by path: file lookup over two roots, text reads and sprite-set parsing.
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/JsonLimits.h"
#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// One process-wide set of roots and parsed sprite sets. The map compares with std::less<>, so a
// string_view can be looked up without first building a string.
struct ResourceState {
    std::mutex mutex;
    std::string shipped = JL_RESOURCE_DIR;
    std::string generated = JL_GENERATED_DIR;
    std::map<std::string, std::vector<Sprite>, std::less<>> spriteSets;
};
ResourceState& State() {
    static ResourceState s;
    return s;
}

// Each path component is compared whole, so "A/../B" is refused while a name such as "a..b"
// passes. An empty path is refused too, since it would name the root itself.
bool SafeRelative(std::string_view path) {
    // Resource paths are relative names inside the roots, never a way out of them.
    if (path.empty() || path.front() == '/') return false;
    fs::path p{std::string(path)};
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::SetRoots(std::string shipped, std::string generated) {
    std::lock_guard lock(State().mutex);
    State().shipped = std::move(shipped);
    State().generated = std::move(generated);
    // Cached sets were read under the old roots, so they must go in the same locked step that
    // changes them.
    State().spriteSets.clear();
}
const std::string& Resources::ShippedRoot() {
    return State().shipped;
}
const std::string& Resources::GeneratedRoot() {
    return State().generated;
}

void Resources::ClearCache() {
    std::lock_guard lock(State().mutex);
    State().spriteSets.clear();
}

// Stops at the first hit, root by root. For "A/B" with {".json"} the order is shipped A/B, shipped
// A/B.json, generated A/B, generated A/B.json, so any match in the shipped tree hides the
// generated one.
std::string Resources::Locate(std::string_view path,
                              std::initializer_list<const char*> extensions) {
    if (!SafeRelative(path)) return {};
    // The roots are copied so that the disk is probed without the lock. The mutex is not
    // recursive, so a caller must not hold it when calling this.
    std::string roots[2];
    {
        std::lock_guard lock(State().mutex);
        roots[0] = State().shipped;
        roots[1] = State().generated;
    }
    for (const auto& root : roots) {
        if (root.empty()) continue;
        fs::path base = fs::path(root) / std::string(path);
        // With an error_code, a path that cannot be examined counts as absent instead of throwing.
        std::error_code ec;
        if (fs::is_regular_file(base, ec)) return base.string();
        for (const char* ext : extensions) {
            fs::path withExt = base;
            // Appends to the name instead of replacing an extension: "1.Novice" becomes
            // "1.Novice.txt", not "1.txt".
            withExt += ext;
            if (fs::is_regular_file(withExt, ec)) return withExt.string();
        }
    }
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::string file = Locate(path, {".txt", ".csv", ".json"});
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file inserts nothing, yet str() still gives "", so the caller sees an empty text
    // and not nullopt.
    ss << in.rdbuf();
    return ss.str();
}

std::vector<Sprite> Resources::LoadAllSprites(std::string_view path) {
    {
        std::lock_guard lock(State().mutex);
        auto it = State().spriteSets.find(path);
        if (it != State().spriteSets.end()) return it->second;
    }
    // Parsing runs without the lock, so two threads may both read the same set; the emplace at the
    // end then keeps the first entry.
    std::vector<Sprite> sprites;
    std::string file = Locate(path, {".json"});
    // Locate tries the bare path first and may hit a file of another kind, hence the extension
    // check. This return skips the cache, so a set that appears later is still found.
    if (file.empty() || fs::path(file).extension() != ".json") return sprites;
    try {
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        // Nesting depth is checked before the parser sees the text; a refusal goes through the
        // same catch as a syntax error.
        if (std::string reason; !JsonDepthWithin(text, &reason)) throw std::runtime_error(reason);
        nlohmann::json doc = nlohmann::json::parse(text);
        // Atlas names are relative to the folder of the JSON file. The top-level "image" is
        // required even when the frames name their own, because at() throws without it.
        std::string atlas =
            (fs::path(file).parent_path() / doc.at("image").get<std::string>()).string();
        for (const auto& f : doc.at("frames")) {
            auto data = std::make_shared<SpriteData>();
            data->name = f.value("name", "");
            data->atlasPath = atlas;
            // A set written in pages names each frame's own atlas.
            if (auto image = f.find("image"); image != f.end() && image->is_string())
                data->atlasPath =
                    (fs::path(file).parent_path() / image->get<std::string>()).string();
            // All four numbers are required: one missing or non-numeric value throws and rejects
            // the whole set.
            data->rect = {f.at("x").get<float>(), f.at("y").get<float>(), f.at("w").get<float>(),
                          f.at("h").get<float>()};
            // Border and pivot are optional; one that is not an array of the expected length is
            // passed over and the SpriteData default stays.
            if (auto b = f.find("border"); b != f.end() && b->is_array() && b->size() == 4)
                for (int i = 0; i < 4; ++i) data->border[i] = (*b)[i].get<float>();
            if (auto p = f.find("pivot"); p != f.end() && p->is_array() && p->size() == 2)
                data->pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
            sprites.push_back(std::move(data));
        }
    } catch (const std::exception& e) {
        LogError("sprite set '" + std::string(path) + "' (" + file + ") is malformed: " + e.what());
        // Frames read before the error are dropped, so a set is whole or empty. The empty result
        // is cached below, so the file is not parsed or logged again until the cache is cleared.
        sprites.clear();
    }
    std::lock_guard lock(State().mutex);
    State().spriteSets.emplace(std::string(path), sprites);
    return sprites;
}

}  // namespace engine
