// The draw-list renderer: quads become textured triangles, batched while texture and clip stay
// the same; text lines are rendered once in white and tinted per draw.
#include "engine/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "engine/Log.h"
#include "engine/MemoryUse.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/PictureScale.h"

namespace engine::sdl {
namespace {

// A quad takes four vertices, so one batch holds at most 8192 quads; AddQuad checks the room
// before it adds, so the limit is not overrun.
constexpr size_t kMaxBatchVertices = 1 << 15;
// Decode leaves a picture whole when neither side exceeds this many pixels, whatever scale was
// asked for.
constexpr int kKeepWholeSide = 64;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Texture coordinates of a y-down source rectangle for the corners bottom-left, bottom-right,
// top-right, top-left, normalised by the picture's size.
std::array<Vec2, 4> SourceUv(const Rect& src, float width, float height) {
    // For a source of x 32, y 0, 32 x 16 in a 128 x 64 file, u runs from 0.25 to 0.5 and v from 0
    // to 0.25. The bottom corners take v1 because y grows downwards in the file.
    float u0 = src.x / width, u1 = (src.x + src.width) / width;
    float v0 = src.y / height, v1 = (src.y + src.height) / height;
    return {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v0}};
}

// Scene rectangles are y-up, so r.y is the bottom edge. The corner order matches SourceUv, which
// lets AddQuad pair positions and texture coordinates by index.
std::array<Vec2, 4> LocalCorners(const Rect& r) {
    return {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x + r.width, r.y + r.height},
            Vec2{r.x, r.y + r.height}};
}

}  // namespace

