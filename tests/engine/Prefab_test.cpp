// Prefabs: building trees from JSON, binding fields by path, nested prefabs, copies, and the log
// lines a malformed prefab gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/TweenComponent.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
namespace fs = std::filesystem;

namespace {

// A screen behaviour with one field of each bindable kind.
class UIProbe : public Behaviour {
public:
    // The pointer and handle fields here take a path string in the JSON. Binding looks up the
    // object at that path and, for a component type, the component on it, so a wrong path or a
    // missing component leaves a log line.
    Text* mTimeText = nullptr;
    Handle<Button> mPauseBtn;
    GameObject* mTop = nullptr;
    float mLayerOffset = 0;
    int mCount = 0;
    bool mFlag = false;
    std::string mLabel;
    Color mColor;
    Vec2 mVec;
    Sprite mSprite;
    std::vector<GameObject*> mStars;
    std::vector<Image*> mImages;
    std::vector<int> mNumbers;
    ClipRef mShake;
    // Set by Awake, not by the prefab, and so left out of BindFields.
    bool boundBeforeAwake = false;
    int awakes = 0;

    // Records what was already bound when Awake ran. The flag turns true just for prefabs that
    // bind both mTimeText and an mLayerOffset of 6.5. The exact comparison is sound because 6.5
    // has an exact float form.
    void Awake() override {
        ++awakes;
        boundBeforeAwake = mTimeText != nullptr && mLayerOffset == 6.5f;
    }
    // The strings are the keys a prefab uses inside "fields", and the type of each member decides
    // which kind of JSON value is accepted. A field missing here cannot be set from a prefab or
    // carried to a copy by this binding.
    void BindFields(FieldBinder& b) override {
        b.Bind("mTimeText", mTimeText);
        b.Bind("mPauseBtn", mPauseBtn);
        b.Bind("mTop", mTop);
        b.Bind("mLayerOffset", mLayerOffset);
        b.Bind("mCount", mCount);
        b.Bind("mFlag", mFlag);
        b.Bind("mLabel", mLabel);
        b.Bind("mColor", mColor);
        b.Bind("mVec", mVec);
        b.Bind("mSprite", mSprite);
        b.Bind("mStars", mStars);
        b.Bind("mImages", mImages);
        b.Bind("mNumbers", mNumbers);
        b.Bind("mShake", mShake);
    }
    const char* TypeName() const override { return "UIProbe"; }
};

// Gives each test a canvas from UiFixture and its own temporary resource folder, so prefabs are
// loaded through the real file path rather than handed over in memory.
class PrefabTest : public uitest::UiFixture {
protected:
    PrefabTest() {
        // The roots are global to Resources, so the old values are kept for the destructor to put
        // back. Without that, later tests in the same process would look in a deleted folder.
        oldShipped_ = Resources::ShippedRoot();
        oldGenerated_ = Resources::GeneratedRoot();
        // The name of a parameterised test holds a slash, as in
        // LogsTheFileAndThePlaceAndGoesOn/NotJson, so its folder lies one level deeper.
        // create_directories makes the levels in between.
        root_ = fs::temp_directory_path() /
                ("jl_prefab_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "Prefabs");
        fs::create_directories(root_ / "UI");
        Resources::SetRoots(root_.string(), "");
        // Tests reuse names such as "Prefabs/Loop", so a prefab cached under the previous root
        // must not answer for a file in this one.
        Prefab::ClearCache();
        // Makes "type": "UIProbe" known to prefabs. It runs again for each test, since gtest
        // builds a new fixture every time.
        PrefabRegistry::Register<UIProbe>("UIProbe");
        // A sprite sheet of two frames for the tests to refer to. A frame is reached by name,
        // "UI/Common:panel", or by its index counted from 0, so "UI/Common#1" is "star". Just the
        // panel has a border, which the sliced image check relies on.
        Write("UI/Common.json", R"({"image": "common.png", "frames": [
            {"name": "panel", "x": 0, "y": 0, "w": 30, "h": 30, "border": [10, 10, 10, 10]},
            {"name": "star", "x": 30, "y": 0, "w": 20, "h": 20}]})");
    }
    // Puts the roots back before the folder goes, and empties the cache so that nothing built from
    // the folder outlives it. The error_code overload reports a failed removal through ec instead
    // of throwing out of a destructor.
    ~PrefabTest() override {
        Resources::SetRoots(oldShipped_, oldGenerated_);
        Prefab::ClearCache();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // The temporary stream is closed at the end of its statement, so the text is on disk before
    // the cache is cleared and before a test loads it. Writing to the same name again replaces the
    // old text. The folder in rel must exist: the constructor makes "Prefabs" and "UI".
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
        Prefab::ClearCache();
    }

