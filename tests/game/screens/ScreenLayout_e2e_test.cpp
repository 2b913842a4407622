// Every screen and dialog, laid out by the shipped prefabs under the real controller, at window
// sizes from a small phone to a wide desktop (and after a resize while running): every button the
// player can reach lies inside the window, and no two of them overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Frame.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/NormalModeFixture.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/controller/UIControl.h"
#include "game/records/DataComfort.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoCommonMsgDialog.h"

namespace {

using e2e::NormalModeE2E;

struct ButtonBox {
    std::string path;
    engine::Rect box;  // window pixels, y down
};

std::string PathOf(const engine::GameObject* go) {
    std::string path = go->name();
    for (const engine::GameObject* p = go->parent(); p != nullptr; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
    for (const engine::GameObject* p = b->parent(); p != nullptr; p = p->parent())
        if (p == a) return true;
    return false;
}

// The window-pixel box of an object's rectangle, clipped by the masks above it (a scroll list's
// cells outside its viewport are not on screen); empty when clipped away.
engine::Rect ShownUnits(const engine::GameObject* go) {
    using namespace engine::ui;
    const Frame f = FrameOf(*go);
    engine::Rect r = TransformedBounds(f.world, f.LocalRect());
    for (const engine::GameObject* p = go->parent(); p != nullptr; p = p->parent()) {
        auto* mask = p->GetComponent<RectMask>();
        if (mask == nullptr || !mask->enabled()) continue;
        const Frame pf = FrameOf(*p);
        r = Intersect(r, TransformedBounds(pf.world, pf.LocalRect()));
    }
    return r;
}

engine::Rect ShownBox(const engine::GameObject* go) {
    using namespace engine::ui;
    const engine::Rect r = ShownUnits(go);
    const ScreenMapping m = CurrentScreenMapping();
    const float s = m.scaleFactor;
    const float x0 = m.pixelSize.x / 2 + r.x * s, y0 = m.pixelSize.y / 2 - (r.y + r.height) * s;
    return {x0, y0, r.width * s, r.height * s};
}

// The visible characters of a text, its colour tags left out.
size_t VisibleCharacters(std::string_view text, bool rich) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (rich && text[i] == '<') {
            const size_t end = text.find('>', i);
            const std::string_view tag =
                text.substr(i, end == std::string_view::npos ? 0 : end - i);
            if (tag.starts_with("<color") || tag.starts_with("</color")) {
                i = end;
                continue;
            }
        }
        if (text[i] != ' ' && text[i] != '\n') ++count;
    }
    return count;
}

class ScreenLayoutE2E : public NormalModeE2E {
protected:
    void SetSize(int w, int h) {
        engine::Platform::SetScreenSize(w, h);
        width_ = w;
        height_ = h;
        if (host_) host_->StepSeconds(0.2);
    }

    // Every object shown in the top-most view, parents first; the tiles on the board are left
    // out with what they hold (they stack by design).
    template <typename Visit>
    void ForEachShown(Visit visit) const {
        Lumo::LumoView* top = Lumo::CurrentTopDialog::Get();
        if (top == nullptr) return;
        std::vector<engine::GameObject*> stack{top->gameObject()};
        while (!stack.empty()) {
            engine::GameObject* go = stack.back();
            stack.pop_back();
            if (!go->activeInHierarchy() || go->GetComponent<UIMahjong>() != nullptr) continue;
            for (size_t i = 0; i < go->ChildCount(); ++i) stack.push_back(go->Child(i));
            visit(go);
        }
    }

    // The buttons of the top-most view: what a tap can reach. Tiles on the board are left out
    // (they stack by design) and so are cells scrolled out of their list.
    std::vector<ButtonBox> ReachableButtons() const {
        std::vector<ButtonBox> out;
        ForEachShown([&](engine::GameObject* go) {
            bool tappable = false;
            for (auto& c : go->Components()) {
                auto* sel = dynamic_cast<engine::ui::Selectable*>(c.get());
                if (sel != nullptr && sel->enabled() && sel->IsInteractable()) tappable = true;
            }
            if (!tappable) return;
            const engine::Rect box = ShownBox(go);
            if (box.width <= 0.5f || box.height <= 0.5f) return;
            // A button drawn over by another part of its own screen (a locked cell's look over
            // its card) is not what a tap there reaches.
            const engine::Rect u = ShownUnits(go);
            engine::GameObject* hit =
                engine::ui::Raycast(host_->scene(), {u.x + u.width / 2, u.y + u.height / 2});
            const bool coveredInItsGroup = hit != nullptr && hit != go && !IsAncestor(go, hit) &&
                                           go->parent() != nullptr && IsAncestor(go->parent(), hit);
            if (!coveredInItsGroup) out.push_back({PathOf(go), box});
        });
        return out;
    }

