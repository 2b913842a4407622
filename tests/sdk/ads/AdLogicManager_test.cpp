// The upgrade prompt the policy asks for: forced (one button) or offered (two), none otherwise;
// its percent-encoded address is decoded and opened only when it is a web or store link.
#include "sdk/ads/AdLogicManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/TestHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "sdk/core/Singleton.h"
#include "sdk/views/LumoCommonMsgDialog.h"
#include "sdk/views/LumoView.h"
#include "sdk/views/ViewComponents.h"

namespace {

using Lumo::AdLogicManager;

// Drives AdLogicManager::ShowUpgrade through its real dialog and records which addresses reach the
// platform's URL opener. SetUp installs an opener that only stores the address and a log sink that
// stores the lines, then builds a canvas with one shown LumoView. The cases go through
// ShowAndConfirm, which shows the prompt, checks its number of buttons and taps the last one; they
// then compare opened_ and logs_. Both hooks capture this, so TearDown must take them out before
// the fixture is destroyed.
class UpgradePromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        Lumo::RegisterViewComponents();
        engine::SetLogToStderr(false);
        sink_ = engine::AddLogSink(
            [this](engine::LogLevel, const std::string& line) { logs_.push_back(line); });
        engine::Platform::SetUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        canvas_ = engine::GameObject::Create("Canvas");
        canvas_->StretchToParent();
        engine::GameObject::Create("Screen", canvas_)->AddComponent<Lumo::LumoView>()->Show(true);
    }
    void TearDown() override {
        engine::Platform::SetUrlOpener(nullptr);
        engine::RemoveLogSink(sink_);
        engine::SetLogToStderr(true);
    }
    // Shows the prompt and taps its last button (the confirming one).
    void ShowAndConfirm(int forceRedirect, const std::string& url, size_t buttons) {
        Lumo::LumoCommonMsgDialog* dialog =
            AdLogicManager::ShowUpgrade(forceRedirect, url, canvas_);
        // A failed ASSERT leaves only this helper; the calling case goes on and its own checks
        // then see that nothing was opened.
        ASSERT_NE(dialog, nullptr);
        host_.StepSeconds(0.5);
        ASSERT_EQ(dialog->buttons.size(), buttons);
        ASSERT_TRUE(engine::ui::TapObject(dialog->buttons.back()->gameObject()));
        host_.StepSeconds(0.5);
    }
    bool Logged(const std::string& part) const {
        for (const auto& line : logs_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    engine::TestHost host_;
    engine::GameObject* canvas_ = nullptr;
    std::vector<std::string> opened_;
    std::vector<std::string> logs_;
    int sink_ = 0;
};

TEST_F(UpgradePromptTest, ForcedHasOneButtonOfferedTwoOtherwiseNone) {
    ShowAndConfirm(3, "https%3A%2F%2Fstore.example%2Fapp%3Fv%3D2", 1);
    ShowAndConfirm(2, "market://details?id=a.b", 2);
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://store.example/app?v=2",
                                                 "market://details?id=a.b"}));
    for (int mode : {0, 1, 4})
        EXPECT_EQ(AdLogicManager::ShowUpgrade(mode, "https://a.b/", canvas_), nullptr) << mode;
    // Mode 3 would show the forced prompt, so the null result here comes from the missing canvas
    // alone.
    EXPECT_EQ(AdLogicManager::ShowUpgrade(3, "https://a.b/", nullptr), nullptr);
}

TEST_F(UpgradePromptTest, AnAddressThatIsNotAWebOrStoreLinkIsNotOpened) {
    // The colon is escaped, so the scheme can be recognised only after decoding; the log line
    // below holds the decoded form.
    ShowAndConfirm(3, "javascript%3Aalert(1)", 1);
    ShowAndConfirm(3, "file%3A%2F%2F%2Fetc%2Fpasswd", 1);
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(Logged("Upgrade address refused (not http, https or market): javascript:alert(1)"));
    EXPECT_TRUE(Logged("Upgrade address refused (not http, https or market): file:///etc/passwd"));
    // A broken escape stays as it was written.
    ShowAndConfirm(3, "https://a.b/100%zz", 1);
    // A single entry also shows that the two refused addresses before it left nothing in opened_.
    EXPECT_EQ(opened_, std::vector<std::string>{"https://a.b/100%zz"});
}

}  // namespace