    fs::path root_;
    std::string oldShipped_, oldGenerated_;
};

// The full screen used by the first test. Paths in "fields" start at the root of the prefab, so
// "Top/Pause" is a child of Top, not of UIProbeView/Top. That one path serves two fields:
// mPauseBtn takes its Button and mImages its Image. In "Anim:shake" the part before the colon is
// the object and the part after it the clip on its AnimationPlayer.
const char* kScreen = R"({
  "name": "UIProbeView",
  "rect": {"stretch": true},
  "components": [
    {"type": "UIProbe", "fields": {
      "mTimeText": "Top/TimeText", "mPauseBtn": "Top/Pause", "mTop": "Top",
      "mLayerOffset": 6.5, "mCount": 3, "mFlag": true, "mLabel": "Stage 1",
      "mColor": "#38FF7BFF", "mVec": [40, -57], "mSprite": "UI/Common#1",
      "mStars": ["Stars/S0", "Stars/S1", "Stars/S2"],
      "mImages": ["Top/Pause", "Stars/S1"], "mNumbers": [1, 2, 3],
      "mShake": "Anim:shake"}}
  ],
  "children": [
    {"name": "Top", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                             "pos": [0, -10], "size": [0, 120]},
     "children": [
       {"name": "TimeText", "rect": {"size": [300, 60]},
        "components": [{"type": "Text", "text": "00 : 00", "font": "bold", "fontSize": 48,
                        "alignment": "MiddleCenter", "color": "#FFFFFF"}]},
       {"name": "Pause", "rect": {"pos": [300, 0], "size": [100, 100], "scale": 0.9},
        "components": [{"type": "Image", "sprite": "UI/Common:panel", "imageType": "Sliced"},
                       {"type": "Button"}]}
     ]},
    {"name": "Stars", "active": false, "children": [
       {"name": "S0"}, {"name": "S1", "components": [{"type": "Image"}]}, {"name": "S2"}]},
    {"name": "Anim", "components": [{"type": "AnimationPlayer", "clips": [
       {"name": "shake", "tracks": [{"property": "offsetX", "keys": [[0, 0], [0.1, -8], [0.2, 0]]}]}
    ]}]}
  ]
})";

