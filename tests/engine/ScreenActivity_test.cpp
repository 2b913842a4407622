// The screen-activity counter: every way a still screen starts to change by itself moves it, so
// the window loop may look at a still screen seldom without missing the start of a change.
#include "engine/ScreenActivity.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/TestHost.h"
#include "engine/Tween.h"
#include "engine/TweenComponent.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Particles.h"

using namespace engine;

namespace {

TEST(ScreenActivityTest, EveryStartOfAChangeMovesTheCounter) {
    TestHost host;
    auto* go = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", go);
    auto* player = child->AddComponent<ui::AnimationPlayer>();
    ui::AnimationClip clip;
    clip.name = "pop";
    clip.tracks.push_back({"", ui::AnimProperty::OffsetX, {{0, 0}, {0.1f, 5}}});
    player->AddClip(clip);
    auto* emitter = child->AddComponent<ui::ParticleEmitter>();
    auto* tween = child->AddComponent<TweenScale>();
    host.Step(1, 1.0 / 60);

    const std::vector<std::pair<std::string, std::function<void()>>> starts = {
        {"hide", [&] { child->SetActive(false); }},
        {"show", [&] { child->SetActive(true); }},
        {"tween", [&] { Tween::MoveLocalX(child, 10, 0.2f, Ease::Linear); }},
        {"tween component", [&] { tween->PlayForward(); }},
        {"clip", [&] { player->Play("pop"); }},
        {"particles", [&] { emitter->Play(); }},
        {"destroy", [&] { GameObject::Destroy(child); }},
    };
    for (const auto& [what, start] : starts) {
        const auto before = ScreenActivity();
        start();
        EXPECT_NE(ScreenActivity(), before) << what;
    }
    // Setting what is already so changes nothing on screen.
    const auto before = ScreenActivity();
    go->SetActive(true);
    EXPECT_EQ(ScreenActivity(), before);
}

}  // namespace
