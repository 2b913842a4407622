// The game's fonts through SDL_ttf: font keys, per-size faces, fallback for missing glyphs, and
// the TextMeasurer the widget layer lays text out with.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/Text.h"

struct _TTF_Font;
struct SDL_Surface;

namespace engine::sdl {

// Fonts by key ("bold", "regular", "symbols", "cjk", "emoji"; anything else reads as "regular").
// Each key has a chain of font files; a character the first file lacks is taken from the next one
// that has it. Colour bitmap fonts (the emoji font) are rendered at their one size and scaled to
// the line height of the key's first font. Main thread only.
class FontLibrary {
public:
    // Starts SDL_ttf. Files that are missing are left out of the chains (logged once). A file is
    // opened when a text first needs it: a fallback no text has reached costs nothing.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Whether any font could be opened (false: text is measured as empty and not drawn).
    bool Usable() const;

    // Width in pixels of one line of UTF-8 text at pixelSize.
    int Width(std::string_view utf8, std::string_view key, int pixelSize);
    // Baseline-to-baseline distance and the rendered line's height in pixels.
    int LineSkip(std::string_view key, int pixelSize);
    int Height(std::string_view key, int pixelSize);
    // One line rendered in white with straight alpha (ARGB8888); null for empty text or failure.
    // The caller owns the surface (SDL_FreeSurface).
    SDL_Surface* Render(std::string_view utf8, std::string_view key, int pixelSize);

private:
    struct File {
        std::string path;
        int fixedSize = 0;  // > 0: a bitmap font that renders at this size only
        // The file's one open face: glyph coverage, and every size, set as it is asked for (a
        // face per size would parse the file's tables again for each).
        _TTF_Font* probe = nullptr;
        int size = 0;         // the size the face is set to
        bool opened = false;  // opening was tried
    };
    // The file, opened on first use (its probe stays null when it cannot be).
    File& Open(int file);
    struct Segment {
        size_t begin, end;  // byte range in the text
        int file;
    };
    const std::vector<int>& Chain(std::string_view key) const;
    _TTF_Font* Face(int file, int pixelSize);
    void Split(std::string_view utf8, const std::vector<int>& chain, std::vector<Segment>& out);
    // For a fixed-size file in a chain: its scale to match the chain's first font at pixelSize.
    double FixedScale(int file, const std::vector<int>& chain, int pixelSize);

    std::vector<File> files_;
    std::map<std::string, std::vector<int>, std::less<>> chains_;
    std::vector<int> regularChain_;
    int standIn_ = -1;               // the first file that opened (-1: none)
    std::vector<Segment> segments_;  // scratch
    bool started_ = false;
};

// Frees a surface from FontLibrary::Render (for callers that do not include SDL).
void FreeSurface(SDL_Surface* surface);

// Measures with the font library at the pixel size the current canvas scale gives, so that laid
// out widths match the drawn text exactly.
class TtfTextMeasurer final : public ui::TextMeasurer {
public:
    explicit TtfTextMeasurer(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}
    float Width(std::string_view utf8, std::string_view fontKey, float size) const override;
    float LineHeight(std::string_view fontKey, float size) const override;

    // The pixel size text of `size` units is drawn at, and the scale in use.
    static int PixelSize(float size, float scale);

private:
    std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace engine::sdl
