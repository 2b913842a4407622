// The sight settings: larger text grows every text as far as its place allows (never below its own
// size), and reduced motion cuts moves and scales to a short fade while fades keep their time.
#include <gtest/gtest.h>

#include "engine/Motion.h"
#include "engine/Tween.h"
#include "engine/TweenComponent.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;

namespace {

class SightTest : public uitest::UiFixture {
protected:
    void TearDown() override {
        Text::SetScale(1);
        SetReducedMotion(false);
    }
    Text* Label(const char* text, Vec2 box, float size) {
        auto* t = uitest::MakeRect("Label", canvas, {0, 0}, box)->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        return t;
    }
};

TEST_F(SightTest, LargerTextGrowsAsFarAsItsPlaceAllowsAndNeverShrinks) {
    Text* roomy = Label("Play", {400, 200}, 40);
    const float lineAt40 = GetTextMeasurer().LineHeight("regular", 40);
    const float wordAt40 = GetTextMeasurer().Width("Continue", "regular", 40);
    // A box exactly one line of "Continue" at 40: at 50 it would wrap, so it grows less.
    Text* tight = Label("Continue", {wordAt40 + 1, lineAt40 + 1}, 40);
    // Already wider than its box (a caption set to overflow): it may not overflow further.
    Text* over = Label("Tile Labels", {50, lineAt40 + 1}, 40);
    over->horizontalOverflow = HorizontalWrapMode::Overflow;
    const float overAt40 = over->Layout().size.x;

    EXPECT_EQ(roomy->Layout().fontSize, 40);
    Text::SetScale(1.25f);
    EXPECT_EQ(roomy->Layout().fontSize, 50);
    EXPECT_GE(tight->Layout().fontSize, 40);
    EXPECT_LT(tight->Layout().fontSize, 50);
    EXPECT_EQ(tight->Layout().lineCount, 1) << "the word still fits its one line";
    EXPECT_LE(tight->Layout().size.x, wordAt40 + 1.5f);
    EXPECT_EQ(over->Layout().fontSize, 40) << "no room at all: its own size";
    EXPECT_LE(over->Layout().size.x, overAt40 + 0.5f);
    Text::SetScale(1);
    EXPECT_EQ(roomy->Layout().fontSize, 40);
}

// "Reduced motion" on one line in a box with room for a second line broke in two with larger
// text; a label on one line keeps to one line, while a text that wraps at its own size may still
// grow into its box.
TEST_F(SightTest, LargerTextKeepsAOneLineLabelOnOneLine) {
    const float lineAt40 = GetTextMeasurer().LineHeight("regular", 40);
    const float labelAt40 = GetTextMeasurer().Width("Reduced motion", "regular", 40);
    Text* label = Label("Reduced motion", {labelAt40 + 4, 3 * lineAt40}, 40);
    const float wordsAt40 = GetTextMeasurer().Width("one two three", "regular", 40);
    Text* paragraph = Label("one two three one two three", {wordsAt40 + 4, 5 * lineAt40}, 40);
    ASSERT_EQ(label->Layout().lineCount, 1);
    ASSERT_EQ(paragraph->Layout().lineCount, 2);
    Text::SetScale(1.25f);
    EXPECT_EQ(label->Layout().lineCount, 1);
    EXPECT_GE(label->Layout().fontSize, 40);
    EXPECT_LT(label->Layout().fontSize, 50);
    EXPECT_GT(paragraph->Layout().fontSize, 40) << "a wrapped text may still grow";
}

// "New Game" grew to its button's edges with larger text: grown, a text leaves 8% of its box's
// width clear; one that reached further at its own size keeps its own size.
TEST_F(SightTest, LargerTextKeepsAMarginInItsBox) {
    const float wordAt40 = GetTextMeasurer().Width("New Game", "regular", 40);
    Text* label = Label("New Game", {wordAt40 * 1.2f, 100}, 40);
    Text* full = Label("New Game", {wordAt40 * 1.02f, 100}, 40);
    Text::SetScale(1.25f);
    EXPECT_GT(label->Layout().fontSize, 40);
    EXPECT_LE(label->Layout().size.x, wordAt40 * 1.2f * 0.92f + 0.5f);
    EXPECT_EQ(full->Layout().fontSize, 40);
    EXPECT_EQ(full->Layout().lineCount, 1);
}

TEST_F(SightTest, ReducedMotionCutsMovesAndScalesToAShortFadeAndKeepsFades) {
    SetReducedMotion(true);
    GameObject* moving = GameObject::Create("Moving");
    bool moved = false;
    Tween::MoveLocal(moving, {300, 0}, 1.0f).OnComplete([&] { moved = true; });
    float faded = 0;
    GameObject* fading = GameObject::Create("Fading");
    Tween::Value(fading, 0, 1, 1.0f, Ease::Linear, [&](float v) { faded = v; });
    host.StepSeconds(kReducedMotionSeconds + 0.05);
    EXPECT_TRUE(moved);
    EXPECT_EQ(moving->rect().anchoredPosition.x, 300);
    EXPECT_LT(faded, 0.5f) << "a fade keeps its second";
    host.StepSeconds(1);
    EXPECT_NEAR(faded, 1, 1e-5f);

    // A tween component that scales once is as short; one that pulses for ever stands still.
    GameObject* once = GameObject::Create("Once");
    auto* grow = once->AddComponent<TweenScale>();
    grow->from = {0, 0};
    grow->to = {1, 1};
    grow->duration = 0.6f;
    GameObject* pulse = GameObject::Create("Pulse");
    auto* beat = pulse->AddComponent<TweenScale>();
    beat->from = {1, 1};
    beat->to = {1.2f, 1.2f};
    beat->duration = 0.5f;
    beat->style = TweenComponent::Style::PingPong;
    host.Step();
    grow->PlayForward();
    beat->PlayForward();
    host.StepSeconds(kReducedMotionSeconds + 0.05);
    EXPECT_EQ(once->rect().localScale.x, 1);
    EXPECT_FALSE(grow->playing());
    EXPECT_EQ(pulse->rect().localScale.x, 1);
    SetReducedMotion(false);
    host.StepSeconds(0.25);
    EXPECT_GT(pulse->rect().localScale.x, 1) << "off again, the pulse plays";
}

}  // namespace
