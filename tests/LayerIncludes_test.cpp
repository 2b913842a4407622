// Every include of the sources points down the layer table (or stays in its own layer), the board
// never includes the controller (it has its host interface), and only the SDL back end includes
// SDL headers (the desktop one in engine/sdl, the browser one in engine/web over it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layer table: each folder and the folders its files may include from. A folder's own
// files may always include each other. Longer folders are matched before their parents.
struct Layer {
    std::string_view folder;
    std::vector<std::string_view> mayUse;
};

const std::vector<Layer>& LayerTable() {
    static const std::vector<Layer> table{
        {"app",
         {"game", "game/board", "game/shell", "game/daily", "game/core", "game/rules", "sdk",
          "services", "engine", "engine/sdl", "tools"}},
        {"game/rules", {"engine"}},
        {"game/core", {"game/rules", "engine"}},
        {"game/board", {"game/core", "game/rules", "game/shell", "sdk", "engine"}},
        {"game/shell", {"game/core", "game/rules", "sdk", "engine"}},
        {"game/daily", {"game/core", "game/rules", "game/shell", "sdk", "engine"}},
        // The scene that puts the game's layers together.
        {"game",
         {"game/board", "game/shell", "game/daily", "game/core", "game/rules", "sdk", "services",
          "engine"}},
        {"sdk", {"services", "engine"}},
        {"services", {"engine"}},
        {"engine/sdl", {"engine"}},
        {"engine/web", {"engine", "engine/sdl"}},
        {"engine", {}},
        // The screenshot tool plays the whole game, as the program does.
        {"tools/shots",
         {"game", "game/board", "game/shell", "game/daily", "game/core", "game/rules", "sdk",
          "services", "engine", "engine/sdl"}},
        {"tools", {"game/rules", "engine", "engine/sdl"}},
    };
    return table;
}

// The layer a repository path ("game/board/UIGame.h") belongs to, or none.
const Layer* LayerOf(std::string_view path) {
    const Layer* best = nullptr;
    for (const Layer& layer : LayerTable()) {
        const std::string_view f = layer.folder;
        const bool inside =
            path.size() > f.size() && path.substr(0, f.size()) == f && path[f.size()] == '/';
        if (inside && (best == nullptr || f.size() > best->folder.size())) best = &layer;
    }
    return best;
}

// The board screen reaches what hosts it through its host interface, never the controller.
constexpr std::string_view kController = "game/shell/UIControl.h";

bool MayUse(const Layer& from, const Layer& to) {
    return &from == &to ||
           std::find(from.mayUse.begin(), from.mayUse.end(), to.folder) != from.mayUse.end();
}

// One line per include that breaks the table, in the form
// "game/shell/UIHome.cpp:7: includes game/board/UIGame.h (a layer above game/shell)".
std::vector<std::string> LayerViolations(const fs::path& root) {
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    static const std::regex sdl(R"(^\s*#\s*include\s*<(SDL[^>]*)>)");
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (const Layer& layer : LayerTable()) {
        const fs::path dir = root / layer.folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, root).generic_string();
        const Layer* from = LayerOf(rel);
        if (from == nullptr) continue;
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            const std::string where = rel + ":" + std::to_string(number) + ": includes ";
            if (std::regex_search(line, m, sdl) && from->folder != "engine/sdl" &&
                from->folder != "engine/web") {
                found.push_back(where + "<" + m[1].str() + "> (SDL outside engine/sdl)");
                continue;
            }
            if (!std::regex_search(line, m, quoted)) continue;
            const std::string target = m[1].str();
            if (from->folder == "game/board" && target == kController) {
                found.push_back(where + target + " (the board reaches the controller only " +
                                "through its host)");
                continue;
            }
            // A name without a known folder is a neighbour in the same folder.
            const Layer* to = LayerOf(target);
            if (to == nullptr || MayUse(*from, *to)) continue;
            found.push_back(where + target + " (" + std::string(to->folder) + " is not below " +
                            std::string(from->folder) + ")");
        }
    }
    return found;
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(LayerIncludes, TheSourcesIncludeOnlyDownTheLayerTable) {
    const std::vector<std::string> found = LayerViolations(JL_SOURCE_DIR);
    std::string all;
    for (const std::string& line : found) all += line + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

TEST(LayerIncludes, AnUpwardIncludeIsReportedWithItsFileAndLine) {
    const fs::path root =
        fs::temp_directory_path() /
        ("jl_layers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root);
    WriteFile(root / "game/rules/Rule.h", "#pragma once\n#include \"engine/Log.h\"\n");
    WriteFile(root / "game/shell/Shell.cpp",
              "#include \"game/shell/Shell.h\"\n#include \"game/rules/Rule.h\"\n"
              "#include \"game/board/UIGame.h\"\n");
    WriteFile(root / "game/board/Board.cpp",
              "#include \"game/shell/Shell.h\"\n#include \"game/daily/Daily.h\"\n"
              "#include \"game/shell/UIControl.h\"\n");
    WriteFile(root / "engine/Core.cpp", "#include <SDL.h>\n#include \"Neighbour.h\"\n");
    WriteFile(root / "engine/sdl/Window.cpp", "#include <SDL.h>\n#include \"engine/Core.h\"\n");
    WriteFile(root / "tools/levels/Tool.cpp", "#include \"game/shell/UIControl.h\"\n");

    const std::vector<std::string> expected{
        "engine/Core.cpp:1: includes <SDL.h> (SDL outside engine/sdl)",
        "game/board/Board.cpp:2: includes game/daily/Daily.h (game/daily is not below game/board)",
        "game/board/Board.cpp:3: includes game/shell/UIControl.h (the board reaches the "
        "controller only through its host)",
        "game/shell/Shell.cpp:3: includes game/board/UIGame.h (game/board is not below "
        "game/shell)",
        "tools/levels/Tool.cpp:1: includes game/shell/UIControl.h (game/shell is not below "
        "tools)",
    };
    EXPECT_EQ(LayerViolations(root), expected);
    fs::remove_all(root);
}

}  // namespace
