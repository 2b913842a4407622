// Text: rich-text parsing, word wrapping and alignment, with the layout cached between frames.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/Prefab.h"

namespace engine::ui {
namespace {

// Turns a string and its settings into coloured runs placed in a box, ready to be drawn.
// ParseRichText cuts the string into runs of one colour, LayoutText collects those into words and
// lines using the installed measurer, and Text::Layout keeps the result together with the inputs
// it came from. The measurer and the text scale are shared by all labels, so Layout compares them
// as well as its own fields. ScaledSize runs LayoutText several times to find a size, which makes
// a recomputation much dearer than a cache hit.
size_t CodepointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte counts as one character
}

// Steps from lead byte to lead byte. A sequence cut short at the end still counts as one, because
// the index simply passes the size and the loop stops.
size_t CountCodepoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += CodepointLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

// A function-local static is built on first use, so a measurer can be installed during static
// initialisation. Null means the default one is in force.
std::shared_ptr<TextMeasurer>& Installed() {
    static std::shared_ptr<TextMeasurer> m;
    return m;
}
const TextMeasurer& DefaultMeasurer() {
    static const TextMeasurer m;
    return m;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA", optionally in double quotes.
bool ParseHexColor(std::string_view v, Color& out) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // The empty test must come before v[0], since a bare pair of quotes leaves nothing after
    // stripping. The length test also bounds the loop below to eight digits, which exactly fill
    // the 32 bits of x.
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    uint32_t x = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        int d = HexDigit(v[i]);
        if (d < 0) return false;
        x = (x << 4) | uint32_t(d);
    }
    out = Color::FromHex(x, v.size() == 9);
    return true;
}

// Compares with the last run only, so callers must append in text order. A tag that repeats the
// current colour therefore causes no split.
void AppendRun(std::vector<TextRun>& out, std::string_view text, Color color) {
    if (text.empty()) return;
    if (!out.empty() && out.back().color == color) {
        out.back().text.append(text);
        return;
    }
    out.push_back({std::string(text), color});
}

struct Seg {
    std::string text;
    Color color;
};
// The width is the sum of the pieces as they were added. It decides where to wrap; placement
// measures the merged segments again.
struct Line {
    std::vector<Seg> segs;
    float width = 0;
};

}  // namespace

float TextMeasurer::Width(std::string_view utf8, std::string_view fontKey, float size) const {
    (void)fontKey;
    // Three characters at size 20 measure 0.55 * 20 * 3 = 33.
    return 0.55f * size * static_cast<float>(CountCodepoints(utf8));
}
float TextMeasurer::LineHeight(std::string_view fontKey, float size) const {
    (void)fontKey;
    return 1.2f * size;
}

bool ParseHtmlColor(std::string_view text, Color& out) {
    Color c;
    // ParseHexColor accepts quotes for the sake of tag attributes; this public form does not, so
    // they are turned away first.
    if (text.size() >= 2 && text.front() == '"') return false;
    if (!ParseHexColor(text, c)) return false;
    out = c;
    return true;
}

// Drops the previous measurer's reference here, so a reference obtained from GetTextMeasurer must
// not be held across this call.
void SetTextMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    Installed() = std::move(measurer);
}
const TextMeasurer& GetTextMeasurer() {
    return Installed() ? *Installed() : DefaultMeasurer();
}

// literalStart marks text not yet emitted, which goes out only when a known tag or the end is
// reached. With "a<b>c<color=#FF0000>d</color>", the unknown <b> moves nothing, so "a<b>c" comes
// out in the base colour and "d" in red.
void ParseRichText(std::string_view text, Color baseColor, std::vector<TextRun>& out) {
    out.clear();
    std::vector<Color> stack;
    auto current = [&] { return stack.empty() ? baseColor : stack.back(); };
    size_t literalStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i);
        // With no '>' ahead, no later tag can close either, so the rest is literal.
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = false;
        Color c;
        if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), c)) {
            // Text before the tag is emitted before the stack changes, so it keeps the colour it
            // was written under.
            AppendRun(out, text.substr(literalStart, i - literalStart), current());
            stack.push_back(c);
            handled = true;
        } else if (tag == "/color" && !stack.empty()) {
            AppendRun(out, text.substr(literalStart, i - literalStart), current());
            stack.pop_back();
            handled = true;
        }
        if (handled) {
            i = close + 1;
            literalStart = i;
        } else {
            // Moves one character, not past the '>', so in "<<color=#FF0000>" the second '<' is
            // still tried and recognised.
            ++i;  // not a tag we know: the '<' is text
        }
    }
    AppendRun(out, text.substr(literalStart), current());
}

