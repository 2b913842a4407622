// Shared pieces of the art generator: options, fonts, the palette and the steps it runs.
#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/sdl/art/Font.h"
#include "engine/sdl/art/Image.h"
#include "engine/sdl/art/Paint.h"
#include "engine/sdl/art/SpriteSet.h"

namespace art {

using engine::Color;
using engine::Vec2;
using engine::art::Image;
using engine::art::SpriteSetBuilder;

struct Options {
    std::string out;        // the generated tree: sprite sets by resource path, StreamingAssets/
    std::string work;       // intermediate files (WAV sounds)
    std::string resources;  // the shipped resources (level files) for the maps step
    std::string fontSymbols, fontSymbola, fontCjk, fontEmoji, fontUi, fontUiRegular;
};

// The jade, ivory and gold palette every picture is drawn from.
namespace palette {
constexpr Color kJadeDeep = Color::FromHex(0x0B3B2E);
constexpr Color kJadeDark = Color::FromHex(0x12553F);
constexpr Color kJade = Color::FromHex(0x1E7A58);
constexpr Color kJadeLight = Color::FromHex(0x3FA97C);
constexpr Color kJadePale = Color::FromHex(0x9ED9B8);
constexpr Color kMint = Color::FromHex(0xD8F1E2);
constexpr Color kIvory = Color::FromHex(0xFFF9EA);
constexpr Color kIvoryWarm = Color::FromHex(0xF6EACB);
constexpr Color kIvoryShade = Color::FromHex(0xD9C9A0);
constexpr Color kGold = Color::FromHex(0xE2B43C);
constexpr Color kGoldLight = Color::FromHex(0xFFE08A);
constexpr Color kGoldDark = Color::FromHex(0x9A6B12);
constexpr Color kCinnabar = Color::FromHex(0xC8322B);
constexpr Color kInk = Color::FromHex(0x1D2433);
constexpr Color kNavy = Color::FromHex(0x1F3A6E);
constexpr Color kGrey = Color::FromHex(0x8C968F);
}  // namespace palette

// The fonts the steps draw with; any may be null when its file is missing.
struct Fonts {
    const Options* options = nullptr;
    // Opens (and caches) a font file at a size; null when it cannot be opened.
    engine::art::Font* Get(const std::string& path, int size);
    engine::art::Font* Cjk(int size);  // the Simplified Chinese face of the CJK collection

private:
    std::map<std::pair<std::string, int>, std::unique_ptr<engine::art::Font>> cache_;
    std::map<std::pair<std::string, int>, bool> failed_;
};

// A text label rendered in the UI font, or an empty picture.
Image Label(Fonts& fonts, const std::string& text, int size, Color c, bool bold = true);

// Sprite sets kept for the contact sheets, by resource path.
struct Built {
    std::map<std::string, SpriteSetBuilder> sets;
    std::map<std::string, Image> pictures;  // whole reward pictures, by set name

    // Files being packed and encoded in the background; Finish waits for them all.
    void Defer(std::function<bool()> write);
    bool Finish();

private:
    std::mutex mutex_;
    std::vector<std::future<bool>> pending_;
};

// Each step writes its sprite sets under options.out and records them in built. A step logs
// what it could not make and carries on; it returns false when something was not written.
bool MakeSkins(const Options& options, Fonts& fonts, Built& built);
bool MakeUi(const Options& options, Fonts& fonts, Built& built);
bool MakePictures(const Options& options, Built& built);
bool MakeMaps(const Options& options, Built& built);
bool MakeSounds(const Options& options);
// The maker's other games for the self-promotion campaigns (icons, pictures, configuration).
bool MakeSelfPromo(const Options& options, Fonts& fonts);
bool MakeContactSheets(const Options& options, Fonts& fonts, Built& built);

// Keeps one set for the contact sheets and writes it in the background (see Built::Finish).
// A set must not be changed once handed over: the writer reads it while the sheets are drawn.
void WriteSet(const Options& options, Built& built, const std::string& name,
              SpriteSetBuilder builder);
// The same, written over atlas pages chosen by pageOf (SpriteSetBuilder::WriteGrouped).
void WriteGroupedSet(const Options& options, Built& built, const std::string& name,
                     SpriteSetBuilder builder, std::string (*pageOf)(const std::string& frame));
// The same, written in pages of perPage frames (SpriteSetBuilder::WritePaged).
void WritePagedSet(const Options& options, Built& built, const std::string& name,
                   SpriteSetBuilder builder, size_t perPage);

}  // namespace art
