// The common message dialog from its prefab: buttons, their order, spacing and clicks; the ad
// break overlay; and the HTML colour texts.
#include "sdk/views/LumoCommonMsgDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TestHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "sdk/core/Singleton.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoAdBreak.h"
#include "sdk/views/UIUtils.h"
#include "sdk/views/ViewComponents.h"

namespace {

using Lumo::LumoCommonMsgDialog;
using Lumo::MsgBtnData;

class MsgDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Singletons are reset before anything is created, so no view state kept in them carries
        // over from an earlier test.
        Lumo::ResetSingletonsForTest();
        Lumo::RegisterViewComponents();
        engine::SetLogToStderr(false);
        sink_ = engine::AddLogSink(
            [this](engine::LogLevel, const std::string& line) { logs_.push_back(line); });
        canvas_ = engine::GameObject::Create("Canvas");
        canvas_->StretchToParent();
        screen_ = engine::GameObject::Create("Screen", canvas_)->AddComponent<Lumo::LumoView>();
        // Showing the screen makes it the current top dialog. The tests rely on this: a message
        // dialog shown next takes it as floatParentDialog, and it becomes the top again once that
        // dialog closes.
        screen_->Show(true);
    }
    void TearDown() override {
        // The sink writes to a member of this fixture, so it has to go before the fixture is
        // destroyed.
        engine::RemoveLogSink(sink_);
        engine::SetLogToStderr(true);
    }
    // Searches every line recorded since SetUp for the given part, wherever it stands in the line.
    bool Logged(const std::string& part) const {
        for (const auto& line : logs_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    static engine::ui::Text* Label(engine::ui::Button* b) {
        return b->gameObject()->GetComponentInChildren<engine::ui::Text>(true);
    }

    // Declared first, so the host is constructed before the other members and destroyed after
    // them. The object pointers below are plain and own nothing.
    engine::TestHost host_;
    engine::GameObject* canvas_ = nullptr;
    Lumo::LumoView* screen_ = nullptr;
    std::vector<std::string> logs_;
    int sink_ = 0;
};

// The confirm callback is passed first, yet the cancel button comes first in the list and on
// screen. Ids follow the screen order, so cancel is named 1 and ok is named 2.
TEST_F(MsgDialogTest, ConfirmAndCancelShowCancelLeftOfOkFiftyApart) {
    std::vector<std::string> clicked;
    auto* dialog = LumoCommonMsgDialog::Show(
        "Quit?", "Leave the game?", [&] { clicked.push_back("confirm"); },
        [&] { clicked.push_back("cancel"); }, canvas_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->resourcePath, "Prefabs/LumoCommonMsgDialog");
    EXPECT_EQ(dialog->uiTitle->text, "Quit?");
    EXPECT_EQ(dialog->uiContent->text, "Leave the game?");
    EXPECT_EQ(Lumo::CurrentTopDialog::Get(), dialog);
    EXPECT_EQ(dialog->floatParentDialog, screen_);
    // Runs a frame before the button positions are measured below.
    host_.Step();

    ASSERT_EQ(dialog->buttons.size(), 2u);
    auto* cancel = dialog->buttons[0].Get();
    auto* ok = dialog->buttons[1].Get();
    EXPECT_EQ(cancel->gameObject()->name(), "1");
    EXPECT_EQ(ok->gameObject()->name(), "2");
    EXPECT_EQ(Label(cancel)->text, "Cancel");
    EXPECT_EQ(Label(ok)->text, "Ok");
    EXPECT_EQ(Label(ok)->fontSize, 35);
    EXPECT_EQ(ok->gameObject()->GetComponent<engine::ui::Image>()->color,
              engine::Color::FromRgba8(0x51, 0xC5, 0xC1));
    EXPECT_EQ(cancel->gameObject()->GetComponent<engine::ui::Image>()->color,
              engine::Color::FromRgba8(0xA9, 0xA9, 0xA9));
    EXPECT_EQ(dialog->btnLayoutGroup->spacing, 50);
    EXPECT_TRUE(cancel->gameObject()->activeInHierarchy());
    // The item the buttons are modelled on stays hidden; only the real buttons are active.
    EXPECT_FALSE(dialog->btnItem->activeSelf());
    // Distance between the two x positions less the width of the cancel button. With cancel at 0
    // and 200 wide, for instance, ok has to stand at 250 for a gap of 50.
    const float gap = ok->gameObject()->LocalPosition().x -
                      cancel->gameObject()->LocalPosition().x - cancel->gameObject()->Size().x;
    EXPECT_FLOAT_EQ(gap, 50);

    // A handle compares equal to null once its object is destroyed, whereas the plain dialog
    // pointer would dangle after the next frame. It must be taken while the dialog is still alive.
    engine::Handle<LumoCommonMsgDialog> handle(dialog);
    ok->Press();
    // The click callback has run by the time Press returns, and only the confirm one did. The
    // dialog object itself goes with the next frame.
    EXPECT_EQ(clicked, std::vector<std::string>{"confirm"});
    host_.Step();
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(Lumo::CurrentTopDialog::Get(), screen_);
}

TEST_F(MsgDialogTest, SingleOkButtonAndThreeButtonSpacing) {
    bool confirmed = false;
    auto* single = LumoCommonMsgDialog::Show(
        "T", "C", [&] { confirmed = true; }, canvas_);
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(single->buttons.size(), 1u);
    // Without a cancel button Ok takes id 1, so a button's name tells its position and not its
    // role.
    EXPECT_EQ(single->buttons[0]->gameObject()->name(), "1");
    EXPECT_EQ(Label(single->buttons[0].Get())->text, "Ok");
    // No frame is run after this click. The next dialog opens in the same frame and must still
    // float over the screen, so closing has to take effect at once and not only when the object is
    // destroyed.
    single->buttons[0]->Press();
    EXPECT_TRUE(confirmed);

    std::vector<MsgBtnData> three(3);
    for (int i = 0; i < 3; ++i) {
        // The object name comes from the id, not from the position: the third button gets 10 + 2
        // and is found as "12" below.
        three[i].id = 10 + i;
        three[i].text = "B" + std::to_string(i);
    }
    // Only the third button sets its own size and colour; the first keeps its defaults and is
    // compared against them below.
    three[2].textSize = 20;
    three[2].textColor = engine::Color::FromRgba8(1, 2, 3);
    auto* dialog = LumoCommonMsgDialog::Show("T", "C", three, canvas_);
    ASSERT_NE(dialog, nullptr);
    // Spacing depends on the number of buttons: 10 for three here, against 50 for the pair in the
    // test above.
    EXPECT_EQ(dialog->btnLayoutGroup->spacing, 10);
    ASSERT_EQ(dialog->buttons.size(), 3u);
    EXPECT_EQ(dialog->buttons[2]->gameObject()->name(), "12");
    EXPECT_EQ(Label(dialog->buttons[2].Get())->fontSize, 20);
    EXPECT_EQ(Label(dialog->buttons[2].Get())->color, engine::Color::FromRgba8(1, 2, 3));
    // A default button: white label on black.
    EXPECT_EQ(Label(dialog->buttons[0].Get())->color, engine::Color::White());
    EXPECT_EQ(dialog->buttons[0]->gameObject()->GetComponent<engine::ui::Image>()->color,
              engine::Color::Black());
    EXPECT_EQ(dialog->floatParentDialog, screen_);  // the first one closed on its click

    // A button without a callback still closes the dialog.
    engine::Handle<LumoCommonMsgDialog> handle(dialog);
    dialog->buttons[1]->Press();
    host_.Step();
    EXPECT_EQ(handle, nullptr);
}

TEST_F(MsgDialogTest, SetAgainReplacesTheButtons) {
    auto* dialog = LumoCommonMsgDialog::Show(
        "T", "C", [] {}, [] {}, canvas_);
    ASSERT_NE(dialog, nullptr);
    std::vector<MsgBtnData> one(1);
    one[0].id = 7;
    // Set is called on a dialog that is already showing two buttons. The new list must replace the
    // old one, not add to it, which would leave three.
    dialog->Set("T2", "C2", one);
    host_.Step();
    EXPECT_EQ(dialog->buttons.size(), 1u);
    EXPECT_EQ(dialog->btnDataList.size(), 1u);
    int active = 0;
    // Counts active children only, since the layout group may also hold children that are present
    // but hidden.
    for (const auto& child : dialog->btnLayoutGroup->gameObject()->Children())
        if (child->activeSelf()) ++active;
    EXPECT_EQ(active, 1);
    EXPECT_EQ(dialog->uiTitle->text, "T2");
}

TEST_F(MsgDialogTest, NoButtonsShowsNothing) {
    // Taken before the call to show that a refused dialog leaves no half-built object under the
    // canvas.
    const size_t before = canvas_->ChildCount();
    // The vector type is written out because Show also accepts a callback in this position. An
    // empty list gives a null result, so callers have to check it.
    EXPECT_EQ(LumoCommonMsgDialog::Show("T", "C", std::vector<MsgBtnData>{}, canvas_), nullptr);
    EXPECT_TRUE(Logged("Msg dialog btnDatas is null"));
    EXPECT_EQ(canvas_->ChildCount(), before);
}

TEST_F(MsgDialogTest, BackKeyClosesTheDialogOnly) {
    auto* dialog = LumoCommonMsgDialog::Show(
        "T", "C", [] {}, canvas_);
    ASSERT_NE(dialog, nullptr);
    engine::Handle<LumoCommonMsgDialog> handle(dialog);
    host_.Step();
    // One key press may close one view only. The dialog takes it, and the screen beneath must
    // still be showing after the frame.
    host_.PressBack();
    host_.Step();
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(screen_->IsShow());
}

TEST_F(MsgDialogTest, CreateStretchesOverTheParentAndDoesNotShow) {
    auto* adBreak = Lumo::LumoFloatDialog::Create<Lumo::LumoAdBreak>(canvas_);
    ASSERT_NE(adBreak, nullptr);
    EXPECT_EQ(adBreak->resourcePath, "Prefabs/LumoAdBreak");
    const auto& rect = adBreak->gameObject()->rect();
    // Anchors from (0, 0) to (1, 1) with a size delta of zero make the dialog fill its parent
    // whatever size the parent has.
    EXPECT_EQ(rect.anchorMin, engine::Vec2(0, 0));
    EXPECT_EQ(rect.anchorMax, engine::Vec2(1, 1));
    EXPECT_EQ(rect.sizeDelta, engine::Vec2(0, 0));
    EXPECT_EQ(rect.localScale, engine::Vec2(1, 1));
    EXPECT_EQ(adBreak->gameObject()->parent(), canvas_);
    // Create only builds the dialog. Until Show is called it does not become the top, so the back
    // key still belongs to the screen.
    EXPECT_EQ(Lumo::CurrentTopDialog::Get(), screen_);
    EXPECT_EQ(Lumo::LumoFloatDialog::Create<Lumo::LumoAdBreak>(canvas_, "NoSuchPrefab"), nullptr);
}

TEST(HtmlColorTest, ParsesHexAndNamesAndAnswersBlackOtherwise) {
    using engine::Color;
    // Short forms double each digit, so #F00 means FF0000 and the 8 in #F008 becomes an alpha of
    // 88. Without alpha digits the colour is opaque. Names match in any case, as "Grey" shows.
    const std::vector<std::pair<std::string, Color>> good{
        {"#51C5C1", Color::FromRgba8(0x51, 0xC5, 0xC1, 0xFF)},
        {"#51c5c180", Color::FromRgba8(0x51, 0xC5, 0xC1, 0x80)},
        {"#F00", Color::FromRgba8(255, 0, 0)},
        {"#F008", Color::FromRgba8(255, 0, 0, 0x88)},
        {"red", Color::FromRgba8(255, 0, 0)},
        {"Grey", Color::FromRgba8(128, 128, 128)},
        {"white", Color::White()},
    };
    for (const auto& [text, color] : good)
        EXPECT_EQ(Lumo::UIUtils::ColorWithHtmlStr(text), color) << text;

    std::vector<std::string> lines;
    engine::SetLogToStderr(false);
    const int sink =
        engine::AddLogSink([&](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    // Covers a missing hash, a wrong digit count, letters that are not hex, no text at all and an
    // unknown name. Black is the fallback, so a caller cannot tell a failure from a real black by
    // the colour; only the log line shows it.
    for (const std::string bad : {"51C5C1", "#51C5C", "#GGGGGG", "", "#", "notacolour"})
        EXPECT_EQ(Lumo::UIUtils::ColorWithHtmlStr(bad), Color::Black()) << bad;
    engine::RemoveLogSink(sink);
    engine::SetLogToStderr(true);
    ASSERT_FALSE(lines.empty());
    // The first logged line belongs to the first bad text in the loop. The assertion above keeps
    // this index from reading an empty vector.
    EXPECT_NE(lines[0].find("Parse html color str : 51C5C1 error!"), std::string::npos) << lines[0];
}

}  // namespace
