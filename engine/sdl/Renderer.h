// Draws the widget layer's draw list with an SDL renderer: batched textured triangles, an atlas
// texture cache keyed by file path and an LRU cache of rendered text lines.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Color;

namespace engine::sdl {

class FontLibrary;

class Renderer {
public:
    // Draws through `renderer` (not owned; it must outlive this object). Text uses `fonts`.
    Renderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the background colour and draws cmds in order, mapped to pixels by mapping.
    void Draw(const std::vector<ui::DrawCmd>& cmds, const ui::ScreenMapping& mapping);
    // Draws cmds over what the target already shows, inside the pixel rectangle damage only
    // (filled with the background first): the frame comes out as a full Draw would make it,
    // as long as the target holds the previous frame and everything that changed lies inside.
    void DrawDamaged(const std::vector<ui::DrawCmd>& cmds, const ui::ScreenMapping& mapping,
                     const int damage[4]);

    Color background = Color::Black();
    // Rendered text lines kept for reuse; the least recently drawn go first, and a line the
    // frames drawn for pictureIdleSeconds have not used goes with the pictures.
    size_t textCacheCapacity = 512;
    // A picture file (an atlas, a raw image) that frames drawn for this long have not drawn is
    // unloaded; it loads again when drawn. A screen's pictures are let go soon after it is left
    // (a screen that draws nothing new keeps what it shows).
    double pictureIdleSeconds = 2;
    // Pictures are decoded at the scale they are drawn at (PictureScale.h), never larger than
    // the file; false decodes every file whole.
    bool decodeAtDrawnSize = true;

    struct Stats {
        size_t atlasTextures = 0;  // loaded picture files (atlases and raw images)
        size_t textEntries = 0;    // text lines in the cache
        size_t textRenders = 0;    // lines rendered since start (cache misses)
        size_t batches = 0;        // geometry submissions in the last Draw
        size_t pictureBytes = 0;   // pixels of the loaded picture files, 4 bytes each
    };
    Stats stats() const;

    // Starts decoding, each on a worker thread (at once in a build without threads), the picture
    // files cmds draw that are not loaded yet, and makes textures of those whose decoding has
    // ended. True when every picture cmds draws is ready, so a frame drawn now shows them all.
    bool PreparePictures(const std::vector<ui::DrawCmd>& cmds);

    // The texture for an image file, loaded on first use; null when it cannot be loaded (logged
    // once per file). Width and height are the file's, in pixels; the texture is decoded at
    // DecodeScale(drawn, canvas scale) (scale, when asked: texture pixels per file pixel), and
    // decoded again when drawn beyond kMagnifyLimit of that.
    SDL_Texture* PictureTexture(const std::string& path, int* width = nullptr,
                                int* height = nullptr, float drawn = 0, float* scale = nullptr);

    // Where picture files arrive while the game runs (the browser fetches some on demand): false
    // for a file that is on its way. Such a file is not drawn, and is asked again each frame
    // until it has come; then it loads as any other. Unset: every file is there.
    std::function<bool(const std::string& path)> pictureArrived;

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // the file's size
        float scale = 1;            // texture pixels per file pixel
        int textureWidth = 0, textureHeight = 0;
        double lastUsed = 0;  // seconds on the renderer's clock
    };
    // The picture of a file for a draw of `drawn` screen pixels per file pixel (0: any size),
    // loaded or decoded again as PictureTexture says; null while the file is on its way.
    const Picture* LoadPicture(const std::string& path, float drawn);
    struct Decoded {
        SDL_Surface* surface = nullptr;
        int width = 0, height = 0;  // the file's size
        float scale = 1;
        std::string error;
    };
    // Reads a picture file, resampled to scale when that is below 1 (any thread).
    static Decoded Decode(const std::string& path, float scale);
    // The decoding scale for a draw of `drawn` screen pixels per file pixel.
    float ScaleFor(float drawn) const;
    // Unloads the pictures decoded for another canvas scale (a resized window): they are decoded
    // again at the new one when next drawn.
    void FollowCanvasScale(float scaleFactor);
    float canvasScale_ = 1;
    // Makes the texture of a picture decoded elsewhere (or records that it could not be read).
    void Adopt(const std::string& path, Decoded decoded);
    // Frees the textures of pictures and text lines no frame has drawn for pictureIdleSeconds.
    void DropIdlePictures();
    double Now() const;
    struct TextKey {
        std::string font;
        int pixelSize;
        std::string text;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& k) const;
    };
    struct TextEntry {
        TextKey key;
        SDL_Texture* texture;
        int width, height;
        double lastUsed = 0;  // seconds on the renderer's clock
    };

    const TextEntry* TextTexture(const std::string& font, int pixelSize, const std::string& text);
    void Flush();
    void SetClip(bool clipped, const Rect& clip, const ui::ScreenMapping& mapping);
    // roundSource: the texture is a resampled picture, whose source rectangles fall between its
    // pixels; the software copy rounds them to whole pixels.
    void AddQuad(SDL_Texture* texture, Vec2 textureSize, const std::array<Vec2, 4>& pixels,
                 const std::array<Vec2, 4>& uv, Color color, bool roundSource = false);
    bool CopyQuad(SDL_Texture* texture, Vec2 textureSize, const std::array<Vec2, 4>& pixels,
                  const std::array<Vec2, 4>& uv, SDL_Color color, bool roundSource);
    void DrawText(const ui::DrawCmd& cmd, const ui::ScreenMapping& mapping);
    void DrawList(const std::vector<ui::DrawCmd>& cmds, const ui::ScreenMapping& mapping);
    bool limitActive_ = false;
    int limit_[4] = {0, 0, 0, 0};  // x, y, w, h in pixels: every clip is cut to it

    SDL_Renderer* renderer_;
    std::shared_ptr<FontLibrary> fonts_;
    std::map<std::string, Picture, std::less<>> pictures_;
    std::map<std::string, std::future<Decoded>, std::less<>> decoding_;

    std::list<TextEntry> textLru_;  // most recently used first
    std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash> textIndex_;
    size_t textRenders_ = 0;
    double lastSweep_ = 0;

    // The batch being built: one texture, one clip.
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    bool clipActive_ = false;
    int clipRect_[4] = {0, 0, 0, 0};
    size_t batches_ = 0;
    bool softwareCopies_ = false;  // the software renderer: upright quads are copied, not filled
};

}  // namespace engine::sdl
