// Board speed: the free-tile rule, the screen's marking pass, dealing and the level tables.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/TestHost.h"
#include "game/GameScene.h"
#include "game/board/UIGame.h"
#include "game/records/DataLevelCsv.h"
#include "game/rules/BoardRules.h"

namespace {

using board::TilePos;

// 144 tiles on five layers: 12 x 6, 10 x 4, 8 x 2, 6 x 2 and a half-offset row of 4 on top.
std::vector<TilePos> Pyramid() {
    // Rows and columns count in half tiles, so neighbours in a block are 2 apart: the base spans
    // columns 0 to 22. The top row starts at row 5, column 9, both odd, so it straddles the even
    // positions of the layer below. The blocks add up to 72 + 40 + 16 + 12 + 4 = 144.
    std::vector<TilePos> tiles;
    auto block = [&](int layer, int row0, int rows, int col0, int cols) {
        for (int r = 0; r < rows; ++r) {
            // Columns run from right to left, so the order of the list differs from a plain
            // left-to-right scan.
            for (int c = cols - 1; c >= 0; --c) {
                tiles.push_back(TilePos::At(layer, row0 + 2 * r, col0 + 2 * c));
            }
        }
    };
    block(0, 0, 6, 0, 12);
    block(1, 2, 4, 2, 10);
    block(2, 4, 2, 4, 8);
    block(3, 4, 2, 6, 6);
    block(4, 5, 1, 9, 4);
    return tiles;
}

// Layers are stacked one below another in a single table: a tile on layer 1, row 2 lands in table
// row kRowsPerLayer + 2. A cell holds 1 for a tile and 0 for none, and two tiles on one cell would
// merge into one.
board::LevelRows RowsOf(const std::vector<TilePos>& tiles) {
    std::vector<std::vector<int>> rows(board::kLayoutRowCount,
                                       std::vector<int>(board::kColumnCount, 0));
    for (const auto& t : tiles) rows[t.layer * board::kRowsPerLayer + t.row][t.column] = 1;
    return board::LevelRows(rows);
}

// Writes one digit per cell and a comma between table rows, with none at the end. Each cell must
// be 0 to 9, since the digit is made by adding to '0'.
std::string LineOf(const board::LevelRows& rows) {
    std::string line;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) line += ',';
        for (int d : rows[r]) line += static_cast<char>('0' + d);
    }
    return line;
}

// The tiles and the result vector are made outside the timed loop, so only the rule itself is
// measured. DoNotOptimize keeps the compiler from dropping a result nobody reads.
void BM_FreeTileRule(benchmark::State& state) {
    const auto tiles = Pyramid();
    std::vector<board::TileMask> masks;
    for (auto _ : state) {
        board::CheckMask(tiles, masks);
        benchmark::DoNotOptimize(masks.data());
    }
}
BENCHMARK(BM_FreeTileRule);

// Runs the marking pass on the real screen object, against the bare rule in BM_FreeTileRule on the
// same pyramid. Components are registered before the prefab is built, and the seeded random source
// is set before the board is made.
void BM_UIGameCheckMask(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::PlayerPrefs::OpenInMemory();
    engine::TestHost host;
    game::RegisterGameComponents();
    UIGame* game = engine::Prefab::Instantiate<UIGame>("Prefabs/UIGame");
    board::SeededRandom random(1);
    game->SetRandomSource(&random);
    game->CreatBoard(RowsOf(Pyramid()));
    for (auto _ : state) {
        game->CheckMask(game->uiMjList);
        benchmark::DoNotOptimize(game->uiMjList.data());
    }
    // Should read 144; another number means that the time belongs to a different board.
    state.counters["tiles"] = static_cast<double>(game->uiMjList.size());
    engine::SetLogToStderr(true);
}
BENCHMARK(BM_UIGameCheckMask);