    // Every text of the top-most view shows whole: none loses its last line or words to its box.
    void ExpectTextsWhole() const {
        ForEachShown([&](engine::GameObject* go) {
            auto* text = go->GetComponent<engine::ui::Text>();
            if (text == nullptr || text->text.empty() || ShownUnits(go).width <= 0.5f) return;
            size_t shown = 0;
            for (const auto& run : text->Layout().runs) shown += VisibleCharacters(run.text, false);
            EXPECT_EQ(shown, VisibleCharacters(text->text, text->richText))
                << PathOf(go) << " shows only part of \"" << text->text << "\"";
        });
    }

    // On every button of the top-most view the words keep clear of its icon.
    void ExpectLabelsClearOfIcons() const {
        using namespace engine::ui;
        ForEachShown([&](engine::GameObject* go) {
            engine::GameObject* icon = go->FindChild("Icon");
            if (go->GetComponent<Button>() == nullptr || icon == nullptr || !icon->activeSelf())
                return;
            const engine::Rect iconBox = ShownUnits(icon);
            std::vector<Text*> texts;
            go->GetComponentsInChildren<Text>(texts);
            for (Text* text : texts) {
                // A count on a badge is meant to sit over the icon's corner.
                engine::GameObject* badge = go->FindChild("Badge");
                if (text->gameObject()->IsChildOf(icon) ||
                    (badge != nullptr && text->gameObject()->IsChildOf(badge)))
                    continue;
                const Frame f = FrameOf(*text->gameObject());
                const TextLayout& layout = text->Layout();
                for (const PlacedRun& run : layout.runs) {
                    const engine::Rect glyphs = TransformedBounds(
                        f.world,
                        {run.pos.x, run.pos.y - layout.lineHeight, run.width, layout.lineHeight});
                    const engine::Rect o = Intersect(glyphs, iconBox);
                    EXPECT_FALSE(o.width > 1 && o.height > 1)
                        << PathOf(text->gameObject()) << " \"" << run.text << "\" runs into "
                        << PathOf(icon) << " by " << o.width << " units";
                }
            }
        });
    }

