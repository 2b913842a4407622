// On the desktop the quit dialog's exit ends the run (as closing the window does), with the
// preference store flushed; the home screen's back key leads there like a player's.
#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Startup.h"
#include "engine/Platform.h"
#include "engine/ui/EventSystem.h"
#include "game/NormalModeFixture.h"
#include "game/controller/UIControl.h"

namespace {

using e2e::NormalModeE2E;

TEST_F(NormalModeE2E, TheQuitWindowsExitEndsTheProgramOnTheDesktop) {
    Lumo::ResetSingletonsForTest();
    ASSERT_TRUE(engine::PlayerPrefs::OpenDefault());
    host_ = std::make_unique<engine::TestHost>();
    engine::ui::InstallTestDriver(*host_);
    int quitCode = -1;
    app::Options options;
    app::StartContext context{options, [&](int code) { quitCode = code; }};
    app::BuildScene(host_->scene(), context);
    control_ = UIControl::gUIControl;
    ASSERT_NE(control_, nullptr);
    ASSERT_TRUE(host_->StepUntil([&] { return HomeShown(); }, 10));
    host_->StepSeconds(4);  // the daily reward and any first dialog
    for (int i = 0; i < 5 && !Open("CanvasAd/LumoQuitWindow") && !Open("CanvasAd/LumoAdQuit");
         ++i) {
        host_->PressBack();
        host_->StepSeconds(1);
    }
    const bool plain = Open("CanvasAd/LumoQuitWindow");
    ASSERT_TRUE(plain || Open("CanvasAd/LumoAdQuit"));
    EXPECT_EQ(quitCode, -1);
    ASSERT_TRUE(host_->Tap(plain ? "CanvasAd/LumoQuitWindow/Panel/Buttons/Exit"
                                 : "CanvasAd/LumoAdQuit/Box/Panel/Buttons/Exit"));
    host_->Step(2);
    EXPECT_EQ(quitCode, 0);
    engine::Platform::SetQuitHook({});
}

// Ctrl+Q asks through the same quit dialog, from the board too; F1 opens the help; neither acts
// while a dialog is open.
TEST_F(NormalModeE2E, CtrlQAsksToQuitAndF1OpensTheHelpOverAScreenNotOverADialog) {
    Lumo::ResetSingletonsForTest();
    ASSERT_TRUE(engine::PlayerPrefs::OpenDefault());
    host_ = std::make_unique<engine::TestHost>();
    engine::ui::InstallTestDriver(*host_);
    int quitCode = -1;
    app::Options options;
    app::StartContext context{options, [&](int code) { quitCode = code; }};
    app::BuildScene(host_->scene(), context);
    control_ = UIControl::gUIControl;
    ASSERT_TRUE(host_->StepUntil([&] { return HomeShown(); }, 10));
    CollectDailyReward();
    host_->StepSeconds(1);
    auto quitOpen = [&] { return Open("CanvasAd/LumoQuitWindow") || Open("CanvasAd/LumoAdQuit"); };
    host_->PressShortcut('?');
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UIDailyChallengeHelp"); }, 2));
    host_->StepSeconds(1);
    host_->PressShortcut('q');
    host_->StepSeconds(1);
    EXPECT_FALSE(quitOpen()) << "not over the open help";
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return !Open("Canvas/UIDailyChallengeHelp"); }, 2));
    host_->StepSeconds(0.5);
    host_->PressShortcut('q');
    ASSERT_TRUE(host_->StepUntil(quitOpen, 2));
    EXPECT_EQ(quitCode, -1) << "asked, not quit";
    engine::Platform::SetQuitHook({});
}

}  // namespace
