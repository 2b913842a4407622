// Every include of the sources points down the layer table (or stays in its own layer), whether
// written from the repository root, relative to the including file ("../controller/UIControl.h")
// or in angle brackets; every folder with code has a row; only the controller itself, the component
// registry and the scene include the controller (screens, dialogs and the board are handed their
// host); the game's include graph has no circle; and only the SDL back end includes SDL headers
// (the desktop one in engine/sdl, the browser one in engine/web over it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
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

// What a program may use: every layer of the game and below.
#define JL_GAME_AND_BELOW                                                                  \
    "game", "game/board", "game/daily", "game/controller", "game/screens", "game/dialogs", \
        "game/sound", "game/records", "game/core", "game/economy", "game/rules", "sdk",    \
        "services", "engine"

// What the screens of the game build on: the dialogs and their host contracts, sound, the
// records, the game as values and the rules.
#define JL_SCREENS_BASE                                                                      \
    "game/dialogs", "game/sound", "game/records", "game/core", "game/economy", "game/rules", \
        "sdk", "engine"

const std::vector<Layer>& LayerTable() {
    static const std::vector<Layer> table{
        {"app", {JL_GAME_AND_BELOW, "engine/sdl", "tools"}},
        {"game/rules", {"engine"}},
        {"game/economy", {"engine"}},
        {"game/core", {"game/rules", "engine"}},
        // The player's records and the level tables.
        {"game/records", {"game/core", "game/rules", "game/economy", "sdk", "engine"}},
        {"game/sound", {"game/records", "sdk", "engine"}},
        // The screen and dialog bases, the host contracts, the small dialogs.
        {"game/dialogs",
         {"game/sound", "game/records", "game/core", "game/economy", "game/rules", "sdk",
          "engine"}},
        {"game/screens", {JL_SCREENS_BASE}},
        // The board reaches its records, its dialogs and the view on top through its host.
        {"game/board",
         {"game/dialogs", "game/records", "game/core", "game/economy", "game/rules", "sdk",
          "engine"}},
        {"game/daily", {"game/screens", JL_SCREENS_BASE}},
        // The controller hosts the screens and dialogs; the board and the daily screens only
        // through their contracts.
        {"game/controller", {"game/screens", JL_SCREENS_BASE}},
        // The scene that puts the game's layers together.
        {"game",
         {"game/board", "game/daily", "game/controller", "game/screens", JL_SCREENS_BASE,
          "services"}},
        {"sdk", {"services", "engine"}},
        {"services", {"engine"}},
        {"engine/sdl", {"engine"}},
        {"engine/web", {"engine", "engine/sdl"}},
        {"engine", {}},
        // The screenshot tool plays the whole game, as the program does.
        {"tools/shots", {JL_GAME_AND_BELOW, "engine/sdl"}},
        {"tools", {"game/rules", "engine", "engine/sdl"}},
        // The browser program: the game on the browser back end, with its own stand-in headers.
        {"web", {JL_GAME_AND_BELOW, "engine/sdl", "engine/web", "app"}},
        // Benchmarks and fuzz targets drive the layers as the tests do.
        {"bench", {JL_GAME_AND_BELOW, "engine/sdl"}},
        {"fuzz", {JL_GAME_AND_BELOW, "engine/sdl"}},
        {"tests", {JL_GAME_AND_BELOW, "engine/sdl", "engine/web", "app", "tools", "tools/shots"}},
    };
    return table;
}
#undef JL_SCREENS_BASE
#undef JL_GAME_AND_BELOW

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

// Screens, dialogs and the board are handed their host; only these include the controller.
constexpr std::string_view kController = "game/controller/UIControl.h";
bool MayIncludeController(std::string_view file) {
    return file.substr(0, 5) != "game/" || file == "game/controller/UIControl.cpp" ||
           file == "game/controller/ShellComponents.cpp" || file == "game/GameScene.cpp";
}