    void ExpectUsable(const std::string& what) {
        SCOPED_TRACE(what + " at " + std::to_string(width_) + "x" + std::to_string(height_));
        ExpectTextsWhole();
        ExpectLabelsClearOfIcons();
        const auto buttons = ReachableButtons();
        EXPECT_FALSE(buttons.empty());
        constexpr float kSlack = 1.0f;  // pixels of rounding
        for (const auto& b : buttons) {
            EXPECT_TRUE(b.box.x >= -kSlack && b.box.y >= -kSlack &&
                        b.box.x + b.box.width <= width_ + kSlack &&
                        b.box.y + b.box.height <= height_ + kSlack)
                << b.path << " at (" << b.box.x << ", " << b.box.y << ") size " << b.box.width
                << " x " << b.box.height << " is not inside the window";
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const engine::Rect o = engine::ui::Intersect(buttons[i].box, buttons[j].box);
                if (o.width <= kSlack || o.height <= kSlack) continue;
                const engine::GameObject* a = host_->Find(buttons[i].path);
                const engine::GameObject* b = host_->Find(buttons[j].path);
                if (a != nullptr && b != nullptr && (IsAncestor(a, b) || IsAncestor(b, a)))
                    continue;
                ADD_FAILURE() << buttons[i].path << " overlaps " << buttons[j].path << " by "
                              << o.width << " x " << o.height;
            }
        }
    }

    // A first start on each size: the records of the run before are removed.
    void ClearDataFolder() {
        for (const auto& entry : std::filesystem::directory_iterator(folder_.dir)) {
            if (entry.path().filename() != "mediation_network.json")
                std::filesystem::remove_all(entry.path());
        }
    }

    // The dealt tiles sit between the top bar and the toolbar, inside the window.
    void ExpectTilesClearOfTheBars() {
        SCOPED_TRACE("board at " + std::to_string(width_) + "x" + std::to_string(height_));
        const engine::Rect top = ShownBox(host_->Find("Canvas/UIGame/Top"));
        const engine::Rect bottom = ShownBox(host_->Find("Canvas/UIGame/Bottom"));
        ASSERT_FALSE(Board()->uiMjList.empty());
        for (UIMahjong* tile : Board()->uiMjList) {
            const engine::Rect b = ShownBox(tile->gameObject());
            EXPECT_GE(b.y, top.y + top.height - 1)
                << tile->gameObject()->name() << " under the top bar";
            EXPECT_LE(b.y + b.height, bottom.y + 1)
                << tile->gameObject()->name() << " under the toolbar";
            EXPECT_GE(b.x, -1);
            EXPECT_LE(b.x + b.width, width_ + 1);
        }
    }

    // The toolbar slid away leaves only its tab on screen: no button, badge or mark of it peeks
    // above the window's bottom edge.
    void ExpectHiddenToolbarLeavesOnlyItsTab() {
        SCOPED_TRACE("toolbar hidden at " + std::to_string(width_) + "x" + std::to_string(height_));
        engine::GameObject* bottom = host_->Find("Canvas/UIGame/Bottom");
        engine::GameObject* tab = host_->Find("Canvas/UIGame/Bottom/Tab");
        ASSERT_NE(bottom, nullptr);
        Board()->SetBottomToggle(false);
        host_->StepSeconds(0.6);
        std::vector<engine::GameObject*> stack{bottom};
        while (!stack.empty()) {
            engine::GameObject* go = stack.back();
            stack.pop_back();
            if (go == tab || !go->activeInHierarchy()) continue;
            for (size_t i = 0; i < go->ChildCount(); ++i) stack.push_back(go->Child(i));
            if (go == bottom || go->GetComponent<engine::ui::Graphic>() == nullptr) continue;
            EXPECT_GE(ShownBox(go).y, height_ - 0.5f) << go->Path() << " shows above the edge";
        }
        // The way back reads as what it does (it was a lone gear that read as "settings"): a
        // "Tools" handle whose chevron points up, and down once the bar is back.
        ASSERT_NE(host_->Find("Canvas/UIGame/Bottom/Tab/Label"), nullptr);
        EXPECT_EQ(
            host_->Find("Canvas/UIGame/Bottom/Tab/Label")->GetComponent<engine::ui::Text>()->text,
            "Tools");
        engine::GameObject* chevron = host_->Find("Canvas/UIGame/Bottom/Tab/Icon");
        EXPECT_EQ(chevron->rect().localScale.y, 1.0f);
        EXPECT_GE(ShownBox(tab).y + ShownBox(tab).height, height_ - 1.0f)
            << "the handle is on screen";
        EXPECT_LE(ShownBox(tab).y, height_ - 20.0f) << "the handle is on screen";
        Board()->SetBottomToggle(true);
        host_->StepSeconds(0.6);
        EXPECT_EQ(chevron->rect().localScale.y, -1.0f);
    }

    void Settle() { host_->StepSeconds(1.2); }

    // Home, its dialogs, level select, the board, the pause dialog and the win, at this size.
    void WalkEveryScreen() {
        host_->StepSeconds(0.5);
        if (Open("Canvas/UITipDailyLogin")) {
            Settle();
            ExpectUsable("daily login");
            ASSERT_TRUE(host_->Tap("Canvas/UITipDailyLogin/Panel/Collect"));
            host_->StepSeconds(2.5);
        }
        ExpectUsable("home");
        ASSERT_TRUE(host_->Tap("Canvas/UIHome/Bottom/Options/Button"));
        Settle();
        ExpectUsable("options");
        host_->PressBack();
        Settle();
        ASSERT_TRUE(host_->Tap("Canvas/UIHome/Bottom/Skin/Button"));
        Settle();
        ExpectUsable("skins");
        host_->PressBack();
        Settle();
        control_->ShowStore();
        Settle();
        ExpectUsable("store");
        host_->PressBack();
        Settle();
        ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Daily"));
        Settle();
        ExpectUsable("daily challenge");
        host_->PressBack();
        Settle();

        ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
        Settle();
        ExpectUsable("level select");
        TapLevelCell(0);
        host_->StepSeconds(2);
        ExpectUsable("board");
        ExpectTilesClearOfTheBars();
        ExpectHiddenToolbarLeavesOnlyItsTab();
        ASSERT_TRUE(host_->Tap("Canvas/UIGame/Top/Pause"));
        Settle();
        ExpectUsable("pause");
        ASSERT_TRUE(host_->Tap("Canvas/UIPause/Panel/Resume"));
        Settle();
        ClearBoard();
        ASSERT_TRUE(host_->StepUntil([&] { return control_->uiLevelWinDialog() != nullptr; }, 3));
        host_->StepSeconds(3);
        ExpectUsable("level win");
    }

    int width_ = 540, height_ = 960;
};