// Children appear after the components that name them in the JSON, so binding must wait until the
// whole tree exists, and Awake must wait for the binding.
TEST_F(PrefabTest, BindsEveryKindOfFieldBeforeAwake) {
    Write("Prefabs/UIProbeView.json", kScreen);
    uitest::LogCapture log;
    // The typed form returns the component on the root of the new tree, not the object, and gives
    // null when the root has none.
    auto* probe = Prefab::Instantiate<UIProbe>("Prefabs/UIProbeView", canvas);
    ASSERT_NE(probe, nullptr);
    GameObject* root = probe->gameObject();
    EXPECT_EQ(root->parent(), canvas);
    EXPECT_TRUE(probe->boundBeforeAwake);
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->mTimeText, root->FindChild("Top/TimeText")->GetComponent<Text>());
    EXPECT_EQ(probe->mPauseBtn.Get(), root->FindChild("Top/Pause")->GetComponent<Button>());
    EXPECT_EQ(probe->mTop, root->FindChild("Top"));
    EXPECT_EQ(probe->mCount, 3);
    EXPECT_TRUE(probe->mFlag);
    EXPECT_EQ(probe->mLabel, "Stage 1");
    EXPECT_EQ(probe->mColor, Color::FromHex(0x38FF7BFF, true));
    EXPECT_EQ(probe->mVec, (Vec2{40, -57}));
    ASSERT_TRUE(probe->mSprite);
    // "#1" counts from 0: frame 0 is "panel" and frame 1 is "star".
    EXPECT_EQ(probe->mSprite->name, "star");
    ASSERT_EQ(probe->mStars.size(), 3u);
    // Stars is inactive in the JSON, yet paths through it still resolve. Binding must not skip
    // inactive objects.
    EXPECT_EQ(probe->mStars[2], root->FindChild("Stars/S2"));
    ASSERT_EQ(probe->mImages.size(), 2u);
    EXPECT_EQ(probe->mImages[1], root->FindChild("Stars/S1")->GetComponent<Image>());
    EXPECT_EQ(probe->mNumbers, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(probe->mShake);
    // The clip gives no length of its own. Its keys lie at 0, 0.1 and 0.2, and the last of them
    // sets the length.
    EXPECT_FLOAT_EQ(probe->mShake->Length(), 0.2f);
    // Widgets and rectangles as the JSON says.
    GameObject* top = root->FindChild("Top");
    EXPECT_EQ(top->rect().anchorMin, (Vec2{0, 1}));
    EXPECT_EQ(top->rect().anchoredPosition, (Vec2{0, -10}));
    // Across, the anchors run from 0 to 1, so the width is that of the stretched root, 720, plus
    // the 0 in "size". Upwards, both anchors are 1, so the anchors add nothing and the height is
    // the 120 given.
    EXPECT_EQ(top->Size(), (Vec2{720, 120}));
    auto* text = probe->mTimeText;
    EXPECT_EQ(text->text, "00 : 00");
    EXPECT_EQ(text->fontKey, "bold");
    EXPECT_EQ(text->fontSize, 48);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    auto* pause = root->FindChild("Top/Pause");
    // The JSON gives one number, 0.9, which goes to both axes.
    EXPECT_EQ(pause->rect().localScale, (Vec2{0.9f, 0.9f}));
    EXPECT_EQ(pause->GetComponent<Image>()->type, ImageType::Sliced);
    EXPECT_EQ(pause->GetComponent<Image>()->sprite->border[0], 10);
    EXPECT_FALSE(root->FindChild("Stars")->activeSelf());
    // A correct prefab must load in silence, so a stray warning about a key or a path fails the
    // test too.
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

// Building and binding happen at once even for an inactive root, while Awake is put off until the
// first activation. The bound fields must still be in place by then.
TEST_F(PrefabTest, AnInactiveRootWaitsForActivation) {
    Write("Prefabs/Quiet.json", R"({"name": "Quiet", "active": false,
        "components": [{"type": "UIProbe", "fields": {"mLayerOffset": 6.5, "mTimeText": "T"}}],
        "children": [{"name": "T", "components": [{"type": "Text"}]}]})");
    auto* probe = Prefab::Instantiate<UIProbe>("Prefabs/Quiet", canvas);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->awakes, 0);
    probe->gameObject()->SetActive(true);
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_TRUE(probe->boundBeforeAwake);
}

