// Graphics: quads for images and raw images, and picture-file headers for raw textures.
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SafeFile.h"

namespace engine::ui {

// Turns image and raw-image components into draw commands, and reads picture dimensions out of
// file headers. Each AppendDraw drops a graphic with no visible alpha, then has PushQuad append a
// command carrying placement, colour and clip, and fills in the kind, source area and picture
// itself. A texture loaded here records only a path, a width and a height; no pixels are decoded.
// Binding fields can also act on the object: it may load a texture or resize the rectangle.
void Graphic::BindFields(FieldBinder& binder) {
    binder.Bind("color", color);
    binder.Bind("raycastTarget", raycastTarget);
}

Color Graphic::DrawColor(const DrawState& state) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * state.alpha};
}

// The returned reference points into `out`, so finish filling the command before appending
// another, which may reallocate the vector.
DrawCmd& Graphic::PushQuad(const DrawState& state, const Rect& quad,
                           std::vector<DrawCmd>& out) const {
    DrawCmd& cmd = out.emplace_back();
    cmd.world = state.world;
    cmd.local = quad;
    // Corners run round the quad from its (x, y) corner, along x first; each is transformed
    // separately, so rotation is kept.
    cmd.corners = {state.world.Apply({quad.x, quad.y}),
                   state.world.Apply({quad.x + quad.width, quad.y}),
                   state.world.Apply({quad.x + quad.width, quad.y + quad.height}),
                   state.world.Apply({quad.x, quad.y + quad.height})};
    cmd.color = DrawColor(state);
    cmd.clipped = state.clipped;
    cmd.clip = state.clip;
    return cmd;
}

// --- Image ---

void Image::SetNativeSize() {
    if (!sprite || !gameObject()) return;
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    RectTransform& r = gameObject()->rect();
    Vec2 parent = gameObject()->ParentSize();
    Vec2 want{sprite->rect.width / ppu, sprite->rect.height / ppu};
    // An object's size is its anchor span plus sizeDelta, so the span is subtracted. A 200-pixel
    // sprite at 2 pixels per unit wants 100; anchors 0 to 1 in a 300-wide parent give a sizeDelta
    // of -200.
    r.sizeDelta = want - (r.anchorMax - r.anchorMin).Scale(parent);
}

void Image::AppendDraw(const DrawState& state, std::vector<DrawCmd>& out) {
    if (color.a * tint.a * state.alpha <= 0) return;
    Rect quad = state.local;
    Rect src = sprite ? sprite->rect : Rect{0, 0, 1, 1};
    if (type == ImageType::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            // Quad and source shrink by the same fraction, so the picture is cut rather than
            // squeezed. At 0.25 with origin 1, a 100-wide quad keeps 25 and moves 75 right, while
            // a 40-wide source keeps 10 and moves 30.
            float w = quad.width * f, sw = src.width * f;
            if (fillOrigin == 1) {
                quad.x += quad.width - w;
                src.x += src.width - sw;
            }
            quad.width = w;
            src.width = sw;
        } else {
            // Quad y counts upward but source y counts downward, so only one of the two shifts in
            // each branch. At 0.25 with origin 0, a 40-high source keeps 10 rows and starts 30
            // lower. Any origin other than 1 takes that branch.
            float h = quad.height * f, sh = src.height * f;
            if (fillOrigin == 1) {
                quad.y += quad.height - h;  // grows from the top: the atlas top stays
            } else {
                src.y += src.height - sh;  // grows from the bottom: the atlas bottom stays
            }
            quad.height = h;
            src.height = sh;
        }
    } else if (type == ImageType::Simple && preserveAspect && sprite && sprite->rect.height > 0 &&
               quad.height > 0) {
        // Fits the sprite inside the rectangle and centres it. A 200x100 sprite in a 100x100 quad
        // has aspect 2 against 1, so the height becomes 50 and y moves up 25.
        float spriteAspect = sprite->rect.width / sprite->rect.height;
        float rectAspect = quad.width / quad.height;
        if (spriteAspect > rectAspect) {
            float h = quad.width / spriteAspect;
            quad.y += (quad.height - h) / 2;
            quad.height = h;
        } else {
            float w = quad.height * spriteAspect;
            quad.x += (quad.width - w) / 2;
            quad.width = w;
        }
    }
    DrawCmd& cmd = PushQuad(state, quad, out);
    cmd.kind = DrawKind::Sprite;
    cmd.sprite = sprite.get();
    cmd.src = src;
    if (type == ImageType::Sliced && sprite && sprite->HasBorder()) {
        float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
        cmd.sliced = true;
        cmd.fillCenter = fillCenter;
        // Borders are divided down to units here, while cmd.src stays in the sprite's own
        // coordinates.
        for (int i = 0; i < 4; ++i) cmd.border[i] = sprite->border[i] / ppu;
    }
}

void Image::BindFields(FieldBinder& binder) {
    Graphic::BindFields(binder);
    binder.Bind("sprite", sprite);
    // "imageType" beside the component's "type", or "type" inside "fields".
    for (const char* key : {"imageType", "type"})
        binder.BindEnum(key, type,
                        {{"Simple", ImageType::Simple},
                         {"Sliced", ImageType::Sliced},
                         {"Filled", ImageType::Filled}});
    binder.Bind("preserveAspect", preserveAspect);
    binder.Bind("fillCenter", fillCenter);
    binder.BindEnum("fillMethod", fillMethod,
                    {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});
    binder.Bind("fillOrigin", fillOrigin);
    binder.Bind("fillAmount", fillAmount);
    binder.Bind("pixelsPerUnit", pixelsPerUnit);
    // A local flag, not a stored setting: it triggers one resize. It is bound last because
    // SetNativeSize reads the sprite and pixelsPerUnit.
    bool native = false;
    binder.Bind("nativeSize", native);
    if (native) SetNativeSize();
}