void LayoutText(std::string_view text, const TextSettings& s, const Rect& box, TextLayout& out) {
    const TextMeasurer& m = GetTextMeasurer();
    // The output is reset before the empty-text return, so a reused layout keeps no old runs and
    // still reports its font and line height.
    out.runs.clear();
    out.fontKey.assign(s.fontKey);
    out.fontSize = s.fontSize;
    out.lineHeight = m.LineHeight(s.fontKey, s.fontSize) * s.lineSpacing;
    out.lineCount = 0;
    out.size = {0, 0};
    if (text.empty()) return;

    std::vector<TextRun> runs;
    if (s.richText) {
        ParseRichText(text, s.color, runs);
    } else {
        runs.push_back({std::string(text), s.color});
    }

    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    // The small slack absorbs rounding in the summed widths, so a line exactly as wide as the box
    // does not wrap.
    const float maxWidth = box.width + 0.01f;
    std::vector<Line> lines(1);
    // Spaces wait here until the next word is placed: they join the line if the word stays on it
    // and vanish if it wraps.
    std::vector<Seg> pendingSpaces;
    float pendingWidth = 0;
    // A word may hold several segments, because a colour change inside it does not end it. It is
    // wrapped as one unit.
    std::vector<Seg> word;
    float wordWidth = 0;

    auto addSegs = [](Line& line, const std::vector<Seg>& segs, float w) {
        for (auto& sg : segs) {
            if (!line.segs.empty() && line.segs.back().color == sg.color)
                line.segs.back().text += sg.text;
            else
                line.segs.push_back(sg);
        }
        line.width += w;
    };
    auto newLine = [&] {
        lines.emplace_back();
        pendingSpaces.clear();
        pendingWidth = 0;
    };
    auto flushWord = [&] {
        if (word.empty()) return;
        Line* line = &lines.back();
        // An empty line never wraps, which avoids a blank line before a long first word. With 11
        // units per character and a box of 60, "ab cd" takes 55 and stays; adding " ef" makes 88,
        // so "ef" starts a new line.
        if (wrap && !line->segs.empty() && line->width + pendingWidth + wordWidth > maxWidth) {
            newLine();
            // newLine may reallocate the vector, so the old pointer must be fetched again.
            line = &lines.back();
        }
        if (wrap && wordWidth > maxWidth) {
            // Too wide for any line: break between characters.
            addSegs(*line, pendingSpaces, pendingWidth);
            pendingSpaces.clear();
            pendingWidth = 0;
            for (auto& sg : word) {
                for (size_t i = 0; i < sg.text.size();) {
                    size_t len = CodepointLength(static_cast<unsigned char>(sg.text[i]));
                    std::string ch = sg.text.substr(i, len);
                    float cw = m.Width(ch, s.fontKey, s.fontSize);
                    // Each line takes at least one character even if that is wider than the box.
                    if (!lines.back().segs.empty() && lines.back().width + cw > maxWidth) newLine();
                    addSegs(lines.back(), {{ch, sg.color}}, cw);
                    i += len;
                }
            }
        } else {
            addSegs(*line, pendingSpaces, pendingWidth);
            pendingSpaces.clear();
            pendingWidth = 0;
            addSegs(*line, word, wordWidth);
        }
        word.clear();
        wordWidth = 0;
    };

    for (auto& run : runs) {
        size_t i = 0;
        while (i < run.text.size()) {
            char ch = run.text[i];
            if (ch == '\n' || ch == ' ') {
                flushWord();
                if (ch == '\n') {
                    newLine();
                } else {
                    pendingSpaces.push_back({" ", run.color});
                    pendingWidth += m.Width(" ", s.fontKey, s.fontSize);
                }
                ++i;
                continue;
            }
            size_t j = i;
            while (j < run.text.size() && run.text[j] != ' ' && run.text[j] != '\n') ++j;
            std::string piece = run.text.substr(i, j - i);
            wordWidth += m.Width(piece, s.fontKey, s.fontSize);
            word.push_back({std::move(piece), run.color});
            i = j;
        }
    }
    // The last word has no space or line break after it to flush it.
    flushWord();
    // Spaces at the end of the text still count on its last line (a label may pad with them).
    addSegs(lines.back(), pendingSpaces, pendingWidth);

    size_t lineCount = lines.size();
    // The height test avoids dividing by zero. With a line height of 38.4 and a box of 100, two
    // lines fit.
    if (s.verticalOverflow == VerticalWrapMode::Truncate && out.lineHeight > 0) {
        // At least one line always shows, so a box a little short of a line still reads.
        size_t fit = static_cast<size_t>(std::floor((box.height + 0.01f) / out.lineHeight));
        lineCount = std::min(lineCount, std::max<size_t>(1, fit));
    }
    const int align = static_cast<int>(s.alignment);
    // Relies on TextAnchor being declared in rows of three. LowerCenter is 7, so 7 % 3 = 1 gives
    // 0.5 across and 7 / 3 = 2 gives 1 down.
    const float fx = (align % 3) * 0.5f;
    const float fy = (align / 3) * 0.5f;
    const float blockHeight = out.lineHeight * static_cast<float>(lineCount);
    // The y axis points up, so the top edge is y + height and lines go down from there. A block of
    // 76.8 centred in a box of 100 at y 0 starts at 88.4. A block taller than the box makes the
    // difference negative and spills on the side away from its anchor.
    const float top = box.y + box.height - (box.height - blockHeight) * fy;
    float widest = 0;
    for (size_t li = 0; li < lineCount; ++li) {
        Line& line = lines[li];
        // Measure whole runs again: a font's run width need not be the sum of its pieces.
        float lineWidth = 0;
        size_t first = out.runs.size();
        for (auto& sg : line.segs) {
            float w = m.Width(sg.text, s.fontKey, s.fontSize);
            // The x stored here is only the offset within the line; the loop below adds the
            // aligned start once the full line width is known.
            out.runs.push_back({std::move(sg.text), sg.color, {lineWidth, 0}, w});
            lineWidth += w;
        }
        float x = box.x + (box.width - lineWidth) * fx;
        float y = top - out.lineHeight * static_cast<float>(li);
        for (size_t r = first; r < out.runs.size(); ++r)
            out.runs[r].pos = {x + out.runs[r].pos.x, y};
        widest = std::max(widest, lineWidth);
    }
    out.lineCount = static_cast<int>(lineCount);
    out.size = {widest, blockHeight};
}

