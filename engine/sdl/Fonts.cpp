// Font keys to font files, glyph fallback across files, and line measuring and rendering.
#include "engine/sdl/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Log.h"
#include "engine/ui/DrawList.h"

namespace engine::sdl {
namespace {

enum FileIndex { kBold, kRegular, kSymbols, kSymbola, kCjk, kEmoji, kFileCount };

const char* FontPath(int index) {
    switch (index) {
        case kBold:
            return JL_FONT_UI;
        case kRegular:
            return JL_FONT_UI_REGULAR;
        case kSymbols:
            return JL_FONT_SYMBOLS;
        case kSymbola:
            return JL_FONT_SYMBOLA;
        case kCjk:
            return JL_FONT_CJK;
        case kEmoji:
            return JL_FONT_EMOJI;
    }
    return "";
}

constexpr int kProbeSize = 24;
constexpr SDL_Color kWhite{255, 255, 255, 255};

// Decodes one code point at text[i] and advances i; malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the number of bytes that follow: 0xE2 >> 4 is 14, so two
    // more. A stray continuation byte such as 0x80 matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text consumes one byte, so i moves forward on bad input
    // too and the loop in Split ends.
    if (extra < 0 || i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    if (extra == 0) {
        ++i;
        return c;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
    // leaving 0x02; the loop makes that 0x82 and then 0x20AC, the euro sign.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            // Skipping just the lead byte lets the byte that broke the sequence be decoded afresh,
            // so a valid character after a damaged one is kept.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

FontLibrary::FontLibrary() {
    // SDL_ttf counts its starts: each library starts it once and stops it once.
    if (TTF_Init() != 0) {
        LogError(std::string("Fonts: SDL_ttf did not start: ") + TTF_GetError());
        // With files_ and the chains left empty, widths come out as 0, Render gives null and the
        // line heights fall back to pixelSize. The destructor sees started_ false and skips
        // TTF_Quit.
        return;
    }
    started_ = true;
    files_.resize(kFileCount);
    for (int i = 0; i < kFileCount; ++i) {
        File& f = files_[i];
        f.path = FontPath(i);
        if (f.path.empty()) continue;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(f.path, ec)) {
            LogWarning("Fonts: cannot open " + f.path + ": no such file");
            // An empty path marks the file as absent: Open does not try it and the chains leave it
            // out.
            f.path.clear();
        }
    }
    // The first file that opens, of those every text may use, stands in for any that will not.
    for (int i : {kRegular, kBold, kSymbols, kSymbola, kCjk, kEmoji}) {
        // Open has the side effect of loading the file, so stopping at the first success leaves
        // the later ones unopened until a text needs them.
        if (Open(i).probe) {
            standIn_ = i;
            break;
        }
    }
    auto chain = [&](std::initializer_list<int> order) {
        std::vector<int> out;
        for (int i : order)
            if (!files_[i].path.empty() && (!files_[i].opened || files_[i].probe)) out.push_back(i);
        return out;
    };
    regularChain_ = chain({kRegular, kBold, kSymbols, kSymbola, kCjk, kEmoji});
    chains_["regular"] = regularChain_;
    chains_["bold"] = chain({kBold, kRegular, kSymbols, kSymbola, kCjk, kEmoji});
    chains_["symbols"] = chain({kSymbols, kSymbola, kRegular, kEmoji});
    chains_["cjk"] = chain({kCjk, kRegular, kSymbols, kSymbola, kEmoji});
    chains_["emoji"] = chain({kEmoji, kSymbols, kSymbola, kRegular});
}

FontLibrary::~FontLibrary() {
    if (!started_) return;
    // The faces belong to SDL_ttf and have to be closed before TTF_Quit.
    for (auto& f : files_)
        if (f.probe) TTF_CloseFont(f.probe);
    TTF_Quit();
}

FontLibrary::File& FontLibrary::Open(int file) {
    File& f = files_[file];
    if (f.opened || f.path.empty()) return f;
    // Set before the attempt, so a file that fails is tried and logged once and not again for each
    // text.
    f.opened = true;
    f.probe = TTF_OpenFont(f.path.c_str(), kProbeSize);
    f.size = kProbeSize;
    if (!f.probe) {
        LogWarning("Fonts: cannot open " + f.path + ": " + TTF_GetError());
        return f;
    }
    // A bitmap font renders at its strike's size whatever size it is opened at.
    TTF_Font* other = TTF_OpenFont(f.path.c_str(), kProbeSize * 3);
    // Opened at 24 and at 72, a scalable font reports two different heights; equal heights mean a
    // bitmap font. If the second opening fails, the file counts as scalable.
    if (other && TTF_FontHeight(other) == TTF_FontHeight(f.probe))
        f.fixedSize = TTF_FontHeight(f.probe);
    if (other) TTF_CloseFont(other);
    return f;
}

bool FontLibrary::Usable() const {
    return standIn_ >= 0;
}

const std::vector<int>& FontLibrary::Chain(std::string_view key) const {
    auto it = chains_.find(key);
    // An unknown key and a key whose files are all missing both end at the regular chain, which is
    // itself empty when no font opened, so callers still have to check for that.
    return it != chains_.end() && !it->second.empty() ? it->second : regularChain_;
}

TTF_Font* FontLibrary::Face(int file, int pixelSize) {
    File& f = Open(file);
    // The recursion goes one level deep at most, since standIn_ is set only to a file whose probe
    // opened.
    if (!f.probe) return standIn_ >= 0 && standIn_ != file ? Face(standIn_, pixelSize) : nullptr;
    const int size = f.fixedSize > 0 ? f.fixedSize : std::max(1, pixelSize);
    // Resizing is skipped when the face already has the size. On failure f.size keeps its old
    // value, so the next call tries again.
    if (size != f.size) {
        if (TTF_SetFontSize(f.probe, size) != 0)
            LogWarning("Fonts: cannot size " + f.path + " to " + std::to_string(size) + ": " +
                       TTF_GetError());
        else
            f.size = size;
    }
    return f.probe;
}

void FontLibrary::Split(std::string_view utf8, const std::vector<int>& chain,
                        std::vector<Segment>& out) {
    out.clear();
    if (chain.empty()) return;
    for (size_t i = 0; i < utf8.size();) {
        size_t begin = i;
        char32_t cp = NextCodePoint(utf8, i);
        int file = chain.front();
        // Printable ASCII goes straight to the first file when that one is scalable, which saves a
        // glyph lookup for ordinary text. With a bitmap font in front the lookup is done for ASCII
        // too. A character that no file provides stays with the first file.
        if (!(cp < 0x80 && cp >= 0x20 && !Open(file).fixedSize)) {
            for (int candidate : chain) {
                TTF_Font* probe = Open(candidate).probe;
                if (probe && TTF_GlyphIsProvided32(probe, cp)) {
                    file = candidate;
                    break;
                }
            }
        }
        // Neighbouring characters from one file merge into a run. If only the emoji font has the
        // emoji, "Hi", a four-byte emoji and "!" become the byte ranges 0-2, 2-6 and 6-7.
        if (!out.empty() && out.back().file == file && out.back().end == begin) {
            out.back().end = i;
        } else {
            out.push_back({begin, i, file});
        }
    }
}

double FontLibrary::FixedScale(int file, const std::vector<int>& chain, int pixelSize) {
    double target = 0;
    // A bitmap font at the head of its own chain is matched to the regular chain, so emoji text
    // gets the height of regular text and not that of the next fallback.
    for (int c : chain.front() == file ? regularChain_ : chain) {
        if (Open(c).probe && !files_[c].fixedSize) {
            target = TTF_FontHeight(Face(c, pixelSize));
            break;
        }
    }
    if (target <= 0) target = pixelSize * 1.36;
    // With a target height of 32 and a bitmap face 128 high the scale is 0.25. The max keeps a
    // height of zero from dividing.
    return target / std::max(1, TTF_FontHeight(Face(file, pixelSize)));
}

int FontLibrary::Width(std::string_view utf8, std::string_view key, int pixelSize) {
    const auto& chain = Chain(key);
    Split(utf8, chain, segments_);
    double width = 0;
    std::string piece;
    for (const auto& s : segments_) {
        // SDL_ttf wants a terminated string and a string_view slice has no terminator, hence the
        // copy.
        piece.assign(utf8.substr(s.begin, s.end - s.begin));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(Face(s.file, pixelSize), piece.c_str(), &w, &h) != 0) continue;
        width += files_[s.file].fixedSize ? w * FixedScale(s.file, chain, pixelSize) : w;
    }
    return static_cast<int>(std::lround(width));
}

int FontLibrary::LineSkip(std::string_view key, int pixelSize) {
    const auto& chain = Chain(key);
    if (chain.empty()) return pixelSize;
    int file = chain.front();
    // fixedSize is known only once the file has been opened, so it is read through Open and not
    // from files_ directly.
    if (Open(file).fixedSize)
        return static_cast<int>(std::lround(TTF_FontLineSkip(Face(file, pixelSize)) *
                                            FixedScale(file, chain, pixelSize)));
    return TTF_FontLineSkip(Face(file, pixelSize));
}

int FontLibrary::Height(std::string_view key, int pixelSize) {
    const auto& chain = Chain(key);
    if (chain.empty()) return pixelSize;
    int file = chain.front();
    if (Open(file).fixedSize)
        return static_cast<int>(std::lround(TTF_FontHeight(Face(file, pixelSize)) *
                                            FixedScale(file, chain, pixelSize)));
    return TTF_FontHeight(Face(file, pixelSize));
}

SDL_Surface* FontLibrary::Render(std::string_view utf8, std::string_view key, int pixelSize) {
    if (utf8.empty()) return nullptr;
    const auto& chain = Chain(key);
    Split(utf8, chain, segments_);
    if (segments_.empty()) return nullptr;
    std::string piece;
    // One run from a scalable font covers the whole text, so SDL_ttf's surface is returned as it
    // is, with no composing.
    if (segments_.size() == 1 && !files_[segments_[0].file].fixedSize) {
        piece.assign(utf8);
        return TTF_RenderUTF8_Blended(Face(segments_[0].file, pixelSize), piece.c_str(), kWhite);
    }
    // Several files (or a bitmap font): each piece is rendered alone and copied into one line,
    // baselines aligned, bitmap pieces scaled to the line's height.
    struct Piece {
        SDL_Surface* surface;
        int x, y, w, h;
    };
    std::vector<Piece> pieces;
    int primary = chain.front();
    int lineHeight = Height(key, pixelSize);
    int baseline =
        files_[primary].fixedSize ? lineHeight : TTF_FontAscent(Face(primary, pixelSize));
    double x = 0;
    for (const auto& s : segments_) {
        piece.assign(utf8.substr(s.begin, s.end - s.begin));
        TTF_Font* face = Face(s.file, pixelSize);
        SDL_Surface* surf = TTF_RenderUTF8_Blended(face, piece.c_str(), kWhite);
        // A piece that fails to render takes no space, and the rest of the line is still drawn.
        if (!surf) continue;
        if (files_[s.file].fixedSize) {
            double scale = FixedScale(s.file, chain, pixelSize);
            int w = static_cast<int>(std::lround(surf->w * scale));
            int h = static_cast<int>(std::lround(surf->h * scale));
            pieces.push_back({surf, static_cast<int>(std::lround(x)), (lineHeight - h) / 2, w, h});
            x += w;
        } else {
            // Pieces with a smaller ascent move down to share the baseline: baseline 24 and ascent
            // 20 give y = 4.
            int y = baseline - TTF_FontAscent(face);
            pieces.push_back({surf, static_cast<int>(std::lround(x)), y, surf->w, surf->h});
            x += surf->w;
        }
    }
    int width = static_cast<int>(std::lround(x));
    SDL_Surface* line = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, lineHeight, 32,
                                                                   SDL_PIXELFORMAT_ARGB8888)
                                  : nullptr;
    for (auto& p : pieces) {
        if (line) {
            // Blending onto the transparent line would multiply the colour by its alpha; a plain
            // copy keeps the alpha straight.
            SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
            SDL_Rect dst{p.x, p.y, p.w, p.h};
            if (p.w == p.surface->w && p.h == p.surface->h) {
                SDL_BlitSurface(p.surface, nullptr, line, &dst);
            } else {
                SDL_BlitScaled(p.surface, nullptr, line, &dst);
            }
        }
        // Runs whether or not the line surface was created, so the pieces do not leak when it was
        // not.
        SDL_FreeSurface(p.surface);
    }
    return line;
}

void FreeSurface(SDL_Surface* surface) {
    SDL_FreeSurface(surface);
}

int TtfTextMeasurer::PixelSize(float size, float scale) {
    // Size 16 at scale 1.5 gives 24 pixels; tiny sizes stop at 1.
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

float TtfTextMeasurer::Width(std::string_view utf8, std::string_view fontKey, float size) const {
    float scale = ui::CurrentScreenMapping().scaleFactor;
    // Without a font, or before a positive scale is set, the base class's measure is used; this
    // also keeps the division below away from zero.
    if (!fonts_->Usable() || scale <= 0) return TextMeasurer::Width(utf8, fontKey, size);
    // Measured at the real pixel size and then brought back to units: 90 pixels at scale 1.5 are
    // 60 units.
    return fonts_->Width(utf8, fontKey, PixelSize(size, scale)) / scale;
}

float TtfTextMeasurer::LineHeight(std::string_view fontKey, float size) const {
    float scale = ui::CurrentScreenMapping().scaleFactor;
    if (!fonts_->Usable() || scale <= 0) return TextMeasurer::LineHeight(fontKey, size);
    return fonts_->LineSkip(fontKey, PixelSize(size, scale)) / scale;
}

}  // namespace engine::sdl
