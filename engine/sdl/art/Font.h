// Font rendering into software pictures, for the art tool: outline fonts and colour emoji alike.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/sdl/art/Image.h"

namespace engine::art {

class Font {
public:
    // Opens face `faceIndex` of the file at pointSize; null (and a log line) when it cannot.
    // Colour bitmap fonts only open at their fixed size (109 for the Noto colour emoji).
    static std::unique_ptr<Font> Open(const std::string& path, int pointSize, long faceIndex = 0);
    // Opens the first face of a collection whose family name contains familyPart, else face 0.
    static std::unique_ptr<Font> OpenFamily(const std::string& path, int pointSize,
                                            std::string_view familyPart);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool HasGlyph(char32_t codepoint) const;
    // The glyph in colour c (colour fonts keep their own colours); empty when the font lacks it.
    Image RenderGlyph(char32_t codepoint, Color c) const;
    // A line of UTF-8 text; empty for empty text or on failure.
    Image RenderText(std::string_view utf8, Color c) const;
    std::string FamilyName() const;
    int LineHeight() const;

    struct Impl;
    // Use Open; public only so that make_unique can reach it.
    explicit Font(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

// PNG files through SDL_image. SavePng creates no folders; it logs and returns false on failure.
bool SavePng(const Image& img, const std::string& path);
// An empty Image (and a log line) when the file is missing or not a picture.
Image LoadPng(const std::string& path);

}  // namespace engine::art