TEST_F(ScreenLayoutE2E, EveryScreenIsUsableAtPhoneTabletAndDesktopSizes) {
    const int sizes[][2] = {{360, 640},   {540, 960}, {540, 700},  {900, 700},
                            {1920, 1080}, {360, 800}, {2560, 1440}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
        StopGame();
        ClearDataFolder();
        SetSize(s[0], s[1]);
        StartGame();
        WalkEveryScreen();
        if (HasFatalFailure()) return;
    }
}

// With larger text every screen still fits, shows its texts whole and keeps each button's words
// clear of its icon (the pause dialog's "Retry" and "Quit" grew into their icons).
TEST_F(ScreenLayoutE2E, LargerTextKeepsEveryScreenUsable) {
    struct Restore {
        ~Restore() { engine::ui::Text::SetScale(1); }
    } restore;
    for (const auto& s : {std::array<int, 2>{540, 960}, std::array<int, 2>{360, 640}}) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]) + ", larger text");
        StopGame();
        ClearDataFolder();
        SetSize(s[0], s[1]);
        StartGame();
        engine::ui::Text::SetScale(DataComfort::kLargeTextScale);
        WalkEveryScreen();
        if (HasFatalFailure()) return;
    }
}

TEST_F(ScreenLayoutE2E, AWindowResizedWhileRunningLaysOutAgain) {
    SetSize(540, 960);
    StartGame();
    SetSize(900, 700);
    WalkEveryScreen();
    SetSize(1440, 2560);
    ExpectUsable("the win after a resize");
}

// A wide window keeps the dialogs in the portrait column; their dim still covers the whole
// window. The message dialogs (the unfinished game, a save failure), the ad break and the
// consent question carried the dim on the dialog itself and so shaded the column only, leaving
// the screen beside it bright.
TEST_F(ScreenLayoutE2E, WideWindowMessageDialogDimReachesBothEdges) {
    SetSize(1280, 720);
    StartGame();
    host_->StepSeconds(0.5);
    if (Open("Canvas/UITipDailyLogin")) {
        ASSERT_TRUE(host_->Tap("Canvas/UITipDailyLogin/Panel/Collect"));
        host_->StepSeconds(2.5);
    }
    Lumo::LumoCommonMsgDialog::Show("Unfinished game", "Stage 3 is waiting where you left it.",
                                    Callback<>(), Callback<>(), host_->Find("Canvas"));
    Settle();
    engine::GameObject* dim = host_->Find("Canvas/LumoCommonMsgDialog/Dim");
    ASSERT_NE(dim, nullptr);
    const engine::Rect shade = ShownBox(dim);
    EXPECT_LE(shade.x, 0.5f);
    EXPECT_GE(shade.x + shade.width, width_ - 0.5f);
    EXPECT_LE(shade.y, 0.5f);
    // The panel stays in the column.
    const engine::Rect panel = ShownBox(host_->Find("Canvas/LumoCommonMsgDialog/Panel"));
    EXPECT_NEAR(panel.x + panel.width / 2, width_ / 2.0f, 1.0f);
    EXPECT_LT(panel.width, width_ / 2.0f);
}

}  // namespace