bool MayUse(const Layer& from, const Layer& to) {
    return &from == &to ||
           std::find(from.mayUse.begin(), from.mayUse.end(), to.folder) != from.mayUse.end();
}

bool IsSource(const fs::path& path) {
    const auto ext = path.extension();
    return ext == ".cpp" || ext == ".h" || ext == ".c" || ext == ".hpp";
}

// The source files of the tree (build trees and the stored fuzz corpus left out), as repository
// paths.
std::vector<std::string> SourceFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name == "corpus" ||
                                   (name.size() > 1 && name[0] == '.'))) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && IsSource(it->path()))
            files.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// One include of a file: the line, what it names, whether in angle brackets, and the repository
// path it resolves to (none for a header from outside the tree).
struct Include {
    int line = 0;
    std::string named;
    bool angle = false;
    std::optional<std::string> resolved;
};

std::vector<Include> IncludesOf(const fs::path& root, const std::string& file) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::ifstream in(root / file);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::smatch m;
        if (!std::regex_search(text, m, include)) continue;
        Include inc{number, m[2].str(), m[1].str() == "<", std::nullopt};
        // Quoted: beside the file first, then from the root; angle brackets: from the root.
        std::vector<fs::path> candidates;
        if (!inc.angle) candidates.push_back(fs::path(file).parent_path() / inc.named);
        candidates.push_back(fs::path(inc.named));
        for (const fs::path& candidate : candidates) {
            const fs::path normal = candidate.lexically_normal();
            const std::string rel = normal.generic_string();
            if (rel.rfind("..", 0) != 0 && fs::is_regular_file(root / normal)) {
                inc.resolved = rel;
                break;
            }
        }
        found.push_back(std::move(inc));
    }
    return found;
}

// One line per include that breaks the table, in the form
// "game/screens/UIHome.cpp:7: includes game/board/UIGame.h (game/board is not below
// game/screens)",
// and one per source file outside every row.
std::vector<std::string> LayerViolations(const fs::path& root) {
    std::vector<std::string> found;
    for (const std::string& rel : SourceFiles(root)) {
        const Layer* from = LayerOf(rel);
        if (from == nullptr) {
            if (rel.find('/') != std::string::npos)
                found.push_back(rel + ": in no row of the layer table");
            continue;
        }
        for (const Include& inc : IncludesOf(root, rel)) {
            const std::string where = rel + ":" + std::to_string(inc.line) + ": includes ";
            // The back end's own tests build SDL events.
            if (inc.angle && inc.named.rfind("SDL", 0) == 0 && from->folder != "engine/sdl" &&
                from->folder != "engine/web" && rel.rfind("tests/engine/sdl/", 0) != 0) {
                found.push_back(where + "<" + inc.named + "> (SDL outside engine/sdl)");
                continue;
            }
            if (!inc.resolved) continue;
            const std::string& target = *inc.resolved;
            if (target == kController && !MayIncludeController(rel)) {
                found.push_back(where + target + " (screens, dialogs and the board reach the " +
                                "controller only through their host)");
                continue;
            }
            const Layer* to = LayerOf(target);
            if (to == nullptr || MayUse(*from, *to)) continue;
            found.push_back(where + target + " (" + std::string(to->folder) + " is not below " +
                            std::string(from->folder) + ")");
        }
    }
    return found;
}

// The include circles among game/'s units (a unit is X.h with X.cpp), each as its sorted units.
std::vector<std::vector<std::string>> IncludeCircles(const fs::path& root) {
    auto unit = [](const std::string& path) { return path.substr(0, path.rfind('.')); };
    std::map<std::string, std::set<std::string>> edges;
    for (const std::string& rel : SourceFiles(root)) {
        if (rel.rfind("game/", 0) != 0) continue;
        std::set<std::string>& out = edges[unit(rel)];
        for (const Include& inc : IncludesOf(root, rel))
            if (inc.resolved && inc.resolved->rfind("game/", 0) == 0 &&
                unit(*inc.resolved) != unit(rel))
                out.insert(unit(*inc.resolved));
    }
    // Tarjan's strongly connected components.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> circles;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : edges[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> component;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            component.push_back(w);
        } while (w != v);
        if (component.size() > 1) {
            std::sort(component.begin(), component.end());
            circles.push_back(component);
        }
    };
    std::vector<std::string> units;
    for (const auto& [v, out] : edges) units.push_back(v);
    for (const std::string& v : units)
        if (!index.count(v)) visit(v);
    return circles;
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