// The generator lives across iterations, so successive deals differ, while seed 7 gives every
// repetition the same sequence. The spread between the five repetitions is therefore timing noise
// and not a change of deals.
void BM_FreshDeal(benchmark::State& state) {
    const auto tiles = Pyramid();
    board::SeededRandom random(7);
    long retries = 0;
    for (auto _ : state) {
        // Set inside the loop so that each deal starts from 10, whatever the last one did with the
        // variable.
        int redealTimes = 10;
        const board::DealResult result = board::DealFaces(tiles, nullptr, redealTimes, random);
        retries += result.DeadEnds();
        benchmark::DoNotOptimize(result.faces.data());
    }
    // kAvgIterations divides the sum by the iteration count: 30 dead ends over 1,000 deals are
    // shown as 0.03.
    state.counters["deadEndsPerDeal"] =
        benchmark::Counter(static_cast<double>(retries), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FreshDeal)->Repetitions(5)->ReportAggregatesOnly(true);

// Twenty packs of sixty 144-tile levels, a 360-line daily file and a 1,200-line time table.
class LevelFiles {
public:
    // The folder has a fixed name, so what an interrupted run left behind is removed before the
    // new files are written.
    LevelFiles() {
        root_ = std::filesystem::temp_directory_path() / "jl_board_bench_levels";
        std::filesystem::remove_all(root_);
        for (const char* dir : {"Level/normal", "Level/daily", "Level/time"}) {
            std::filesystem::create_directories(root_ / dir);
        }
        const std::string line = LineOf(RowsOf(Pyramid()));
        // The file names are taken from the loader's own lists, so the files written here are the
        // ones it will look for.
        DataLevelCsv names;
        for (const auto& name : names.nConfigs) {
            std::ofstream out(root_ / "Level/normal" / name, std::ios::binary);
            for (int i = 0; i < 60; ++i) out << line << "\r\n";
        }
        // This stream and the next stay open until the constructor returns; their last buffered
        // lines reach the disk then, before a benchmark reads them. Binary mode keeps "\r\n" as
        // written on every platform.
        std::ofstream daily(root_ / "Level/daily" / names.dconfig, std::ios::binary);
        for (int i = 0; i < 360; ++i) daily << line << "\r\n";
        std::ofstream time(root_ / "Level/time/NormalLevelTime", std::ios::binary);
        for (int i = 0; i < 1200; ++i) time << 120 + i % 60 << "," << 200 + i % 90 << "\r\n";
        // Both roots are read before SetRoots replaces them, because the destructor has to put
        // them back for the benchmarks that follow.
        savedShipped_ = engine::Resources::ShippedRoot();
        savedGenerated_ = engine::Resources::GeneratedRoot();
        engine::Resources::SetRoots(root_.string(), "");
    }
    ~LevelFiles() {
        engine::Resources::SetRoots(savedShipped_, savedGenerated_);
        std::filesystem::remove_all(root_);
    }

private:
    std::filesystem::path root_;
    std::string savedShipped_, savedGenerated_;
};

// The files are declared before the host and so outlive it. Each iteration loads into a new
// object, and the routine has two frames to finish before that object goes away. The size check
// turns a load that failed into an error instead of a very fast time.
void BM_InitLevelData(benchmark::State& state) {
    LevelFiles files;
    engine::TestHost host;
    for (auto _ : state) {
        DataLevelCsv data;
        host.scene().StartRoutine(data.InitLevelData());
        host.Step(2);
        benchmark::DoNotOptimize(data.normalLevelTime.data());
        if (data.normalLevelData.size() != 20 || data.dailyLevelData.size() != 1) {
            state.SkipWithError("tables did not load");
        }
    }
}
BENCHMARK(BM_InitLevelData)->Unit(benchmark::kMillisecond);

// Fills the table directly, so neither files nor a scene are involved. All 60 levels are the same
// line, so the choice of level does not alter the text to parse.
void BM_GetLevelData(benchmark::State& state) {
    DataLevelCsv data;
    data.normalLevelData.push_back(std::vector<std::string>(60, LineOf(RowsOf(Pyramid()))));
    for (auto _ : state) {
        board::LevelRows rows = data.GetLevelData("normal", 1, 37);
        benchmark::DoNotOptimize(rows[0].data());
    }
}
BENCHMARK(BM_GetLevelData);

}  // namespace
