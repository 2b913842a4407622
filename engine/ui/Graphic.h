// Graphics: the drawable widgets (Image, RawImage; Text and the particle emitter build on Graphic).
#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

// What the draw-list walk knows about the object being drawn.
struct DrawState {
    Affine world;     // object space (pivot at origin) to scene-root space
    Rect local;       // the object's rectangle in object space
    float alpha = 1;  // product of the CanvasGroup alphas above
    bool clipped = false;
    Rect clip;  // scene-root space
};

// Base of everything that draws. One graphic per object is drawn and ray-cast (the first one).
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    // Multiplied into `color` when drawn; button transitions write it so `color` stays the game's.
    Color tint = Color::White();
    // Whether pointer ray casts hit this graphic (an invisible graphic with alpha 0 still does).
    bool raycastTarget = true;

    // Appends this graphic's commands. Called only while active and enabled.
    virtual void AppendDraw(const DrawState& state, std::vector<DrawCmd>& out) = 0;
    // Finer hit test for a point already inside the rectangle, in object space.
    virtual bool HitTest(Vec2 localPoint) const {
        (void)localPoint;
        return true;
    }

    void BindFields(FieldBinder& binder) override;

protected:
    // Fills the common parts of a quad command for the rectangle `quad` in object space.
    DrawCmd& PushQuad(const DrawState& state, const Rect& quad, std::vector<DrawCmd>& out) const;
    Color DrawColor(const DrawState& state) const;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

// A sprite drawn into the object's rectangle.
class Image : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    // Simple: keep the sprite's aspect ratio, fitted and centred in the rectangle.
    bool preserveAspect = false;
    // Sliced: whether the middle piece is drawn.
    bool fillCenter = true;
    // Filled: the visible fraction 0..1, growing from the left (bottom) or, with fillOrigin 1,
    // from the right (top).
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    // Sprite pixels per object unit, for slice borders and SetNativeSize.
    float pixelsPerUnit = 1;

    // Sizes the rectangle to the sprite's pixel size / pixelsPerUnit (anchors left alone).
    void SetNativeSize();

    const char* TypeName() const override { return "Image"; }
    void AppendDraw(const DrawState& state, std::vector<DrawCmd>& out) override;
    void BindFields(FieldBinder& binder) override;
};

// Loads a picture file's header (PNG, JPEG, BMP) for its size; null with a log line when the file
// is missing or not a picture. The renderer loads the pixels on first use.
Texture LoadTexture(const std::string& path);

// A picture loaded at run time from a file, with a uv rectangle.
class RawImage : public Graphic {
public:
    Texture texture;
    // Normalised part of the texture to show: x, y from the bottom-left, width, height.
    Rect uvRect{0, 0, 1, 1};

    // Shows the picture at path; on failure the old texture stays and false is returned.
    bool LoadFromFile(const std::string& path);

    const char* TypeName() const override { return "RawImage"; }
    void AppendDraw(const DrawState& state, std::vector<DrawCmd>& out) override;
    void BindFields(FieldBinder& binder) override;
};

}  // namespace engine::ui