// The font key is a view of this object's string, so the settings must not outlive it or a change
// to it.
TextSettings Text::Settings() const {
    TextSettings s;
    s.fontKey = fontKey;
    s.fontSize = fontSize;
    s.color = color;
    s.alignment = alignment;
    s.richText = richText;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    return s;
}

namespace {
// Alignment runs from 0 to 8 and fills the low four bits, so the options start at 16. A new option
// needs a bit of its own, or Layout would miss its change.
int Flags(const Text& t) {
    return static_cast<int>(t.alignment) | (t.richText ? 16 : 0) |
           (t.horizontalOverflow == HorizontalWrapMode::Wrap ? 32 : 0) |
           (t.verticalOverflow == VerticalWrapMode::Truncate ? 64 : 0);
}
}  // namespace

namespace {
float gTextScale = 1;

// The size text is laid out at with the larger-text scale: the largest up to scale x its own that
// still fits where it fitted at its own size. A label on one line stays on one line ("Reduced
// motion" broke in two in a box with room for a second line).
float ScaledSize(std::string_view text, const TextSettings& settings, const Rect& box,
                 float scale) {
    if (!(scale > 1) || !(settings.fontSize > 0) || text.empty()) return settings.fontSize;
    auto layout = [&](float size) {
        TextSettings s = settings;
        s.fontSize = size;
        // Truncation would hide the lines that do not fit, and sizes that are too large would seem
        // to fit.
        s.verticalOverflow = VerticalWrapMode::Overflow;
        TextLayout tmp;
        LayoutText(text, s, box, tmp);
        return tmp;
    };
    const TextLayout own = layout(settings.fontSize);
    // Grown, a text keeps a margin of kGrowMargin of its box's width clear (a label filled its
    // button from edge to edge), unless it reached further at its own size.
    constexpr float kGrowMargin = 0.08f;
    // In a box of 100, a text 60 wide may grow to 92.5, while one already 97 wide may reach 97.5.
    const float allowW = std::max(box.width * (1 - kGrowMargin), own.size.x) + 0.5f;
    const float allowH = std::max(box.height, own.size.y) + 0.5f;
    auto fits = [&](float size) {
        const TextLayout e = layout(size);
        if (own.lineCount == 1 && e.lineCount > 1) return false;
        return e.size.x <= allowW && e.size.y <= allowH;
    };
    // lo is always a size that is accepted and hi one that failed, so returning lo is right
    // wherever the search stops. Five halvings narrow a range of 32 to 64 down to 1 unit.
    float lo = settings.fontSize, hi = settings.fontSize * scale;
    if (fits(hi)) return hi;
    for (int i = 0; i < 5; ++i) {
        const float mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}
}  // namespace

void Text::SetScale(float scale) {
    gTextScale = std::clamp(scale, 1.0f, 2.0f);
}

float Text::Scale() {
    return gTextScale;
}

const TextLayout& Text::Layout() {
    Rect box = gameObject() ? gameObject()->LocalRect() : Rect{};
    // The first call always recomputes, as the cached measurer starts null. Colour is compared
    // because the runs carry it; tint is left out because AppendDraw applies it to the command.
    // Any new field that affects layout must be added both here and to the stores below.
    if (cachedText_ != text || cachedFont_ != fontKey || cachedSize_ != fontSize ||
        cachedSpacing_ != lineSpacing || !(cachedColor_ == color) || !(cachedBox_ == box) ||
        cachedFlags_ != Flags(*this) || cachedMeasurer_ != &GetTextMeasurer() ||
        cachedScale_ != gTextScale) {
        TextSettings settings = Settings();
        settings.fontSize = ScaledSize(text, settings, box, gTextScale);
        LayoutText(text, settings, box, layout_);
        cachedScale_ = gTextScale;
        cachedText_ = text;
        cachedFont_ = fontKey;
        cachedSize_ = fontSize;
        cachedSpacing_ = lineSpacing;
        cachedColor_ = color;
        cachedBox_ = box;
        cachedFlags_ = Flags(*this);
        cachedMeasurer_ = &GetTextMeasurer();
    }
    return layout_;
}

// Measures at the label's own font size, without the text scale, and leaves the cached layout
// alone. Line breaks still count, so the result is the widest line.
float Text::PreferredWidth() {
    TextSettings s = Settings();
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout tmp;
    LayoutText(text, s, {0, 0, 0, 0}, tmp);
    return tmp.size.x;
}

// Wraps to the current rectangle, so its width must be settled before this is asked. The text
// scale is not applied.
float Text::PreferredHeight() {
    TextSettings s = Settings();
    s.verticalOverflow = VerticalWrapMode::Overflow;
    Rect box = gameObject() ? gameObject()->LocalRect() : Rect{};
    TextLayout tmp;
    LayoutText(text, s, box, tmp);
    return tmp.size.y;
}

void Text::AppendDraw(const DrawState& state, std::vector<DrawCmd>& out) {
    if (tint.a * state.alpha <= 0 || text.empty()) return;
    const TextLayout& layout = Layout();
    if (layout.runs.empty()) return;
    DrawCmd& cmd = PushQuad(state, state.local, out);
    cmd.kind = DrawKind::Text;
    // The command points at the cached layout and does not copy it, so this label must live, and
    // not be laid out anew, until the command has been used.
    cmd.text = &layout;
    cmd.color = {tint.r, tint.g, tint.b, tint.a * state.alpha};
}

void BindTextAnchor(FieldBinder& binder, std::string_view name, TextAnchor& field) {
    binder.BindEnum(name, field,
                    {{"UpperLeft", TextAnchor::UpperLeft},
                     {"UpperCenter", TextAnchor::UpperCenter},
                     {"UpperRight", TextAnchor::UpperRight},
                     {"MiddleLeft", TextAnchor::MiddleLeft},
                     {"MiddleCenter", TextAnchor::MiddleCenter},
                     {"MiddleRight", TextAnchor::MiddleRight},
                     {"LowerLeft", TextAnchor::LowerLeft},
                     {"LowerCenter", TextAnchor::LowerCenter},
                     {"LowerRight", TextAnchor::LowerRight}});
}

// The quoted names are the keys used for binding and can differ from the members, as "font" does
// for fontKey.
void Text::BindFields(FieldBinder& binder) {
    Graphic::BindFields(binder);
    binder.Bind("text", text);
    binder.Bind("font", fontKey);
    binder.Bind("fontSize", fontSize);
    BindTextAnchor(binder, "alignment", alignment);
    binder.Bind("richText", richText);
    binder.BindEnum(
        "horizontalOverflow", horizontalOverflow,
        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    binder.BindEnum(
        "verticalOverflow", verticalOverflow,
        {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    binder.Bind("lineSpacing", lineSpacing);
}

}  // namespace engine::ui
