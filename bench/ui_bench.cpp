// The widget layer's cost per frame: a board of 144 tiles with its top and bottom bars, through
// the frame's update and the draw-list build; also the draw list alone and one pointer ray cast;
// and a month grid of 42 day cells (the daily calendar's): placed anew, and a still frame of it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/TestHost.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;
using namespace engine::ui;

// The border is the same on all four sides; the default of 0 leaves nothing to slice. Every sprite
// here names the same atlas.
Sprite MakeSprite(const char* name, float w, float h, float border = 0) {
    auto s = std::make_shared<SpriteData>();
    s->name = name;
    s->atlasPath = "atlas.png";
    s->rect = {0, 0, w, h};
    s->border = {border, border, border, border};
    return s;
}

// Every widget below is made through this function, which sets only position and size and leaves
// the anchors at their defaults. A parent with a layout group may move the object later, so
// callers there pass {0, 0}.
GameObject* Rect(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->rect().anchoredPosition = pos;
    go->rect().sizeDelta = size;
    return go;
}

Image* Img(const char* name, GameObject* parent, Vec2 pos, Vec2 size, const Sprite& sprite) {
    auto* img = Rect(name, parent, pos, size)->AddComponent<Image>();
    img->sprite = sprite;
    return img;
}

Text* Label(const char* name, GameObject* parent, Vec2 pos, Vec2 size, const char* text) {
    auto* t = Rect(name, parent, pos, size)->AddComponent<Text>();
    t->text = text;
    t->fontKey = "bold";
    t->fontSize = 40;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

// The Button sits on the background's object, with the icon and the count as its children. The
// icon is taken out of ray casts so that it does not catch a tap meant for the background.
Button* Btn(const char* name, GameObject* parent, Vec2 pos, const Sprite& bg, const Sprite& icon) {
    auto* img = Img(name, parent, pos, {120, 120}, bg);
    // Slicing keeps the corners at their size: a 60-unit panel with a border of 20, drawn at 120,
    // stretches only its middle, from 20 to 80.
    img->type = ImageType::Sliced;
    Img("Icon", img->gameObject(), {0, 8}, {64, 64}, icon)->raycastTarget = false;
    Label("Count", img->gameObject(), {36, -40}, {60, 40}, "3");
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([] {});
    return b;
}

// The board screen as the game builds it: background, bars, nine layer containers of tiles,
// each tile with its face, a select and a hint overlay, a shake player and a button.
struct BoardScene {
    // Declared first, so the host exists before the constructor body creates objects and is
    // destroyed after the other members.
    TestHost host;
    Text* timeText = nullptr;
    std::vector<GameObject*> tiles;

    // Builds the tree from the canvas down, then runs two frames. The loops reach it through
    // timeText and tiles, which this struct never frees.
    BoardScene() {
        Sprite face = MakeSprite("face", 80, 114);
        Sprite mark = MakeSprite("mark", 80, 114);
        Sprite panel = MakeSprite("panel", 60, 60, 20);
        Sprite icon = MakeSprite("icon", 64, 64);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* screen = Rect("UIGame", canvas, {0, 0}, {0, 0});
        screen->StretchToParent();
        Img("Background", screen, {0, 0}, {720, 1280}, MakeSprite("bg", 720, 1280));

        GameObject* top = Img("Top", screen, {0, 560}, {720, 160}, panel)->gameObject();
        top->GetComponent<Image>()->type = ImageType::Sliced;
        timeText = Label("TimeText", top, {0, 20}, {300, 60}, "00 : 00");
        Label("LevelText", top, {-250, 20}, {200, 50}, "Stage 1");
        // The colour tag makes this label carry marked-up text, unlike the plain ones beside it.
        Label("Coins", top, {250, 20}, {200, 50}, "<color=#38FF7BFF>+</color> 120");
        Btn("Pause", top, {300, -40}, panel, icon);

        GameObject* bottom = Img("Bottom", screen, {0, -560}, {720, 160}, panel)->gameObject();
        auto* row = bottom->AddComponent<HorizontalLayoutGroup>();
        // Three buttons of 120 with two gaps of 40 take 440 of the bar's 720 units, so the row
        // fits without squeezing.
        row->spacing = 40;
        row->childAlignment = TextAnchor::MiddleCenter;
        for (const char* n : {"Hint", "Shuffle", "Skin"}) Btn(n, bottom, {0, 0}, panel, icon);

        GameObject* board = Rect("Board", screen, {0, 0}, {720, 912});
        // The scale applies to everything below the board: a tile of 80 x 114 comes out as 64 x
        // 91.2.
        board->rect().localScale = {0.8f, 0.8f};
        // Each key is a time and an offset: the tile swings to -6 at 0.05 s, to 6 at 0.15 s and is
        // back at 0 by 0.3 s. That is before the next tile's turn half a second later, so the
        // shakes do not overlap.
        AnimationClip shake;
        shake.name = "shake";
        shake.tracks.push_back(
            {"", AnimProperty::OffsetX, {{0, 0}, {0.05f, -6}, {0.15f, 6}, {0.3f, 0}}});
        // This copies the clip, so the tracks must be complete by now. All 144 players then share
        // the one constant copy.
        auto shakeRef = std::make_shared<const AnimationClip>(shake);
        int made = 0;
        // Layers 0 to 3 take 32 tiles each, 128 in all, and layers 4 and 5 take 8 each to reach
        // 144. The count then ends the loop, so layer 5 is the last to get a container. Each layer
        // is shifted 6.5 units left and up from the one below.
        for (int layer = 0; layer < 9 && made < 144; ++layer) {
            GameObject* container = Rect(("Layer" + std::to_string(layer)).c_str(), board,
                                         {-6.5f * layer, 6.5f * layer}, {720, 912});
            int perLayer = layer < 4 ? 32 : 8;
            for (int i = 0; i < perLayer && made < 144; ++i, ++made) {
                // Eight tiles to a row: column 0 is at x = -280 and column 7 at 280, which centres
                // the row, and row 3 is at y = 58.
                int row = i / 8, col = i % 8;
                GameObject* tile =
                    Rect("Tile", container, {col * 80.0f - 280, 400 - row * 114.0f}, {80, 114});
                auto* img = tile->AddComponent<Image>();
                img->sprite = face;
                // Tints 48 of the 144 tiles grey, so the draw list has to carry more than one
                // colour.
                if (made % 3 == 0) img->color = {135 / 255.0f, 135 / 255.0f, 135 / 255.0f, 1};
                // Every tile owns both overlays, but only three of the 288 are active: the
                // selection on tile 10 and the hints on tiles 20 and 21. The inactive ones are
                // still part of the tree.
                auto* sel = Img("SelectMask", tile, {0, 0}, {80, 114}, mark);
                sel->raycastTarget = false;
                sel->gameObject()->SetActive(made == 10);
                auto* hint = Img("HintMask", tile, {0, 0}, {80, 114}, mark);
                hint->raycastTarget = false;
                hint->gameObject()->SetActive(made == 20 || made == 21);
                tile->AddComponent<AnimationPlayer>()->AddClip(shakeRef);
                tile->AddComponent<Button>()->transition = Transition::None;
                tiles.push_back(tile);
            }
        }
        // Lets first-frame work happen here, outside the timed loops.
        host.Step(2);
    }
};

void BM_BoardFrameUpdateAndDrawList(benchmark::State& state) {
    BoardScene s;
    std::vector<DrawCmd> cmds;
    // Drives both changes: frame 90 shakes tile 3, and after 4,320 frames the shakes start again
    // at tile 0.
    int frame = 0;
    for (auto _ : state) {
        // Every half second a blocked tile shakes, and the clock text changes each second.
        if (frame % 30 == 0)
            s.tiles[frame / 30 % s.tiles.size()]->GetComponent<AnimationPlayer>()->Play("shake");
        // The seconds run from 10 to 59 and then wrap, so the text keeps its length: frame 120
        // gives "00 : 12".
        if (frame % 60 == 0) s.timeText->text = "00 : " + std::to_string(10 + frame / 60 % 50);
        s.host.Step(1);
        BuildDrawList(s.host.scene(), cmds);
        benchmark::DoNotOptimize(cmds.data());
        ++frame;
    }
    state.counters["draw_cmds"] = static_cast<double>(cmds.size());
}
BENCHMARK(BM_BoardFrameUpdateAndDrawList)->Unit(benchmark::kMicrosecond);

// No frame is stepped, so the scene stays still. Compared with the benchmark above, the difference
// is roughly the cost of the update, with its shakes and text changes.
void BM_BoardDrawListOnly(benchmark::State& state) {
    BoardScene s;
    std::vector<DrawCmd> cmds;
    for (auto _ : state) {
        BuildDrawList(s.host.scene(), cmds);
        benchmark::DoNotOptimize(cmds.data());
    }
    state.counters["draw_cmds"] = static_cast<double>(cmds.size());
}
BENCHMARK(BM_BoardDrawListOnly)->Unit(benchmark::kMicrosecond);

// The point and the scene stay the same, so every cast repeats the same search.
void BM_BoardTapRaycast(benchmark::State& state) {
    BoardScene s;
    for (auto _ : state) benchmark::DoNotOptimize(Raycast(s.host.scene(), {10, 100}));
}
BENCHMARK(BM_BoardTapRaycast)->Unit(benchmark::kMicrosecond);

// Six weeks of seven days, each cell a background, a day number and a tick mark.
struct CalendarGrid {
    TestHost host;
    GridLayoutGroup* grid = nullptr;

    // The sizes fit the parent: seven columns take 7 x 90 + 6 x 4 = 654 of 660 units, and six rows
    // take 6 x 90 + 5 x 4 = 560, exactly its height.
    CalendarGrid() {
        Sprite cell = MakeSprite("cell", 90, 90);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* days = Rect("Days", canvas, {0, 0}, {660, 560});
        grid = days->AddComponent<GridLayoutGroup>();
        grid->cellSize = {90, 90};
        grid->spacing = {4, 4};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 7;
        grid->childAlignment = TextAnchor::UpperCenter;
        for (int i = 0; i < 42; ++i) {
            Image* day = Img(("Day" + std::to_string(i)).c_str(), days, {0, 0}, {90, 90}, cell);
            // Numbers run from 1 to 31 and start again: cell 30 shows 31 and cell 31 shows 1.
            Label("Number", day->gameObject(), {0, 0}, {60, 40},
                  std::to_string(i % 31 + 1).c_str());
            Img("Tick", day->gameObject(), {20, -20}, {30, 30}, cell);
        }
        // The still-frame benchmark needs this step: the grid must have been placed once before
        // its count is read.
        host.Step();
    }
};

// What every frame cost the grid when it was placed each LateUpdate.
void BM_CalendarGridPlaced(benchmark::State& state) {
    CalendarGrid c;
    for (auto _ : state) c.grid->Apply();
}
BENCHMARK(BM_CalendarGridPlaced)->Unit(benchmark::kMicrosecond);

// A still frame: the grid finds nothing changed and places nothing.
void BM_CalendarGridStillFrame(benchmark::State& state) {
    CalendarGrid c;
    // Read after the constructor's frame, so the first placement is not counted. Any later one
    // makes the benchmark fail, since its time would no longer be that of a still frame.
    const uint64_t placed = c.grid->ApplyCount();
    for (auto _ : state) c.grid->LateUpdate();
    if (c.grid->ApplyCount() != placed) state.SkipWithError("the still grid was placed again");
}
BENCHMARK(BM_CalendarGridStillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
