// SDL_ttf and SDL_image behind the art tool's plain picture type.
#include "engine/sdl/art/Font.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>

#include "engine/Log.h"

namespace engine::art {

namespace {

// Copies any SDL surface into an Image (straight alpha, R G B A bytes).
Image FromSurface(SDL_Surface* surface) {
    // Accepting null lets callers pass a failed render straight in and get an empty picture.
    if (!surface) return {};
    // RGBA32 names the byte order in memory, so the bytes are R G B A on any processor. This makes
    // a new surface; the one passed in stays the caller's to free.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one by one because a surface's pitch may be larger than width * 4, while
        // the Image rows are packed.
        std::memcpy(&img.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

SDL_Color ToSdl(Color c) {
    Pixel p = ToPixel(c);
    return {p.r, p.g, p.b, p.a};
}

}  // namespace

// Each Impl stands for one successful TTF_Init, which SDL_ttf counts, so several fonts can be open
// and closed in any order. The font must be closed before TTF_Quit, which may shut the library
// down.
struct Font::Impl {
    TTF_Font* font = nullptr;
    ~Impl() {
        if (font) TTF_CloseFont(font);
        TTF_Quit();
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Impl to destroy it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Open(const std::string& path, int pointSize, long faceIndex) {
    if (TTF_Init() != 0) {
        LogError(std::string("art: TTF_Init failed: ") + TTF_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();  // from here on, TTF_Quit balances TTF_Init
    impl->font = TTF_OpenFontIndex(path.c_str(), pointSize, faceIndex);
    if (!impl->font) {
        LogError("art: cannot open font " + path + ": " + TTF_GetError());
        // Dropping impl here runs TTF_Quit; its null font is skipped.
        return nullptr;
    }
    return std::make_unique<Font>(std::move(impl));
}

// Face 0 stays open during the search as the fallback. Faces that fail to open are skipped, and
// those with another name are closed at the end of their turn. An empty familyPart matches face 0
// at once.
std::unique_ptr<Font> Font::OpenFamily(const std::string& path, int pointSize,
                                       std::string_view familyPart) {
    auto first = Open(path, pointSize, 0);
    if (!first) return nullptr;
    if (first->FamilyName().find(familyPart) != std::string::npos) return first;
    long faces = TTF_FontFaces(first->impl_->font);
    for (long i = 1; i < faces; ++i) {
        auto face = Open(path, pointSize, i);
        if (face && face->FamilyName().find(familyPart) != std::string::npos) return face;
    }
    return first;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return TTF_GlyphIsProvided32(impl_->font, static_cast<Uint32>(codepoint)) != 0;
}

Image Font::RenderGlyph(char32_t codepoint, Color c) const {
    // Without this test SDL_ttf would draw the font's missing-glyph box instead of giving an empty
    // picture.
    if (!HasGlyph(codepoint)) return {};
    SDL_Surface* s =
        TTF_RenderGlyph32_Blended(impl_->font, static_cast<Uint32>(codepoint), ToSdl(c));
    Image img = FromSurface(s);
    if (s) SDL_FreeSurface(s);
    return img;
}

Image Font::RenderText(std::string_view utf8, Color c) const {
    if (utf8.empty()) return {};
    // A string_view need not end in a zero byte, which the C call requires.
    std::string text(utf8);
    SDL_Surface* s = TTF_RenderUTF8_Blended(impl_->font, text.c_str(), ToSdl(c));
    Image img = FromSurface(s);
    if (s) SDL_FreeSurface(s);
    return img;
}

std::string Font::FamilyName() const {
    const char* name = TTF_FontFaceFamilyName(impl_->font);
    // The name can be null, and building a std::string from null is undefined.
    return name ? name : "";
}

int Font::LineHeight() const {
    // This is the distance from one baseline to the next, line gap included, not the height of the
    // glyphs.
    return TTF_FontLineSkip(impl_->font);
}

bool SavePng(const Image& img, const std::string& path) {
    if (img.Empty()) {
        LogError("art: not saving an empty picture to " + path);
        return false;
    }
    // The surface borrows the picture's pixels without copying, so img must outlive it and freeing
    // the surface leaves them alone. The const_cast only satisfies the signature; saving just
    // reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.Bytes()),
                                                        img.Width(), img.Height(), 32,
                                                        img.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        LogError(std::string("art: cannot wrap picture: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        LogError("art: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

Image LoadPng(const std::string& path) {
    // SDL_image picks the decoder from the content, so other supported formats load too, and
    // FromSurface brings palette or alpha-less pictures to RGBA.
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        LogError("art: cannot read " + path + ": " + IMG_GetError());
        return {};
    }
    Image img = FromSurface(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace engine::art
