// The window's remembered place and size.
#include "engine/sdl/WindowPlacement.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SafeFile.h"

namespace engine::sdl {

namespace {

// Turns a window's place, size and full-screen state into JSON and back, and fits a stored record
// to the displays at hand. Loading reads a size-capped file and passes its text to the parser,
// which accepts or refuses the record as a whole. Fitting is a separate step that touches no file,
// so a loaded record may still lie off every display until PlacementOnDisplays has run.
constexpr int kMinSide = 200;
constexpr int kMaxSide = 8192;
constexpr int kMaxCoordinate = 1 << 20;
// A placement record is a few dozen bytes.
constexpr std::size_t kMaxPlacementBytes = 4096;

}  // namespace

std::string PlacementToJson(const WindowPlacement& p) {
    nlohmann::json j = {{"x", p.x},
                        {"y", p.y},
                        {"width", p.width},
                        {"height", p.height},
                        {"fullScreen", p.fullScreen}};
    return j.dump();
}

std::optional<WindowPlacement> PlacementFromJson(const std::string& text, std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // turns into an ordinary error.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    WindowPlacement p;
    // A number written as 540.0 is refused too, since the parser stores it as floating point.
    auto integer = [&](const char* key, int lo, int hi, int& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) {
            error = std::string("\"") + key + "\" is not a whole number";
            return false;
        }
        // The range is checked before narrowing to int: 4294967836 is refused here, where a cast
        // first could wrap it to 540.
        const long long v = it->get<long long>();
        if (v < lo || v > hi) {
            error = std::string("\"") + key + "\" is out of range";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    };
    // Evaluation stops at the first bad field, so error names that one.
    if (!integer("x", -kMaxCoordinate, kMaxCoordinate, p.x) ||
        !integer("y", -kMaxCoordinate, kMaxCoordinate, p.y) ||
        !integer("width", kMinSide, kMaxSide, p.width) ||
        !integer("height", kMinSide, kMaxSide, p.height))
        return std::nullopt;
    // This key is optional: a record without it opens windowed.
    if (const auto it = j.find("fullScreen"); it != j.end()) {
        if (!it->is_boolean()) {
            error = "\"fullScreen\" is not true or false";
            return std::nullopt;
        }
        p.fullScreen = it->get<bool>();
    }
    return p;
}

OpenPlacement PlacementOnDisplays(const WindowPlacement& stored,
                                  const std::vector<DisplayBounds>& displays) {
    OpenPlacement out;
    out.width = stored.width;
    out.height = stored.height;
    out.fullScreen = stored.fullScreen;
    int maxW = 0, maxH = 0;
    for (const DisplayBounds& d : displays) {
        maxW = std::max(maxW, d.width);
        maxH = std::max(maxH, d.height);
    }
    if (maxW > 0 && maxH > 0) {
        // The lower bound drops with a small display, because std::clamp needs low <= high: a
        // 150-point width gives the range 150..150.
        out.width = std::clamp(out.width, std::min(kMinSide, maxW), maxW);
        out.height = std::clamp(out.height, std::min(kMinSide, maxH), maxH);
    }
    // The strip along the window's top (where its title bar is) must be on a display, with room
    // to grab it; otherwise the window opens centred.
    const int grabX = stored.x + std::min(out.width, 100) / 2, grabY = stored.y + 8;
    for (const DisplayBounds& d : displays) {
        if (grabX >= d.x && grabX < d.x + d.width && grabY >= d.y && grabY < d.y + d.height) {
            out.x = stored.x;
            out.y = stored.y;
            break;
        }
    }
    return out;
}

std::optional<WindowPlacement> LoadPlacement(const std::string& path) {
    if (path.empty()) return std::nullopt;
    FileError error = FileError::None;
    const auto text = ReadRegularFile(path, kMaxPlacementBytes, &error);
    if (!text) {
        // A missing file, as before the first save, is passed over silently.
        if (error != FileError::Missing)
            LogError("Window: " + path + " is " + FileErrorText(error) +
                     "; opening at the default size");
        return std::nullopt;
    }
    std::string why;
    auto placement = PlacementFromJson(*text, why);
    if (!placement) LogError("Window: " + path + ": " + why + "; opening at the default size");
    return placement;
}

bool SavePlacement(const std::string& path, const WindowPlacement& placement) {
    if (path.empty()) return false;
    if (!WriteFileAtomically(path, PlacementToJson(placement) + "\n")) {
        LogError("Window: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine::sdl