// A path in a nested prefab starts at that prefab's own root, while a path in the outer one may
// reach down into the nested tree.
TEST_F(PrefabTest, NestedPrefabsBindFromTheirOwnRoot) {
    Write("Prefabs/Star.json", R"({"name": "Star",
        "components": [{"type": "UIProbe", "fields": {"mTop": "Glow"}}],
        "children": [{"name": "Glow", "components": [{"type": "Image", "sprite": "UI/Common:star"}]}]})");
    // The keys beside "prefab" are laid over the nested tree: "name" replaces "Star", "rect" and
    // "active" change its root, and "children" are added to its own children. The outer paths use
    // the new names, hence "First/Glow".
    Write("Prefabs/Row.json", R"({"name": "Row",
        "components": [{"type": "UIProbe", "fields": {"mStars": ["First/Glow", "Second"]}}],
        "children": [
          {"prefab": "Prefabs/Star", "name": "First", "rect": {"pos": [-50, 0]}},
          {"prefab": "Prefabs/Star", "name": "Second", "active": false,
           "children": [{"name": "Extra"}]}]})");
    uitest::LogCapture log;
    auto* row = Prefab::Instantiate<UIProbe>("Prefabs/Row", canvas);
    ASSERT_NE(row, nullptr);
    GameObject* first = row->gameObject()->FindChild("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect().anchoredPosition, (Vec2{-50, 0}));
    // Row has no direct child called Glow, so "Glow" can be found here just by starting at First.
    EXPECT_EQ(first->GetComponent<UIProbe>()->mTop, first->FindChild("Glow"));
    ASSERT_EQ(row->mStars.size(), 2u);
    EXPECT_EQ(row->mStars[0], first->FindChild("Glow"));
    GameObject* second = row->gameObject()->FindChild("Second");
    EXPECT_FALSE(second->activeSelf());
    // Extra and the Glow checked next both hang under Second, which shows that added children do
    // not replace those of the nested prefab.
    EXPECT_NE(second->FindChild("Extra"), nullptr);
    EXPECT_EQ(second->FindChild("Glow")->GetComponent<Image>()->sprite->name, "star");
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

TEST_F(PrefabTest, PathsFallBackToTheComponentsOwnObject) {
    // Two objects are called On, one under Music and one beside it. From the root, Switch, there
    // is no "On", so the lookup tries again from Music, where the Toggle sits, and must take
    // Music's child and not the one under Panel. The path "./" names the component's own object.
    Write("Prefabs/Switch.json", R"({"name": "Switch", "children": [{"name": "Panel", "children": [
        {"name": "Music", "components": [{"type": "Image"},
           {"type": "Toggle", "graphic": "On", "targetGraphic": "./"}],
         "children": [{"name": "On"}]},
        {"name": "On"}]}]})");
    uitest::LogCapture log;
    GameObject* go = Prefab::Instantiate("Prefabs/Switch", canvas);
    ASSERT_NE(go, nullptr);
    GameObject* music = go->FindChild("Panel/Music");
    auto* toggle = music->GetComponent<Toggle>();
    EXPECT_EQ(toggle->graphic.Get(), music->FindChild("On"));
    EXPECT_EQ(toggle->targetGraphic.Get(), music->GetComponent<Image>());
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

struct BadCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits, as
    // gtest demands.
    const char* name;
    const char* json;
    // A piece of the expected line is enough, and several cases leave out the "Prefabs/Bad: " in
    // front.
    const char* logLine;
    bool builds;  // the rest of the tree still comes up
};

// Joins the prefab fixture to the table of cases, so each case runs with a fresh folder and
// canvas.
class MalformedPrefabTest : public PrefabTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MalformedPrefabTest, LogsTheFileAndThePlaceAndGoesOn) {
    // Needed by the SelfNesting case. The repeat is found while reading Loop's own text, so the
    // line it expects names Prefabs/Loop and not Prefabs/Bad.
    Write("Prefabs/Loop.json", R"({"children": [{"prefab": "Prefabs/Loop"}]})");
    uitest::LogCapture log;
    // The second argument stands in for a file name and comes first in the log lines.
    GameObject* go = Prefab::InstantiateFromText(GetParam().json, "Prefabs/Bad", canvas);
    EXPECT_TRUE(log.Has(GetParam().logLine)) << "wanted: " << GetParam().logLine << "\ngot:\n"
                                             << log.All();
    EXPECT_EQ(go != nullptr, GetParam().builds);
}