// --- RawImage ---

namespace {
// Widening each byte before the shift keeps a high top byte out of a signed int's sign bit. Bytes
// 0, 0, 1, 0 give 256.
uint32_t Be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
int32_t Le32(const unsigned char* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                   (uint32_t(p[3]) << 24));
}

// Enough of a file to find a JPEG's frame header behind its metadata.
constexpr std::size_t kPictureHeadBytes = 1u << 20;
constexpr std::uintmax_t kMaxPictureBytes = 64u << 20;

// Width and height from a PNG, JPEG or BMP header.
bool PictureSize(std::istream& in, int& w, int& h) {
    unsigned char head[32] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    std::streamsize got = in.gcount();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (got >= 24 && std::equal(kPng, kPng + 8, head)) {
        // The PNG signature takes 8 bytes and the first chunk's length and type 8 more, so the
        // width starts at byte 16.
        w = int(Be32(head + 16));
        h = int(Be32(head + 20));
        return w > 0 && h > 0;
    }
    if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        w = Le32(head + 18);
        // A BMP stored top row first has a negative height; only the magnitude matters here.
        h = std::abs(Le32(head + 22));
        return w > 0 && h > 0;
    }
    if (got >= 4 && head[0] == 0xFF && head[1] == 0xD8) {
        // Walk the JPEG segments to the first start-of-frame marker.
        in.clear();
        // A file under 32 bytes leaves the stream in a failed state, hence the clear before this
        // seek to just past the start marker.
        in.seekg(2);
        for (int guard = 0; guard < 1000 && in; ++guard) {
            unsigned char m[4];
            if (!in.read(reinterpret_cast<char*>(m), 2) || m[0] != 0xFF) return false;
            unsigned char marker = m[1];
            // These markers stand alone with no length field, so reading one would misalign the
            // walk.
            if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
            if (!in.read(reinterpret_cast<char*>(m), 2)) return false;
            // The length counts its own two bytes: below 2 is malformed, and a length of 16 leaves
            // 14 to skip.
            int len = (m[0] << 8) | m[1];
            if (len < 2) return false;
            // C4, C8 and CC fall inside the range but are not frame headers.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
            if (sof) {
                unsigned char d[5];
                if (!in.read(reinterpret_cast<char*>(d), 5)) return false;
                // d[0] is the sample precision; height comes before width. Bytes 4 and 56 give
                // 1080.
                h = (d[1] << 8) | d[2];
                w = (d[3] << 8) | d[4];
                return w > 0 && h > 0;
            }
            in.seekg(len - 2, std::ios::cur);
        }
    }
    return false;
}
}  // namespace

Texture LoadTexture(const std::string& path) {
    // Pictures may come from the data folder's download cache: opened without blocking, regular
    // files only, and no larger than any picture the game shows.
    std::uintmax_t size = 0;
    FileError error = FileError::None;
    const auto head = ReadRegularFileHead(path, kPictureHeadBytes, &size, &error);
    if (!head) {
        LogWarning("texture " + path + " could not be opened (" + FileErrorText(error) + ")");
        return nullptr;
    }
    // Compares the size reported for the file, not the length of the head, which is capped at 1
    // MiB.
    if (size > kMaxPictureBytes) {
        LogWarning("texture " + path + " is too large");
        return nullptr;
    }
    std::istringstream in(*head);
    int w = 0, h = 0;
    if (!PictureSize(in, w, h)) {
        LogWarning("texture " + path + " is not a PNG, JPEG or BMP picture");
        return nullptr;
    }
    auto data = std::make_shared<TextureData>();
    data->path = path;
    data->width = w;
    data->height = h;
    return data;
}

bool RawImage::LoadFromFile(const std::string& path) {
    Texture t = LoadTexture(path);
    if (!t) return false;
    // Replaced only after a successful load, so a failure keeps the previous texture.
    texture = std::move(t);
    return true;
}

void RawImage::AppendDraw(const DrawState& state, std::vector<DrawCmd>& out) {
    if (color.a * tint.a * state.alpha <= 0) return;
    DrawCmd& cmd = PushQuad(state, state.local, out);
    cmd.kind = texture ? DrawKind::Texture : DrawKind::Sprite;
    // A borrowed pointer: the component's texture must outlive the command. For the flip below, a
    // uvRect with y 0 and height 0.25 gives a source y of 0.75.
    cmd.texture = texture.get();
    // uvRect counts from the bottom-left; the command's source counts from the top-left.
    cmd.src = texture ? Rect{uvRect.x, 1 - (uvRect.y + uvRect.height), uvRect.width, uvRect.height}
                      : Rect{0, 0, 1, 1};
}

void RawImage::BindFields(FieldBinder& binder) {
    Graphic::BindFields(binder);
    // A resource path ("Pictures/Map") or a file path.
    std::string file;
    binder.Bind("texture", file);
    if (!file.empty()) {
        std::string located = Resources::Locate(file, {".png", ".jpg", ".jpeg", ".bmp"});
        // A name that Locate cannot resolve is tried as a plain file path.
        LoadFromFile(located.empty() ? file : located);
    }
    binder.Bind("uvRect", uvRect);
}

}  // namespace engine::ui
