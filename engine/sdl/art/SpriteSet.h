// Sprite sets as the resource loader reads them: an atlas <root>/A/B.png and its frame list
// <root>/A/B.json; the frame order is the sprite index.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/art/Image.h"

namespace engine::art {

struct SpriteFrame {
    std::string name;
    PixelRect rect;
    // Nine-slice insets in pixels: left, bottom, right, top. All zero means none (not written).
    std::array<int, 4> border{};
    // The atlas file holding this frame when it is not the set's own (a set written in pages);
    // empty for the set's atlas.
    std::string image;
    friend bool operator==(const SpriteFrame&, const SpriteFrame&) = default;
};

struct SpriteSetIndex {
    std::string image;  // the atlas file name, relative to the JSON file's folder
    std::vector<SpriteFrame> frames;
    friend bool operator==(const SpriteSetIndex&, const SpriteSetIndex&) = default;
};

std::string SpriteSetToJson(const SpriteSetIndex& index);
// Nullopt, with the reason in *error when given, for text that is not a valid frame list.
std::optional<SpriteSetIndex> SpriteSetFromJson(std::string_view text,
                                                std::string* error = nullptr);

// Saves a picture as PNG; SavePng unless a caller brings a faster encoder.
using PngWriter = bool (*)(const Image& img, const std::string& path);

// Writes <root>/<name>.png and <root>/<name>.json (name like "Mahjongs/Mahjong_Fruit"), making
// the folders; index.image is set from the name. Logs and returns false on failure.
bool WriteSpriteSet(const std::string& root, const std::string& name, const Image& atlas,
                    SpriteSetIndex index, PngWriter writePng = nullptr);

// Collects named pictures and packs them into one atlas with transparent gutters between them.
class SpriteSetBuilder {
public:
    struct Entry {
        std::string name;
        Image image;
        std::array<int, 4> border{};
    };
    struct Packed {
        Image atlas;
        SpriteSetIndex index;
        bool fits = true;  // false when the pictures did not fit maxSize x maxSize
    };

    explicit SpriteSetBuilder(int gutter = 2) : gutter_(gutter) {}
    void Add(std::string name, Image image, std::array<int, 4> border = {});
    const std::vector<Entry>& Entries() const { return entries_; }
    const Image* Find(std::string_view name) const;

    // Shelf packing (tallest first) at the narrowest power-of-two width that keeps the atlas
    // within maxSize on both sides; frames stay in the order added.
    Packed Pack(int maxSize = 4096) const;
    bool Write(const std::string& root, const std::string& name, int maxSize = 4096,
               PngWriter writePng = nullptr) const;
    // Writes the set as one frame list over several atlases of perPage frames each,
    // <name>_1.png, <name>_2.png ..., so that a screen showing a few of its pictures loads only
    // their page.
    bool WritePaged(const std::string& root, const std::string& name, size_t perPage,
                    int maxSize = 4096, PngWriter writePng = nullptr) const;
    // Writes the set as one frame list over atlases grouped by pageOf(frame name): frames of
    // page "" go into <name>.png, those of page P into <name>_P.png (each named in its frame's
    // "image" key), so that a screen loads only the pages of the pictures it shows. Frames stay
    // in the order added.
    bool WriteGrouped(const std::string& root, const std::string& name,
                      const std::function<std::string(const std::string& frame)>& pageOf,
                      int maxSize = 4096, PngWriter writePng = nullptr) const;

private:
    // Packs and writes each page (a file suffix and its entries) and the frame list of them all.
    bool WritePages(const std::string& root, const std::string& name,
                    const std::vector<std::pair<std::string, std::vector<size_t>>>& pages,
                    int maxSize, PngWriter writePng) const;
    int gutter_;
    std::vector<Entry> entries_;
};

}  // namespace engine::art