// A place is written as keys and indexes from 0: in UnknownType two empty children and one Image
// come first, giving /children/2/components/1/type. The tree is refused when the text does not
// parse or its root is not an object; other faults cost just the part they sit in. That is why
// 1e30, a valid number too big for an int, still builds, while -1e999, too big for a double, fails
// in the parser itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedPrefabTest,
    ::testing::Values(
        BadCase{"NotJson", "{ \"name\": ", "Prefabs/Bad: malformed JSON", false},
        BadCase{"RootList", "[]", "Prefabs/Bad: /: expected an object, found a list", false},
        BadCase{"ChildrenNotList", R"({"children": {}})",
                "Prefabs/Bad: /children: expected a list, found an object", true},
        BadCase{"UnknownType",
                R"({"children": [{}, {}, {"components": [{"type": "Image"}, {"type": "Nope"}]}]})",
                "Prefabs/Bad: /children/2/components/1/type: unknown component type \"Nope\"",
                true},
        BadCase{"NoType", R"({"components": [{"color": "#FFFFFF"}]})",
                "Prefabs/Bad: /components/0/type: missing component type", true},
        BadCase{"UnresolvedPath",
                R"({"components": [{"type": "UIProbe", "fields": {"mTimeText": "Top/Missing"}}]})",
                "Prefabs/Bad: /components/0/fields/mTimeText: no object at \"Top/Missing\"", true},
        BadCase{"WrongComponent",
                R"({"components": [{"type": "UIProbe", "fields": {"mTimeText": "T"}}],
                    "children": [{"name": "T"}]})",
                "/components/0/fields/mTimeText: object \"T\" has no component", true},
        BadCase{"WrongValueType",
                R"({"components": [{"type": "UIProbe", "fields": {"mCount": "three"}}]})",
                "Prefabs/Bad: /components/0/fields/mCount: expected a whole number, found a string",
                true},
        BadCase{"HugeNumber",
                R"({"components": [{"type": "UIProbe", "fields": {"mCount": 1e30}}]})",
                "/components/0/fields/mCount: expected a whole number, found a number", true},
        BadCase{
            "HugeSpriteIndex",
            R"({"components": [{"type": "Image", "sprite": "UI/Common#99999999999999999999999"}]})",
            "no sprite \"UI/Common#99999999999999999999999\"", true},
        BadCase{"BadListItem",
                R"({"components": [{"type": "UIProbe", "fields": {"mNumbers": [1, "x"]}}]})",
                "/components/0/fields/mNumbers/1: expected a whole number", true},
        BadCase{"UnknownField", R"({"components": [{"type": "Image", "colour": "#FFFFFF"}]})",
                "Prefabs/Bad: /components/0/colour: Image has no field \"colour\"", true},
        BadCase{"BadEnum", R"({"components": [{"type": "Image", "imageType": "Tiled"}]})",
                "Prefabs/Bad: /components/0/imageType: unknown value \"Tiled\"", true},
        BadCase{"BadColour", R"({"components": [{"type": "Image", "color": "red"}]})",
                "/components/0/color: expected a colour", true},
        BadCase{"BadSprite", R"({"components": [{"type": "Image", "sprite": "UI/Common:nope"}]})",
                "/components/0/sprite: no sprite \"UI/Common:nope\"", true},
        BadCase{"BadRect", R"({"rect": {"pos": [1]}})",
                "Prefabs/Bad: /rect/pos: expected [x, y], found a list", true},
        BadCase{"UnknownKey", R"({"childs": []})", "Prefabs/Bad: /childs: unknown key", true},
        BadCase{"MissingNested", R"({"children": [{"prefab": "Prefabs/Nowhere"}]})",
                "Prefabs/Bad: /children/0/prefab: could not load \"Prefabs/Nowhere\"", true},
        BadCase{"SelfNesting", R"({"children": [{"prefab": "Prefabs/Loop"}]})",
                "Prefabs/Loop: /children/0/prefab: \"Prefabs/Loop\" contains itself", true},
        BadCase{"NumberOutOfRange", R"({"rect": {"pos": [-1e999, 0]}})",
                "Prefabs/Bad: malformed JSON: [json.exception.out_of_range.406]", false},
        BadCase{"BadClip",
                R"({"components": [{"type": "AnimationPlayer", "clips": [{"tracks": [
                    {"property": "wobble", "keys": []}]}]}]})",
                "/components/0/clips/0/tracks/0/property: expected one of", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Tens of thousands of nested children: refused with one line, never a stack overflow, from text
// and from a file alike; the same tree at a sane depth builds.
TEST_F(PrefabTest, DeeplyNestedChildrenAreRefusedNotOverflowed) {
    // Each level opens an object and a list, so the JSON is twice as deep as the tree, plus one
    // for the innermost {}. With 40 levels that makes 81, under the limit of 128; with 50000 it
    // makes 100001.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
        text += "{}";
        for (int i = 0; i < levels; ++i) text += "]}";
        return text;
    };
    uitest::LogCapture log;
    EXPECT_EQ(Prefab::InstantiateFromText(nested(50000), "Prefabs/Deep", canvas), nullptr);
    EXPECT_TRUE(log.Has("Prefabs/Deep: malformed JSON: the JSON is nested deeper than 128 levels"))
        << log.All();
    // Loading from a file is a second way in, so the limit is checked there as well.
    Write("Prefabs/DeepFile.json", nested(50000));
    EXPECT_EQ(Prefab::Instantiate("Prefabs/DeepFile", canvas), nullptr);
    EXPECT_TRUE(log.Has("Prefabs/DeepFile: malformed JSON: the JSON is nested deeper"))
        << log.All();
    EXPECT_NE(Prefab::InstantiateFromText(nested(40), "Prefabs/Sane", canvas), nullptr);
}