// Each field is mixed with the shifted hash so far, so the same string counts differently as text
// and as font name. Equal keys hash alike, which the lookup in TextTexture relies on.
size_t Renderer::TextKeyHash::operator()(const TextKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    h ^= std::hash<std::string>()(k.font) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<int>()(k.pixelSize) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The SDL renderer is borrowed: the destructor frees the textures made with it but not the
// renderer itself, which therefore has to outlive this object. Fonts may be null; text then gets
// entries without a texture and is not drawn.
Renderer::Renderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
    SDL_RendererInfo info;
    // Only a renderer that reports itself as software takes the CopyQuad path; if the query fails,
    // quads go out as triangles.
    softwareCopies_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
    // Waits for decodes still running. Their surfaces have not reached Adopt, so nothing else
    // would free them.
    for (auto& [path, pending] : decoding_)
        if (SDL_Surface* surface = pending.get().surface) SDL_FreeSurface(surface);
    for (auto& [path, pic] : pictures_)
        if (pic.texture) SDL_DestroyTexture(pic.texture);
    for (auto& e : textLru_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

// The picture count includes files that failed to load, since they stay listed. Batches count from
// the start of the latest Draw or DrawDamaged, while text renders add up over the renderer's life.
Renderer::Stats Renderer::stats() const {
    Stats s;
    s.atlasTextures = pictures_.size();
    s.textEntries = textLru_.size();
    s.textRenders = textRenders_;
    s.batches = batches_;
    // Four bytes per texel of the texture as uploaded, so a picture decoded at half scale counts
    // about a quarter of its file's pixels.
    for (const auto& [path, pic] : pictures_)
        s.pictureBytes += static_cast<size_t>(pic.textureWidth) * pic.textureHeight * 4;
    return s;
}

// Starts decoding what the list needs and adopts what is finished, without waiting for worker
// threads, so it can be called again until it returns true. True means no decode is pending; a
// file held back by pictureArrived does not count as pending.
bool Renderer::PreparePictures(const std::vector<ui::DrawCmd>& cmds) {
    const float scaleFactor = ui::CurrentScreenMapping().scaleFactor;
    FollowCanvasScale(scaleFactor);
    // The largest draw of each file that is not loaded yet decides its decoding scale.
    std::map<std::string, float, std::less<>> wanted;
    for (const ui::DrawCmd& cmd : cmds) {
        const std::string* path = nullptr;
        Vec2 fileSize;
        if (cmd.kind == ui::DrawKind::Sprite && cmd.sprite) path = &cmd.sprite->atlasPath;
        if (cmd.kind == ui::DrawKind::Texture && cmd.texture) {
            path = &cmd.texture->path;
            fileSize = {static_cast<float>(cmd.texture->width),
                        static_cast<float>(cmd.texture->height)};
        }
        // Files that failed earlier are in pictures_ too, so they are not tried again here.
        if (!path || pictures_.count(*path) || decoding_.count(*path)) continue;
        // A new entry starts at 0. A draw that says nothing about its scale still leaves the
        // entry, and the file is then decoded at the canvas's scale.
        float& drawn = wanted[*path];
        drawn = std::max(drawn, DrawnScale(cmd, scaleFactor, fileSize));
    }
    for (const auto& [path, drawn] : wanted) {
        // Nothing is recorded for a file that has not arrived, so the next call asks about it
        // again.
        if (pictureArrived && !pictureArrived(path)) continue;
        const float scale = ScaleFor(drawn);
#if JL_SINGLE_THREAD
        Adopt(path, Decode(path, scale));
#else
        // Decoding only: textures belong to the renderer's thread.
        decoding_.emplace(path, std::async(std::launch::async, [file = path, scale] {
                              // The task works on its own copies of path and scale, because the
                              // map they come from is gone once PreparePictures returns.
                              Decoded d = Decode(file, scale);
                              // SDL keeps its error text per thread; this thread is not SDL's.
                              SDL_TLSCleanup();
                              return d;
                          }));
#endif
    }
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        // A zero wait only polls, so an unfinished decode does not hold up the caller.
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        // The entry is erased after Adopt, not before, because the path passed in is a reference
        // to its key.
        Adopt(it->first, it->second.get());
        it = decoding_.erase(it);
    }
    return decoding_.empty();
}

// Can run on a worker thread, so it uses no renderer state and creates no texture. The error text
// is copied into the result because SDL's own copy stays with this thread.
Renderer::Decoded Renderer::Decode(const std::string& path, float scale) {
    Decoded d;
    d.surface = IMG_Load(path.c_str());
    if (!d.surface) {
        d.error = IMG_GetError();
        return d;
    }
    // Width and height stay those of the file even after resampling, since sprite source
    // rectangles are measured in file pixels.
    d.width = d.surface->w;
    d.height = d.surface->h;
    // Small files are not worth resampling.
    if (scale < 1 && (d.width > kKeepWholeSide || d.height > kKeepWholeSide)) {
        // When resampling fails, the full-size surface is kept and the picture still shows.
        if (SDL_Surface* scaled = ScaledSurface(d.surface, scale)) {
            SDL_FreeSurface(d.surface);
            d.surface = scaled;
            // The scale actually reached, not the one requested: a file 100 pixels wide at 0.375
            // becomes 38 pixels wide, which gives 0.38.
            d.scale = static_cast<float>(scaled->w) / static_cast<float>(d.width);
        }
    }
    return d;
}

// With a canvas scale of 0.6, a draw at 0.3 is raised to 0.6 and then rounded up to 0.625.
float Renderer::ScaleFor(float drawn) const {
    return decodeAtDrawnSize ? DecodeScale(drawn, canvasScale_) : 1.0f;
}

// Drops loaded pictures when the canvas's decoding step changes, so that their next use decodes
// them afresh. From 0.60 to 0.62 the step stays 0.625 and nothing happens; at 0.70 it becomes
// 0.75.
void Renderer::FollowCanvasScale(float scaleFactor) {
    if (scaleFactor == canvasScale_) return;
    const float before = DecodeScale(0, canvasScale_);
    // Stored before the early return below, because ScaleFor needs the exact value even when the
    // step is unchanged.
    canvasScale_ = scaleFactor;
    const float now = DecodeScale(0, canvasScale_);
    if (before == now || !decodeAtDrawnSize) return;
    // Waiting quads may still use a texture that is about to be destroyed.
    Flush();
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.texture && it->second.scale != now) {
            SDL_DestroyTexture(it->second.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Takes over the decoded surface and frees it whether or not a texture comes out of it. A failure
// is stored as an entry without a texture, which stops further attempts and repeated warnings. It
// destroys no texture of an entry it replaces, so callers come only with paths that have none.
void Renderer::Adopt(const std::string& path, Decoded decoded) {
    Picture pic;
    if (decoded.surface) {
        pic.texture = SDL_CreateTextureFromSurface(renderer_, decoded.surface);
        if (!pic.texture) decoded.error = SDL_GetError();
        SDL_FreeSurface(decoded.surface);
    }
    if (pic.texture) {
        pic.width = decoded.width;
        pic.height = decoded.height;
        pic.scale = decoded.scale;
        SDL_QueryTexture(pic.texture, nullptr, nullptr, &pic.textureWidth, &pic.textureHeight);
        SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(pic.texture, SDL_ScaleModeLinear);
    } else {
        LogWarning("Renderer: cannot load picture " + path + ": " + decoded.error);
    }
    // The idle time starts now, so a picture prepared ahead is not swept before its first draw.
    pic.lastUsed = Now();
    pictures_.insert_or_assign(path, pic);
}

// Gives the picture for a draw of the given scale, loading it on the spot if need be. Null means
// the file has not arrived; a file that failed gives an entry whose texture is null, so callers
// check both.
const Renderer::Picture* Renderer::LoadPicture(const std::string& path, float drawn) {
    if (auto pending = decoding_.find(path); pending != decoding_.end()) {
        // Blocks until the worker is done, which is cheaper than decoding the same file a second
        // time.
        Adopt(path, pending->second.get());
        decoding_.erase(pending);
    }
    auto it = pictures_.find(path);
    // Drawn larger than it was decoded for: decoded again, at the size it now shows.
    if (it != pictures_.end() && it->second.texture && decodeAtDrawnSize && it->second.scale < 1 &&
        drawn > it->second.scale * kMagnifyLimit) {
        // A picture decoded at 0.5 gets here once it is drawn above 0.625; at 0.7 it is decoded
        // again at 0.75 or more. Quads already batched with the old texture must be drawn before
        // it goes.
        if (it->second.texture == batchTexture_) Flush();
        SDL_DestroyTexture(it->second.texture);
        pictures_.erase(it);
        it = pictures_.end();
    }
    if (it == pictures_.end()) {
        if (pictureArrived && !pictureArrived(path)) return nullptr;
        Adopt(path, Decode(path, ScaleFor(drawn)));
        it = pictures_.find(path);
    }
    it->second.lastUsed = Now();
    return &it->second;
}

// Reports the size of the file, not of the texture, which can be smaller by the scale. When the
// picture has not arrived, the outputs are left untouched.
SDL_Texture* Renderer::PictureTexture(const std::string& path, int* width, int* height, float drawn,
                                      float* scale) {
    const Picture* pic = LoadPicture(path, drawn);
    if (!pic) return nullptr;
    if (width) *width = pic->width;
    if (height) *height = pic->height;
    if (scale) *scale = pic->scale;
    return pic->texture;
}

// Looks a run up by font, pixel size and text, rendering it on a miss. The list is ordered by use,
// newest first, and textIndex_ points into it. The returned entry may be evicted by a later call,
// so use it before asking for the next one.
const Renderer::TextEntry* Renderer::TextTexture(const std::string& font, int pixelSize,
                                                 const std::string& text) {
    TextKey key{font, pixelSize, text};
    if (auto it = textIndex_.find(key); it != textIndex_.end()) {
        // Splicing moves the node without copying it, so the iterator held in textIndex_ stays
        // valid.
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        it->second->lastUsed = Now();
        return &*it->second;
    }
    // The key is moved away here; the index below takes it from the stored entry instead.
    TextEntry entry{std::move(key), nullptr, 0, 0, Now()};
    if (fonts_ && fonts_->Usable()) {
        if (SDL_Surface* surface = fonts_->Render(text, font, pixelSize)) {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            }
        }
        ++textRenders_;
    }
    // An entry is stored even when rendering failed, so the same text is not tried again at each
    // draw.
    textLru_.push_front(std::move(entry));
    textIndex_[textLru_.front().key] = textLru_.begin();
    // At least one entry is kept, so the one just put in front survives to be returned.
    while (textLru_.size() > std::max<size_t>(textCacheCapacity, 1)) {
        TextEntry& old = textLru_.back();
        // A batch holds a single texture, so comparing with batchTexture_ is enough to know
        // whether waiting quads need this one.
        if (old.texture == batchTexture_) Flush();
        if (old.texture) SDL_DestroyTexture(old.texture);
        // The index entry goes first, as old.key lives in the node that pop_back destroys.
        textIndex_.erase(old.key);
        textLru_.pop_back();
    }
    return &textLru_.front();
}

double Renderer::Now() const {
    return SDL_GetTicks64() / 1000.0;
}

// Runs at most once a second. DrawList calls it after its last Flush, so no waiting quad refers to
// a picture destroyed here.
void Renderer::DropIdlePictures() {
    const double now = Now();
    if (now - lastSweep_ < 1) return;
    lastSweep_ = now;
    bool dropped = false;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // Files that failed to load stay listed, so that they are reported once.
        if (it->second.texture && now - it->second.lastUsed > pictureIdleSeconds) {
            SDL_DestroyTexture(it->second.texture);
            it = pictures_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    // The least recently used entry is at the back, so the walk can stop at the first one still
    // fresh.
    while (!textLru_.empty() && now - textLru_.back().lastUsed > pictureIdleSeconds) {
        TextEntry& old = textLru_.back();
        if (old.texture == batchTexture_) Flush();
        if (old.texture) SDL_DestroyTexture(old.texture);
        textIndex_.erase(old.key);
        textLru_.pop_back();
        dropped = true;
    }
    // What the pictures' decoding left free in the heap goes back to the system with them.
    if (dropped) ReleaseFreeHeap();
}

// Draws the waiting quads with the clip set at that moment. It has to run before the clip or
// texture changes and before anything is drawn directly, or the quads would appear wrongly clipped
// or out of order.
void Renderer::Flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++batches_;
    }
    vertices_.clear();
    indices_.clear();
}

// Turns a y-up scene rectangle into whole pixels, rounding outwards so that partly covered pixels
// stay visible: 10.3 to 20.2 becomes 10 to 21.
void Renderer::SetClip(bool clipped, const Rect& clip, const ui::ScreenMapping& mapping) {
    int rect[4] = {0, 0, 0, 0};
    if (clipped) {
        Vec2 a = mapping.ToPixels({clip.x, clip.y + clip.height});  // top-left in pixels
        Vec2 b = mapping.ToPixels({clip.x + clip.width, clip.y});   // bottom-right
        int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
        int x1 = static_cast<int>(std::ceil(b.x)), y1 = static_cast<int>(std::ceil(b.y));
        rect[0] = x0;
        rect[1] = y0;
        rect[2] = std::max(0, x1 - x0);
        rect[3] = std::max(0, y1 - y0);
    }
    if (limitActive_) {
        // Without a clip of its own, a command is bounded by the damaged area alone.
        if (!clipped) std::copy(limit_, limit_ + 4, rect);
        // A clip from 80 to 130 within a limit from 0 to 100 leaves 80 to 100; where the two do
        // not meet, the size is held at 0.
        const int x0 = std::max(rect[0], limit_[0]), y0 = std::max(rect[1], limit_[1]);
        const int x1 = std::min(rect[0] + rect[2], limit_[0] + limit_[2]);
        const int y1 = std::min(rect[1] + rect[3], limit_[1] + limit_[3]);
        rect[0] = x0;
        rect[1] = y0;
        rect[2] = std::max(0, x1 - x0);
        rect[3] = std::max(0, y1 - y0);
        clipped = true;
    }
    // An unchanged clip keeps the batch open, so neighbouring commands can share it.
    if (clipped == clipActive_ && std::equal(rect, rect + 4, clipRect_)) return;
    Flush();
    clipActive_ = clipped;
    std::copy(rect, rect + 4, clipRect_);
    if (clipped) {
        SDL_Rect r{rect[0], rect[1], rect[2], rect[3]};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void Renderer::AddQuad(SDL_Texture* texture, Vec2 textureSize, const std::array<Vec2, 4>& pixels,
                       const std::array<Vec2, 4>& uv, Color color, bool roundSource) {
    SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    // Tested after rounding to a byte, so an alpha of 0.001 is skipped as well.
    if (c.a == 0) return;
    if (softwareCopies_ && CopyQuad(texture, textureSize, pixels, uv, c, roundSource)) return;
    if (texture != batchTexture_ || vertices_.size() + 4 > kMaxBatchVertices) {
        Flush();
        batchTexture_ = texture;
    }
    // Taken after the possible Flush, which empties the vertices and restarts the numbering at 0.
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(SDL_Vertex{{pixels[i].x, pixels[i].y}, c, {uv[i].x, uv[i].y}});
    // Two triangles that share the diagonal from bottom-left to top-right.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// The software rasteriser fills triangles pixel by pixel but copies rectangles with its blitters,
// several times faster: upright quads with whole-pixel sources go that way there.
bool Renderer::CopyQuad(SDL_Texture* texture, Vec2 textureSize, const std::array<Vec2, 4>& px,
                        const std::array<Vec2, 4>& uv, SDL_Color c, bool roundSource) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    // Left must lie left of right and bottom below top, so mirrored quads fail as well as rotated
    // ones. Returning false sends them to the triangle batch in AddQuad.
    const bool upright = same(px[0].x, px[3].x) && same(px[1].x, px[2].x) &&
                         same(px[0].y, px[1].y) && same(px[2].y, px[3].y) && px[1].x > px[0].x &&
                         px[0].y > px[3].y;
    if (!upright) return false;
    // Edges are snapped to whole pixels here: the software renderer truncates each rectangle on
    // its own, which opens one-pixel seams between the pieces of a nine-slice.
    const float x0 = std::round(px[3].x), y0 = std::round(px[3].y);
    const float x1 = std::round(px[1].x), y1 = std::round(px[0].y);
    // Returns true because the quad is dealt with: it rounds to no pixels, and false would have it
    // drawn as triangles.
    if (x1 <= x0 || y1 <= y0) return true;
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (!texture) {
        // This rectangle is drawn at once, so quads batched earlier have to come out first to stay
        // beneath it.
        Flush();
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        ++batches_;
        return true;
    }
    // Back from texture coordinates to texels: corner 3 is the top-left and corner 1 the
    // bottom-right.
    float sx = uv[3].x * textureSize.x, sy = uv[3].y * textureSize.y;
    float sw = (uv[1].x - uv[3].x) * textureSize.x, sh = (uv[1].y - uv[3].y) * textureSize.y;
    if (roundSource) {
        // Edges, not sizes, are rounded: neighbouring pieces of a nine-slice still meet.
        const float sx1 = std::round(sx + sw), sy1 = std::round(sy + sh);
        // With 100 file pixels in a 38-texel texture, a source from 10 to 30 covers 3.8 to 11.4
        // and becomes 4 to 11, seven texels wide.
        sx = std::round(sx);
        sy = std::round(sy);
        sw = sx1 - sx;
        sh = sy1 - sy;
    }
    auto whole = [&](float v) { return same(v, std::round(v)); };
    // A blit copies whole texels only. Fractional, mirrored or less than one-texel sources are
    // left to the triangles.
    if (!whole(sx) || !whole(sy) || !whole(sw) || !whole(sh) || sw < 1 || sh < 1) return false;
    Flush();
    SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                 static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    // The tint is state of the texture and outlasts the copy, so it is set anew each time.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    ++batches_;
    return true;
}

void Renderer::DrawText(const ui::DrawCmd& cmd, const ui::ScreenMapping& mapping) {
    const ui::TextLayout& layout = *cmd.text;
    const float scale = mapping.scaleFactor;
    // The scale is a divisor further down, so zero must not get past here.
    if (scale <= 0) return;
    const int pixelSize = TtfTextMeasurer::PixelSize(layout.fontSize, scale);
    // An unrotated, unscaled line is snapped to whole pixels so that glyphs stay sharp.
    const bool snap = std::fabs(cmd.world.a - 1) < 1e-4f && std::fabs(cmd.world.d - 1) < 1e-4f &&
                      std::fabs(cmd.world.b) < 1e-6f && std::fabs(cmd.world.c) < 1e-6f;
    static const std::array<Vec2, 4> kFullUv{Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
    for (const ui::PlacedRun& run : layout.runs) {
        if (run.text.empty()) continue;
        const TextEntry* entry = TextTexture(layout.fontKey, pixelSize, run.text);
        if (!entry->texture) continue;
        std::array<Vec2, 4> px;
        if (snap) {
            Vec2 topLeft = mapping.ToPixels(cmd.world.Apply(run.pos));
            // The texture is placed at its own pixel size, with no resizing; y grows downwards
            // here, so the bottom corners are at y + h.
            float x = std::round(topLeft.x), y = std::round(topLeft.y);
            float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
            px = {Vec2{x, y + h}, Vec2{x + w, y + h}, Vec2{x + w, y}, Vec2{x, y}};
        } else {
            // Pixels back to scene units, which the world transform expects: 60 pixels at scale
            // 1.5 are 40 units. The run's position is its top-left in y-up space, so the rectangle
            // starts h below it.
            float w = entry->width / scale, h = entry->height / scale;
            Rect quad{run.pos.x, run.pos.y - h, w, h};
            auto local = LocalCorners(quad);
            for (int i = 0; i < 4; ++i) px[i] = mapping.ToPixels(cmd.world.Apply(local[i]));
        }
        AddQuad(entry->texture,
                {static_cast<float>(entry->width), static_cast<float>(entry->height)}, px, kFullUv,
                Multiply(run.color, cmd.color));
    }
}

void Renderer::Draw(const std::vector<ui::DrawCmd>& cmds, const ui::ScreenMapping& mapping) {
    FollowCanvasScale(mapping.scaleFactor);
    batches_ = 0;
    batchTexture_ = nullptr;
    clipActive_ = false;
    limitActive_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Channel(background.r), Channel(background.g),
                           Channel(background.b), Channel(background.a));
    SDL_RenderClear(renderer_);
    DrawList(cmds, mapping);
}

// Repaints only the damaged pixels, given as x, y, width and height, and relies on the target
// still holding the previous picture elsewhere. SetClip cuts each command's clip to this area
// while the limit is active.
void Renderer::DrawDamaged(const std::vector<ui::DrawCmd>& cmds, const ui::ScreenMapping& mapping,
                           const int damage[4]) {
    FollowCanvasScale(mapping.scaleFactor);
    batches_ = 0;
    batchTexture_ = nullptr;
    // Left false although a clip is set just below: with the limit active SetClip asks for a clip,
    // sees a difference and sets the first command's own.
    clipActive_ = false;
    limitActive_ = true;
    std::copy(damage, damage + 4, limit_);
    SDL_Rect area{damage[0], damage[1], damage[2], damage[3]};
    SDL_RenderSetClipRect(renderer_, &area);
    // The background replaces what was there, blending nothing over the old pixels.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(background.r), Channel(background.g),
                           Channel(background.b), Channel(background.a));
    // Fills the area instead of clearing, since SDL_RenderClear would wipe the whole target.
    SDL_RenderFillRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawList(cmds, mapping);
    limitActive_ = false;
}

// Draws commands in list order, later ones over earlier ones, so batches may join only neighbours.
void Renderer::DrawList(const std::vector<ui::DrawCmd>& cmds, const ui::ScreenMapping& mapping) {
    std::array<ui::SliceQuad, 9> slices;
    for (const ui::DrawCmd& cmd : cmds) {
        if (cmd.clipped && (cmd.clip.width <= 0 || cmd.clip.height <= 0)) continue;
        SetClip(cmd.clipped, cmd.clip, mapping);
        switch (cmd.kind) {
            case ui::DrawKind::Sprite: {
                SDL_Texture* texture = nullptr;
                // Source rectangles are in the file's pixels; the texture may be resampled.
                Vec2 size{1, 1}, textureSize{1, 1};
                bool resampled = false;
                if (cmd.sprite) {
                    const Picture* pic = LoadPicture(cmd.sprite->atlasPath,
                                                     DrawnScale(cmd, mapping.scaleFactor, {}));
                    // Without this check a missing picture would reach AddQuad as a null texture
                    // and be painted as a solid rectangle, which is meant for sprites that have no
                    // picture.
                    if (!pic || !pic->texture) break;
                    texture = pic->texture;
                    size = {static_cast<float>(pic->width), static_cast<float>(pic->height)};
                    textureSize = {static_cast<float>(pic->textureWidth),
                                   static_cast<float>(pic->textureHeight)};
                    resampled = pic->scale < 1;
                }
                if (!cmd.sliced) {
                    std::array<Vec2, 4> px;
                    for (int i = 0; i < 4; ++i) px[i] = mapping.ToPixels(cmd.corners[i]);
                    // Coordinates are normalised by the file's size and so fit a resampled texture
                    // too; textureSize matters only to CopyQuad, which needs texels.
                    AddQuad(texture, textureSize, px, SourceUv(cmd.src, size.x, size.y), cmd.color,
                            resampled);
                    break;
                }
                int n = ui::SliceQuads(cmd, slices);
                for (int s = 0; s < n; ++s) {
                    auto local = LocalCorners(slices[s].local);
                    std::array<Vec2, 4> px;
                    for (int i = 0; i < 4; ++i) px[i] = mapping.ToPixels(cmd.world.Apply(local[i]));
                    AddQuad(texture, textureSize, px, SourceUv(slices[s].src, size.x, size.y),
                            cmd.color, resampled);
                }
                break;
            }
            case ui::DrawKind::Texture: {
                if (!cmd.texture) break;
                const Vec2 fileSize{static_cast<float>(cmd.texture->width),
                                    static_cast<float>(cmd.texture->height)};
                const Picture* pic =
                    LoadPicture(cmd.texture->path, DrawnScale(cmd, mapping.scaleFactor, fileSize));
                if (!pic || !pic->texture) break;
                std::array<Vec2, 4> px;
                for (int i = 0; i < 4; ++i) px[i] = mapping.ToPixels(cmd.corners[i]);
                // Raw images give their source as fractions of the picture, hence the size of 1 by
                // 1.
                AddQuad(
                    pic->texture,
                    {static_cast<float>(pic->textureWidth), static_cast<float>(pic->textureHeight)},
                    px, SourceUv(cmd.src, 1, 1), cmd.color, pic->scale < 1);
                break;
            }
            case ui::DrawKind::Text:
                if (cmd.text) DrawText(cmd, mapping);
                break;
        }
    }
    // The last batch still needs its clip, so it is drawn before the clip is removed.
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    DropIdlePictures();
}

}  // namespace engine::sdl
