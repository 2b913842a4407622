// Text: a label with a font key, size, colour, 9-way alignment, wrapping and <color> rich text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Binds an anchor given by its name ("UpperLeft" ... "LowerRight") in a prefab.
void BindTextAnchor(FieldBinder& binder, std::string_view name, TextAnchor& field);

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// Measures text for layout. The SDL back end installs one backed by its fonts; the headless
// default counts 0.55 x size per character and 1.2 x size per line.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of a UTF-8 string (no line breaks) in units, at `size` units.
    virtual float Width(std::string_view utf8, std::string_view fontKey, float size) const;
    // Distance between two baselines at line spacing 1.
    virtual float LineHeight(std::string_view fontKey, float size) const;
};
// Installs a measurer (null restores the headless default).
void SetTextMeasurer(std::shared_ptr<TextMeasurer> measurer);
const TextMeasurer& GetTextMeasurer();

// "#RRGGBB" or "#RRGGBBAA" (hexadecimal); false, leaving out alone, for anything else.
bool ParseHtmlColor(std::string_view text, Color& out);

// A span of text in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};
// Splits rich text into coloured runs. <color=#RRGGBB> and <color=#RRGGBBAA> ... </color> nest;
// any other tag, or a colour that does not parse, stays as literal text. An unclosed tag colours
// to the end. Adjacent runs of one colour are merged; empty runs are dropped.
void ParseRichText(std::string_view text, Color baseColor, std::vector<TextRun>& out);

// A laid-out piece of one line in one colour. pos is its top-left corner in object space.
struct PlacedRun {
    std::string text;
    Color color;
    Vec2 pos;
    float width = 0;
};
struct TextLayout {
    std::vector<PlacedRun> runs;
    std::string fontKey;
    float fontSize = 0;
    float lineHeight = 0;  // of one line, line spacing included
    int lineCount = 0;
    Vec2 size;  // of the laid-out block
};

struct TextSettings {
    std::string_view fontKey = "regular";
    float fontSize = 32;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
};
// Lays text out in `box` (object space): words wrap at spaces (a word wider than the box breaks
// between characters), "\n" breaks a line, lines past the box's bottom are dropped when truncating.
void LayoutText(std::string_view text, const TextSettings& settings, const Rect& box,
                TextLayout& out);

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    // One of "bold", "regular", "symbols", "cjk", "emoji".
    std::string fontKey = "regular";
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;

    // The layout for the current fields and rectangle (recomputed only when one changed).
    const TextLayout& Layout();
    // The larger-text setting: every text is laid out up to `scale` times its size (1: as made),
    // as large as still fits where the text at its own size fitted (its box, or the extent it
    // already overflowed to), never smaller than its own size.
    static void SetScale(float scale);
    static float Scale();
    // Size of the text laid out without wrapping (width) and wrapped to the rectangle (height).
    float PreferredWidth();
    float PreferredHeight();

    const char* TypeName() const override { return "Text"; }
    void AppendDraw(const DrawState& state, std::vector<DrawCmd>& out) override;
    void BindFields(FieldBinder& binder) override;

private:
    TextSettings Settings() const;
    TextLayout layout_;
    // The inputs the cached layout was made from.
    std::string cachedText_;
    std::string cachedFont_;
    float cachedSize_ = -1, cachedSpacing_ = -1, cachedScale_ = -1;
    Color cachedColor_;
    Rect cachedBox_;
    int cachedFlags_ = -1;
    const TextMeasurer* cachedMeasurer_ = nullptr;
};

}  // namespace engine::ui