// A damaged cell prefab that a list asks for again and again (every frame) logs its problem
// once, whether it does not parse or parses into the wrong shape.
TEST_F(PrefabTest, ADamagedPrefabBuiltAgainAndAgainLogsItsProblemOnce) {
    Write("Prefabs/Garbage.json", "\x7f\x01garbage{{");
    // Parses, but holds two separate problems: an unknown key and an unknown component type. Both
    // are skipped, so an object is still built.
    Write("Prefabs/Shapeless.json", R"({"childs": [], "components": [{"type": "Nope"}]})");
    uitest::LogCapture log;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(Prefab::Instantiate("Prefabs/Garbage", canvas), nullptr);
        GameObject* go = Prefab::Instantiate("Prefabs/Shapeless", canvas);
        // An ASSERT, so that a null stops the test here and does not reach Destroy on each turn.
        ASSERT_NE(go, nullptr);
        GameObject::Destroy(go);
    }
    // The unknown component was skipped, so the root has no UIProbe and the typed form gives null.
    // This is a new problem for the log, though the file is the same.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(Prefab::Instantiate<UIProbe>("Prefabs/Shapeless", canvas), nullptr);
    // One line for Garbage, two for the faults inside Shapeless and one for its missing UIProbe,
    // out of 3000 calls.
    EXPECT_EQ(log.lines.size(), 4u) << log.All();
    EXPECT_TRUE(log.Has("Prefabs/Shapeless: the prefab has no component of the requested type"));
    EXPECT_TRUE(log.Has("Prefabs/Garbage: malformed JSON"));
    EXPECT_TRUE(log.Has("Prefabs/Shapeless: /childs: unknown key, ignored"));
    EXPECT_TRUE(log.Has("unknown component type \"Nope\""));
}

TEST_F(PrefabTest, MissingPrefabsAndComponentsGiveNull) {
    uitest::LogCapture log;
    EXPECT_EQ(Prefab::Instantiate("Prefabs/None", canvas), nullptr);
    EXPECT_TRUE(log.Has("Prefabs/None: no such prefab"));
    Write("Prefabs/Plain.json", R"({"name": "Plain"})");
    // The file is good and the tree can be built, but the caller gets null for want of a UIProbe.
    EXPECT_EQ(Prefab::Instantiate<UIProbe>("Prefabs/Plain", canvas), nullptr);
    EXPECT_TRUE(log.Has("Prefabs/Plain: the prefab has no component of the requested type"));
    // Destruction takes effect at the end of a frame, so one frame passes before checking that the
    // refused tree left nothing on the canvas.
    host.Step();
    EXPECT_EQ(canvas->FindChild("Plain"), nullptr);
    // A file fixed on disk is read again once the cache is cleared.
    Write("Prefabs/Plain.json", R"({"name": "Plain", "components": [{"type": "UIProbe"}]})");
    EXPECT_NE(Prefab::Instantiate<UIProbe>("Prefabs/Plain", canvas), nullptr);
}

// Checks that tween types can be named in a prefab and that their values, including the ease and
// style names, reach the component.
TEST_F(PrefabTest, TweenComponentsComeFromTheRegistry) {
    Write("Prefabs/Fade.json", R"({"name": "Fade", "components": [
        {"type": "CanvasGroup"},
        {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.5, "ease": "OutSine"},
        {"type": "TweenPosition", "from": [0, -100], "to": [0, 0], "duration": 0.25,
         "delay": 0.1, "ease": "InCirc", "style": "PingPong"}]})");
    GameObject* go = Prefab::Instantiate("Prefabs/Fade", canvas);
    ASSERT_NE(go, nullptr);
    auto* move = go->GetComponent<TweenPosition>();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->to, (Vec2{0, 0}));
    EXPECT_EQ(move->from, (Vec2{0, -100}));
    // 0.1 has no exact binary form, so the delay is compared with a tolerance.
    EXPECT_FLOAT_EQ(move->delay, 0.1f);
    EXPECT_EQ(move->ease, Ease::InCirc);
    EXPECT_EQ(move->style, TweenComponent::Style::PingPong);
    // "TweenAlpha" is looked up as a TweenValue here, unlike TweenPosition, which is found under
    // its own name.
    auto* fade = go->GetComponent<TweenValue>();
    ASSERT_NE(fade, nullptr);
    // Sampled by hand, without running frames. The ends are used because OutSine maps 0 to 0 and 1
    // to 1, so the alpha must be exactly "to" and then "from".
    fade->Sample(1);
    EXPECT_FLOAT_EQ(go->GetComponent<CanvasGroup>()->alpha, 1);
    fade->Sample(0);
    EXPECT_FLOAT_EQ(go->GetComponent<CanvasGroup>()->alpha, 0);
}