TEST(LayerIncludes, TheGameHasNoIncludeCircle) {
    std::string all;
    for (const auto& circle : IncludeCircles(JL_SOURCE_DIR)) {
        for (const std::string& unit : circle) all += unit + " ";
        all += "\n";
    }
    EXPECT_TRUE(all.empty()) << all;
}

class LayerFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("jl_layers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        for (const char* header :
             {"engine/Log.h", "game/board/UIGame.h", "game/daily/Daily.h", "game/screens/Screen.h",
              "game/controller/UIControl.h", "engine/Core.h", "engine/Neighbour.h"})
            WriteFile(root_ / header, "#pragma once\n");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(LayerFixtureTest, AnUpwardIncludeIsReportedWithItsFileAndLine) {
    WriteFile(root_ / "game/rules/Rule.h", "#pragma once\n#include \"engine/Log.h\"\n");
    WriteFile(root_ / "game/screens/Screen.cpp",
              "#include \"game/screens/Screen.h\"\n#include \"game/rules/Rule.h\"\n"
              "#include \"game/board/UIGame.h\"\n");
    WriteFile(root_ / "game/board/Board.cpp",
              "#include \"game/screens/Screen.h\"\n#include \"game/daily/Daily.h\"\n"
              "#include \"game/controller/UIControl.h\"\n");
    WriteFile(root_ / "engine/Core.cpp", "#include <SDL.h>\n#include \"Neighbour.h\"\n");
    WriteFile(root_ / "engine/sdl/Window.cpp", "#include <SDL.h>\n#include \"engine/Core.h\"\n");
    WriteFile(root_ / "tools/levels/Tool.cpp", "#include \"game/controller/UIControl.h\"\n");

    const std::vector<std::string> expected{
        "engine/Core.cpp:1: includes <SDL.h> (SDL outside engine/sdl)",
        "game/board/Board.cpp:1: includes game/screens/Screen.h (game/screens is not below "
        "game/board)",
        "game/board/Board.cpp:2: includes game/daily/Daily.h (game/daily is not below game/board)",
        "game/board/Board.cpp:3: includes game/controller/UIControl.h (screens, dialogs and the "
        "board reach the controller only through their host)",
        "game/screens/Screen.cpp:3: includes game/board/UIGame.h (game/board is not below "
        "game/screens)",
        "tools/levels/Tool.cpp:1: includes game/controller/UIControl.h (game/controller is not "
        "below tools)",
    };
    EXPECT_EQ(LayerViolations(root_), expected);
}

// Fault: an include written relative to the file or in angle brackets went unchecked, and files
// in folders without a row were not looked at.
TEST_F(LayerFixtureTest, RelativeAndAngleIncludesAndFoldersWithoutARowAreChecked) {
    WriteFile(root_ / "game/daily/Screen.cpp",
              "#include \"Daily.h\"\n#include \"../controller/UIControl.h\"\n"
              "#include <game/board/UIGame.h>\n#include <vector>\n");
    WriteFile(root_ / "game/dialogs/Dialog.cpp", "#include \"../controller/UIControl.h\"\n");
    WriteFile(root_ / "misc/Thing.cpp", "#include \"engine/Log.h\"\n");
    WriteFile(root_ / "fuzz/target.cpp", "#include \"game/screens/Screen.h\"\n");

    const std::vector<std::string> expected{
        "game/daily/Screen.cpp:2: includes game/controller/UIControl.h (screens, dialogs and the "
        "board reach the controller only through their host)",
        "game/daily/Screen.cpp:3: includes game/board/UIGame.h (game/board is not below "
        "game/daily)",
        "game/dialogs/Dialog.cpp:1: includes game/controller/UIControl.h (screens, dialogs and "
        "the board reach the controller only through their host)",
        "misc/Thing.cpp: in no row of the layer table",
    };
    EXPECT_EQ(LayerViolations(root_), expected);
}

