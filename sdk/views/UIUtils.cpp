// View helpers: loading a local picture into a raw image, parsing HTML colours.
#include "sdk/views/UIUtils.h"

#include <array>
#include <cctype>
#include <utility>

#include "engine/Http.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "sdk/core/LumoLog.h"

namespace Lumo {

namespace {

// Turns colour texts into engine colours and fills a raw image from a local file. The colour
// parser handles hex digits first and then a fixed list of names, and ColorWithHtmlStr wraps it
// with a warning and a black fallback. SetTexture makes a file URL through FileUrl, waits for the
// request across frames and then loads the picture from the path cut back out of that URL.
constexpr std::string_view kFilePrefix = "file:///";

// Gives 0 to 15, or -1 for any other character, which the parser takes as a failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};

// Names are in lower case because the parser lowers its input before comparing; the values are
// packed as RRGGBBAA, so a last byte of FF is opaque.
constexpr std::array<NamedColor, 24> kNamedColors{{
    {"black", 0x000000FF},    {"white", 0xFFFFFFFF},     {"red", 0xFF0000FF},
    {"green", 0x008000FF},    {"blue", 0x0000FFFF},      {"yellow", 0xFFFF00FF},
    {"cyan", 0x00FFFFFF},     {"aqua", 0x00FFFFFF},      {"magenta", 0xFF00FFFF},
    {"fuchsia", 0xFF00FFFF},  {"grey", 0x808080FF},      {"gray", 0x808080FF},
    {"silver", 0xC0C0C0FF},   {"maroon", 0x800000FF},    {"olive", 0x808000FF},
    {"lime", 0x00FF00FF},     {"teal", 0x008080FF},      {"navy", 0x000080FF},
    {"purple", 0x800080FF},   {"orange", 0xFFA500FF},    {"brown", 0xA52A2AFF},
    {"darkblue", 0x0000A0FF}, {"lightblue", 0xADD8E6FF}, {"darkgrey", 0xA9A9A9FF},
}};

}  // namespace

bool UIUtils::TryParseHtmlColor(std::string_view s, engine::Color& out) {
    if (s.starts_with('#')) {
        const std::string_view hex = s.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 255, so the forms without an alpha part come out opaque.
        std::array<int, 4> channel{0, 0, 0, 255};
        const bool shortForm = hex.size() <= 4;
        const size_t count = shortForm ? hex.size() : hex.size() / 2;
        for (size_t i = 0; i < count; ++i) {
            if (shortForm) {
                const int d = HexDigit(hex[i]);
                if (d < 0) return false;
                // Multiplying by 17 doubles the digit: C is 12 and gives 204, the same as CC.
                channel[i] = d * 17;
            } else {
                const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
                if (hi < 0 || lo < 0) return false;
                channel[i] = hi * 16 + lo;
            }
        }
        // Reached only when the digits have parsed, so out keeps its value on failure; #51C5C1
        // gives 81, 197, 193 and 255.
        out = engine::Color::FromRgba8(channel[0], channel[1], channel[2], channel[3]);
        return true;
    }
    std::string lower;
    for (char c : s) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& named : kNamedColors)
        if (named.name == lower) {
            out = engine::Color::FromHex(named.rgba, true);
            return true;
        }
    return false;
}

engine::Color UIUtils::ColorWithHtmlStr(std::string_view colorStr) {
    engine::Color color = engine::Color::Black();
    if (TryParseHtmlColor(colorStr, color)) return color;
    LumoLog::Warning("Parse html color str : " + std::string(colorStr) + " error!");
    return engine::Color::Black();
}

std::string UIUtils::FileUrl(std::string_view path) {
    if (path.find(kFilePrefix) != std::string_view::npos) return std::string(path);
    // An absolute path already brings the slash that starts the URL's path.
    if (path.starts_with('/')) return "file://" + std::string(path);
    return std::string(kFilePrefix) + std::string(path);
}

engine::Routine UIUtils::SetTexture(engine::ui::RawImage* uiImage, std::string textureLocalUrl,
                                    Callback<> finCallback) {
    // The image may be destroyed during the wait, so it is looked up again through the handle.
    const engine::Handle<engine::ui::RawImage> image(uiImage);
    const std::string url = FileUrl(textureLocalUrl);
    const engine::HttpRequestPtr request = engine::Http::Get(url);
    while (!request->Done()) co_await engine::NextFrame{};
    LumoLog::Debug("SetTexture error: " + request->Error() + ", path: " + url);
    if (request->Ok()) {
        std::string path = url.substr(std::string_view("file://").size());
        if (engine::ui::RawImage* target = image.Get()) {
            if (!target->LoadFromFile(path)) LumoLog::Warning("SetTexture: not a picture: " + path);
        }
    }
    if (finCallback) finCallback();
}

}  // namespace Lumo
