// The age gate from its prefab: asked only while no age is stored, no confirmation before an age
// is chosen, taps along the slider choose the age, the back key does not get past it, and the
// confirmed age is stored.
#include "sdk/ads/ConsentViews.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/TestHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Frame.h"
#include "engine/ui/Text.h"
#include "sdk/ads/DataGDPRConfirm.h"
#include "sdk/core/LumoPrefs.h"
#include "sdk/core/Singleton.h"
#include "sdk/views/ViewComponents.h"

namespace {

using Lumo::AgeGateController;
using Lumo::LumoAgeGate;

class AgeGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        Lumo::RegisterViewComponents();
        engine::PlayerPrefs::OpenInMemory();
        engine::SetLogToStderr(false);
        engine::ui::InstallTestDriver(host_);
        canvas_ = engine::GameObject::Create("Canvas");
        canvas_->StretchToParent();
    }
    void TearDown() override { engine::SetLogToStderr(true); }

    engine::TestHost host_;
    engine::GameObject* canvas_ = nullptr;
};

TEST_F(AgeGateTest, AskedUntilAnAgeIsChosenAndConfirmedThenStored) {
    int confirmed = 0;
    LumoAgeGate* gate =
        LumoAgeGate::ShowAgeGate(canvas_, "https://privacy.example/", [&] { ++confirmed; });
    ASSERT_NE(gate, nullptr);
    host_.StepSeconds(0.5);
    ASSERT_TRUE(gate->IsShow());
    EXPECT_EQ(gate->uiAgeText->text, "0");
    EXPECT_FALSE(gate->uiConfirmBtn->interactable) << "no age chosen yet";

    // Neither the confirm button nor the back key gets past the gate without an age.
    gate->Confirm();
    host_.PressBack();
    host_.StepSeconds(1);
    EXPECT_TRUE(gate->IsShow());
    EXPECT_EQ(confirmed, 0);

    // The tap area is 500 wide around the centre: a tap at -150 is a fifth of the way (age 20),
    // one past either end takes the end (0 or 100), one at -100 is three tenths (age 30).
    const std::pair<float, const char*> taps[] = {
        {-150, "20"}, {1000, "100"}, {-1000, "0"}, {-100, "30"}};
    for (const auto& [x, text] : taps) {
        gate->TapAt(x);
        EXPECT_EQ(gate->uiAgeText->text, text) << x;
        EXPECT_EQ(gate->uiConfirmBtn->interactable, std::string(text) != "0") << x;
    }
    const engine::Handle<LumoAgeGate> handle(gate);
    ASSERT_TRUE(engine::ui::TapObject(gate->uiConfirmBtn->gameObject()));
    host_.StepSeconds(1);
    EXPECT_TRUE(handle.Get() == nullptr || !handle.Get()->IsShow()) << "the gate has closed";
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(AgeGateController::Instance()->GetUserAge(), 30);
    EXPECT_EQ(Lumo::LumoPrefs::GetInt(AgeGateController::PREFS_KEY, 0), 30);

    // With an age stored the gate is not shown again and the game goes on at once.
    EXPECT_EQ(LumoAgeGate::ShowAgeGate(canvas_, "", [&] { ++confirmed; }), nullptr);
    EXPECT_EQ(confirmed, 2);
}

// The privacy question's first line sat on the top edge of its scrolling box (the scroll view
// pulls its content's top to the box's top, so the text's own offset was lost): the words start
// at least 15 units inside the box, and the last line still shows.
TEST_F(AgeGateTest, PrivacyTextStartsInsideItsBoxNotOnItsEdge) {
    auto* dialog = Lumo::LumoFloatDialog::Create<Lumo::UIGDPRConfirmDialog>(canvas_);
    ASSERT_NE(dialog, nullptr);
    dialog->Show(false);
    host_.StepSeconds(1);
    engine::GameObject* box = dialog->gameObject()->FindChild("Panel/Scroll");
    ASSERT_NE(box, nullptr);
    std::vector<engine::ui::Text*> texts;
    box->GetComponentsInChildren<engine::ui::Text>(texts);
    ASSERT_EQ(texts.size(), 1u);
    const engine::ui::TextLayout& layout = texts[0]->Layout();
    ASSERT_FALSE(layout.runs.empty());
    const engine::ui::Frame boxFrame = engine::ui::FrameOf(*box);
    const engine::ui::Frame textFrame = engine::ui::FrameOf(*texts[0]->gameObject());
    const float boxTop = boxFrame.world.Apply({0, boxFrame.LocalRect().y + boxFrame.size.y}).y;
    const float firstTop = textFrame.world.Apply(layout.runs.front().pos).y;
    EXPECT_GE(boxTop - firstTop, 15.0f);
    EXPECT_EQ(layout.runs.back().text.find("Privacy.") != std::string::npos, true);
}

}  // namespace
