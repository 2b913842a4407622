// Resources by path: text files and sprite sets under the shipped tree or the build's generated
// tree.
//
// A path has no extension ("Level/normal/1.Novice", "Prefabs/UIGame", "Mahjongs/Mahjong_Fruit").
// The shipped root is searched first, then the generated root; for each, the path is tried as it
// is and then with ".txt", ".csv" and ".json".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

struct Resources {
    // Text of a resource, or nullopt when it does not exist or cannot be read.
    static std::optional<std::string> LoadText(std::string_view path);
    // Every picture of a sprite set "A/B" (files A/B.json and its atlas), in the set's order.
    // A missing or malformed set is an empty list (with a log line for a malformed one).
    static std::vector<Sprite> LoadAllSprites(std::string_view path);
    // The file behind a resource path, or "" when there is none (for loaders of other kinds).
    static std::string Locate(std::string_view path, std::initializer_list<const char*> extensions);

    // The two roots; tests and tools point them elsewhere.
    static void SetRoots(std::string shipped, std::string generated);
    static const std::string& ShippedRoot();
    static const std::string& GeneratedRoot();
    // Sprite sets and texts are cached; tests that rewrite files clear the cache.
    static void ClearCache();
};

}  // namespace engine