// The game's folders build on each other in one direction: records, sound, dialogs, screens, then
// the daily screens and the controller side by side, which reach each other only through the
// contracts in game/dialogs; the board builds on the dialogs and the records alone (no screen,
// no sound).
TEST_F(LayerFixtureTest, TheGameFoldersIncludeOnlyDownward) {
    for (const char* header : {"game/records/Record.h", "game/sound/Sound.h",
                               "game/dialogs/Dialog.h", "game/dialogs/ScreenHost.h"})
        WriteFile(root_ / header, "#pragma once\n");
    WriteFile(root_ / "game/records/Record.cpp",
              "#include \"game/records/Record.h\"\n#include \"game/dialogs/Dialog.h\"\n");
    WriteFile(root_ / "game/sound/Sound.cpp",
              "#include \"game/records/Record.h\"\n#include \"game/screens/Screen.h\"\n");
    WriteFile(root_ / "game/dialogs/Dialog.cpp",
              "#include \"game/sound/Sound.h\"\n#include \"game/screens/Screen.h\"\n");
    WriteFile(root_ / "game/screens/Screen.cpp",
              "#include \"game/dialogs/Dialog.h\"\n#include \"game/daily/Daily.h\"\n");
    WriteFile(root_ / "game/board/Tile.cpp",
              "#include \"game/screens/Screen.h\"\n#include \"game/dialogs/ScreenHost.h\"\n"
              "#include \"game/records/Record.h\"\n#include \"game/sound/Sound.h\"\n");
    WriteFile(root_ / "game/controller/Host.cpp",
              "#include \"game/screens/Screen.h\"\n#include \"game/board/UIGame.h\"\n");

    const std::vector<std::string> expected{
        "game/board/Tile.cpp:1: includes game/screens/Screen.h (game/screens is not below "
        "game/board)",
        "game/board/Tile.cpp:4: includes game/sound/Sound.h (game/sound is not below "
        "game/board)",
        "game/controller/Host.cpp:2: includes game/board/UIGame.h (game/board is not below "
        "game/controller)",
        "game/dialogs/Dialog.cpp:2: includes game/screens/Screen.h (game/screens is not below "
        "game/dialogs)",
        "game/records/Record.cpp:2: includes game/dialogs/Dialog.h (game/dialogs is not below "
        "game/records)",
        "game/screens/Screen.cpp:2: includes game/daily/Daily.h (game/daily is not below "
        "game/screens)",
        "game/sound/Sound.cpp:2: includes game/screens/Screen.h (game/screens is not below "
        "game/sound)",
    };
    EXPECT_EQ(LayerViolations(root_), expected);
}

TEST_F(LayerFixtureTest, ACircleOfIncludesIsReportedAsItsUnits) {
    WriteFile(root_ / "game/screens/A.h", "#pragma once\n#include \"game/screens/B.h\"\n");
    WriteFile(root_ / "game/screens/B.h", "#pragma once\n");
    WriteFile(root_ / "game/screens/B.cpp", "#include \"B.h\"\n#include \"C.h\"\n");
    WriteFile(root_ / "game/screens/C.h", "#pragma once\n");
    WriteFile(root_ / "game/screens/C.cpp", "#include \"C.h\"\n#include \"A.h\"\n");
    WriteFile(root_ / "game/screens/D.cpp", "#include \"A.h\"\n");
    const std::vector<std::vector<std::string>> expected{
        {"game/screens/A", "game/screens/B", "game/screens/C"}};
    EXPECT_EQ(IncludeCircles(root_), expected);
}

}  // namespace
