// Where the window was and how big, kept between runs in a small JSON file in the data folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine::sdl {

struct WindowPlacement {
    int x = 0;  // top-left corner in desktop points
    int y = 0;
    int width = 540;
    int height = 960;
    bool fullScreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

// A desktop rectangle (one display's usable bounds), in points.
struct DisplayBounds {
    int x = 0, y = 0, width = 0, height = 0;
};

// {"x": 10, "y": 20, "width": 540, "height": 960, "fullScreen": false}
std::string PlacementToJson(const WindowPlacement& placement);
// None (with `error` set) for text that is not such an object, or a size outside 200..8192.
std::optional<WindowPlacement> PlacementFromJson(const std::string& text, std::string& error);

// The placement to open with on these displays: the size shrunk to fit the largest display, and
// a position dropped (nullopt position: centred) unless the window's title strip lands on one.
struct OpenPlacement {
    int width = 0, height = 0;
    std::optional<int> x, y;
    bool fullScreen = false;
};
OpenPlacement PlacementOnDisplays(const WindowPlacement& stored,
                                  const std::vector<DisplayBounds>& displays);

// Reads the file; none when it is missing, and none with a log line when it cannot be read.
std::optional<WindowPlacement> LoadPlacement(const std::string& path);
// Writes the file through a temporary one renamed over it; false with a log line on failure.
bool SavePlacement(const std::string& path, const WindowPlacement& placement);

}  // namespace engine::sdl
