// The age gate from the keyboard: its slider takes the focus, Left and Right move the age by one
// year, and the confirm button is reached and pressed with Tab and Enter.
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "engine/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Focus.h"
#include "sdk/ads/ConsentViews.h"
#include "sdk/ads/DataGDPRConfirm.h"
#include "sdk/core/Singleton.h"
#include "sdk/views/ViewComponents.h"

namespace {

TEST(AgeGateKeys, TheSliderMovesAYearAKeyAndEnterConfirms) {
    engine::PlayerPrefs::OpenInMemory();
    Lumo::ResetSingletonsForTest();
    Lumo::RegisterViewComponents();
    Lumo::RegisterConsentViews();
    engine::TestHost host;
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    Lumo::AgeGateController::Instance()->SetUserAge(0);
    bool confirmed = false;
    Lumo::LumoAgeGate* gate = Lumo::LumoAgeGate::ShowAgeGate(canvas, "", [&] { confirmed = true; });
    ASSERT_NE(gate, nullptr);
    host.StepSeconds(1);
    auto* nav = engine::ui::FocusNavigator::Get(host.scene());
    auto press = [&](engine::Key key, bool shift = false) {
        host.scene().PressKey(key, shift);
        host.Step();
    };
    // Tab until the slider has the focus (the ring shows at the first key).
    for (int i = 0; i < 8 && nav->Focused() != gate->uiSlider->gameObject(); ++i)
        press(engine::Key::Tab);
    ASSERT_EQ(nav->Focused(), gate->uiSlider->gameObject());
    for (int i = 0; i < 30; ++i) press(engine::Key::Right);
    EXPECT_EQ(gate->age, 30);
    for (int i = 0; i < 5; ++i) press(engine::Key::Left);
    EXPECT_EQ(gate->age, 25);
    EXPECT_EQ(nav->Focused(), gate->uiSlider->gameObject()) << "the arrows moved the slider";
    for (int i = 0; i < 8 && nav->Focused() != gate->uiConfirmBtn->gameObject(); ++i)
        press(engine::Key::Tab);
    ASSERT_EQ(nav->Focused(), gate->uiConfirmBtn->gameObject());
    press(engine::Key::Enter);
    host.StepSeconds(1);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(Lumo::AgeGateController::Instance()->GetUserAge(), 25);
    host.scene().Clear();
    Lumo::ResetSingletonsForTest();
}

}  // namespace