TEST_F(PrefabTest, CopiesOfPrefabObjectsPointAtTheirOwnChildren) {
    // The inner probe's path is "Page0/Title", from the prefab root. A copy of Page0 alone has no
    // Page0 below it, so the copy's field cannot be filled by simply following that path from its
    // own root.
    Write("Prefabs/Pages.json", R"({"name": "Pages",
        "components": [{"type": "UIProbe", "fields": {"mTop": "Page0"}}],
        "children": [{"name": "Page0", "rect": {"size": [600, 800]},
           "components": [{"type": "UIProbe", "fields": {"mTop": "Page0/Title", "mCount": 7}}],
           "children": [{"name": "Title", "components": [{"type": "Text", "text": "January"}]}]}]})");
    auto* pages = Prefab::Instantiate<UIProbe>("Prefabs/Pages", canvas);
    ASSERT_NE(pages, nullptr);
    GameObject* sample = pages->mTop;
    // Moved after loading. The JSON gives Page0 no position, so the copy can get 600 just from the
    // live object.
    sample->rect().anchoredPosition = {600, 0};
    GameObject* copy = Prefab::Clone(sample, pages->gameObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), pages->gameObject());
    EXPECT_EQ(copy->rect().anchoredPosition, (Vec2{600, 0}));
    auto* probe = copy->GetComponent<UIProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->mCount, 7);
    EXPECT_EQ(probe->mTop, copy->FindChild("Title"));  // the copy's own title, not the sample's
    EXPECT_EQ(copy->FindChild("Title")->GetComponent<Text>()->text, "January");
    // The sample has had its own Awake, so a copied counter would read 2. The copy starts at 0 and
    // wakes once.
    EXPECT_EQ(probe->awakes, 1);
}

// These objects have no prefab behind them, so the copy must be made from the live components.
TEST_F(PrefabTest, CopiesOfObjectsMadeInCodeCarryTheirWidgets) {
    auto* marker = uitest::MakeImage("Marker", canvas, {10, 20}, {30, 30});
    marker->color = {1, 0, 0, 1};
    auto* mark = uitest::MakeImage("Current", marker->gameObject(), {0, 0}, {10, 10});
    mark->gameObject()->SetActive(false);
    auto* button = marker->gameObject()->AddComponent<Button>();
    // The target lies inside the copied tree, so the copy's button must point at the copied
    // Current and not at this one.
    button->targetGraphic = mark;
    // In the test before, a probe that came from a prefab was copied. This one was added in code,
    // and the outcome differs.
    marker->gameObject()->AddComponent<UIProbe>();
    uitest::LogCapture log;
    GameObject* copy = Prefab::Clone(marker->gameObject(), canvas);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Marker");
    EXPECT_EQ(copy->rect().anchoredPosition, (Vec2{10, 20}));
    EXPECT_EQ(copy->GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
    GameObject* copiedMark = copy->FindChild("Current");
    ASSERT_NE(copiedMark, nullptr);
    EXPECT_FALSE(copiedMark->activeSelf());
    EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic.Get(), copiedMark->GetComponent<Image>());
    // A behaviour the engine does not know how to copy is left out, and said so.
    EXPECT_EQ(copy->GetComponent<UIProbe>(), nullptr);
    // The line gives the object's path from the canvas, so the lost behaviour can be found in a
    // large scene.
    EXPECT_TRUE(log.Has("Prefab::Clone: Canvas/Marker: a component \"UIProbe\""));
}

}  // namespace
