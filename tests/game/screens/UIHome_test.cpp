// Home and options: the daily badge, leading to level select, the back key and the quit window,
// the music and sound switches, and the two addresses.
#include "game/screens/UIHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/Platform.h"
#include "engine/ui/Button.h"
#include "game/records/DataCalendar.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataSetting.h"
#include "game/screens/UILevel.h"
#include "game/screens/UIOption.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/views/LumoCommonMsgDialog.h"
#include "sdk/views/LumoQuitWindow.h"
#include "tests/game/ScreenFixture.h"

namespace {

class UIHomeTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        home_ = MakeScreen<UIHome>("UIHome");
        level_ = MakeScreen<UILevel>("UILevel");
        control_->uiHome = home_;
        control_->uiLevel = level_;
    }
    void ShowHome() {
        home_->Show(true);
        Settle(1);
    }
    Lumo::LumoQuitWindow* QuitWindow() const {
        return canvasAd_->GetComponentInChildren<Lumo::LumoQuitWindow>();
    }
    UIOption* Options() const { return Open<UIOption>(); }
    engine::ui::Toggle* Switch(const char* row) const {
        return Find(std::string("Canvas/UIOption/Panel/") + row + "/Toggle")
            ->GetComponent<engine::ui::Toggle>();
    }

    UIHome* home_ = nullptr;
    UILevel* level_ = nullptr;
};

TEST_F(UIHomeTest, BadgeMarksTodaysChallengeOnlyWhileItIsOpen) {
    ShowHome();
    EXPECT_TRUE(Active("Canvas/UIHome/Menu/Daily"));
    EXPECT_TRUE(Active("Canvas/UIHome/Menu/Daily/Badge"));
    home_->Close(false);
    DataCalendarChallenge* calendar = DataCalendarChallenge::Instance();
    calendar->CompleteDate(4, 15);  // 15 May 2024, page 4 of a 2024 calendar
    ShowHome();
    EXPECT_FALSE(Active("Canvas/UIHome/Menu/Daily/Badge"));
}

TEST_F(UIHomeTest, CoinLabelReadsTheWallet) {
    DataGameUser::Instance()->AddUserCoins(125);
    ShowHome();
    EXPECT_EQ(TextAt("Canvas/UIHome/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 125");
}

TEST_F(UIHomeTest, PlayOpensLevelSelectInNormalMode) {
    control_->gameMode = Define::GameMode::daily;
    ShowHome();
    ASSERT_TRUE(Tap("Canvas/UIHome/Menu/Play"));
    Settle(1);
    EXPECT_EQ(control_->gameMode, Define::GameMode::normal);
    EXPECT_FALSE(home_->IsShow());
    EXPECT_TRUE(level_->IsShow());
    EXPECT_EQ(level_->parentDialog.Get(), home_);
}

TEST_F(UIHomeTest, DailyChallengeOpensTheDailyScreenInDailyMode) {
    engine::GameObject* go = engine::GameObject::Create("UIDailyChallenge", canvas_);
    auto* daily = go->AddComponent<UIDialog>();
    go->SetActive(false);
    control_->uiDailyChallenge = daily;
    ShowHome();
    ASSERT_TRUE(Tap("Canvas/UIHome/Menu/Daily"));
    Settle(1);
    EXPECT_EQ(control_->gameMode, Define::GameMode::daily);
    EXPECT_TRUE(daily->IsShow());
    EXPECT_FALSE(home_->IsShow());
    host_.PressBack();
    Settle(1);
    EXPECT_TRUE(home_->IsShow()) << "closing the daily screen shows home again";
}

TEST_F(UIHomeTest, FreeCoinsWithoutAReadyVideoSaysSo) {
    ShowHome();
    ASSERT_TRUE(Tap("Canvas/UIHome/Bottom/Video/Button"));
    Settle(1);
    EXPECT_TRUE(Active("Canvas/UITipVideoUnavailable"));
    EXPECT_FALSE(Active("Canvas/UITipVideoOpen"));
}

TEST_F(UIHomeTest, BackKeyClosesTheOptionsFirstAndThenAsksToQuit) {
    // The plain quit window: without self-promotion (the self-promotion quit dialog, shown once
    // its campaigns are in, has its own tests).
    Lumo::AdSdk::Instance()->checkShowSelfAdCallback = [] { return false; };
    ShowHome();
    ASSERT_TRUE(Tap("Canvas/UIHome/Bottom/Options/Button"));
    Settle(1);
    ASSERT_NE(Options(), nullptr);
    host_.PressBack();
    Settle(1);
    EXPECT_EQ(Options(), nullptr);
    EXPECT_EQ(QuitWindow(), nullptr);
    host_.PressBack();
    Settle(1);
    ASSERT_NE(QuitWindow(), nullptr);
    EXPECT_TRUE(home_->IsShow());
    // A second back key while the window is open does not stack another one.
    host_.PressBack();
    Settle(1);
    std::vector<Lumo::LumoQuitWindow*> windows;
    canvasAd_->GetComponentsInChildren<Lumo::LumoQuitWindow>(windows);
    EXPECT_LE(windows.size(), 1u);
}

TEST_F(UIHomeTest, QuitWindowExitSendsTheGameToTheBackAndStayKeepsItRunning) {
    // The plain quit window: without self-promotion (the self-promotion quit dialog, shown once
    // its campaigns are in, has its own tests).
    Lumo::AdSdk::Instance()->checkShowSelfAdCallback = [] { return false; };
    ShowHome();
    home_->BackKey();
    Settle(1);
    ASSERT_NE(QuitWindow(), nullptr);
    ASSERT_TRUE(Tap(QuitWindow()->gameObject()->Path() + "/Panel/Buttons/Cancel"));
    Settle(1);
    EXPECT_EQ(QuitWindow(), nullptr);
    EXPECT_EQ(sentToBack_, 0);
    home_->BackKey();
    Settle(1);
    ASSERT_TRUE(Tap(QuitWindow()->gameObject()->Path() + "/Panel/Buttons/Exit"));
    Settle(1);
    EXPECT_EQ(QuitWindow(), nullptr);
    EXPECT_EQ(sentToBack_, 1);
}

TEST_F(UIHomeTest, OptionSwitchesStartFromTheStoredSettingsAndStoreChanges) {
    ShowHome();
    control_->ShowOption();
    Settle(1);
    EXPECT_FALSE(Switch("Music")->isOn());
    EXPECT_TRUE(Switch("Sound")->isOn());
    ASSERT_TRUE(Tap("Canvas/UIOption/Panel/Music/Toggle"));
    host_.Step();
    EXPECT_TRUE(DataSetting::Instance()->GetGameMusic());
    EXPECT_EQ(audio_.audio().CurrentMusic(), "bgm.mp3");
    EXPECT_FALSE(audio_.audio().MusicPaused());
    ASSERT_TRUE(Tap("Canvas/UIOption/Panel/Music/Toggle"));
    ASSERT_TRUE(Tap("Canvas/UIOption/Panel/Sound/Toggle"));
    host_.Step();
    EXPECT_TRUE(audio_.audio().MusicPaused());
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":false,"music":false})");

    ASSERT_TRUE(Tap("Canvas/UIOption/Panel/CloseBtn"));
    Settle(1);
    EXPECT_EQ(Options(), nullptr);
    control_->ShowOption();
    Settle(1);
    EXPECT_FALSE(Switch("Sound")->isOn()) << "each opening reads the stored switch";
}

// "Tile Labels" showed ON on a fresh profile, did not follow its taps, and its taps turned the
// Sound switch's picture: its on-picture was the Sound switch's. Each picture is its own switch's.
TEST_F(UIHomeTest, EachOptionSwitchShowsItsOwnStoredState) {
    control_->ShowOption();
    Settle(1);
    auto shown = [&](const char* row) {
        return Active(std::string("Canvas/UIOption/Panel/") + row + "/Toggle/On");
    };
    EXPECT_FALSE(shown("Music"));
    EXPECT_TRUE(shown("Sound"));
    EXPECT_FALSE(shown("Indices")) << "labels are off for a new player";
    ASSERT_TRUE(Tap("Canvas/UIOption/Panel/Indices/Toggle"));
    host_.Step();
    EXPECT_TRUE(shown("Indices"));
    EXPECT_TRUE(shown("Sound"));
    ASSERT_TRUE(Tap("Canvas/UIOption/Panel/Indices/Toggle"));
    host_.Step();
    EXPECT_FALSE(shown("Indices"));
    EXPECT_TRUE(shown("Sound")) << "the labels' switch turned the Sound switch's picture";
    ASSERT_TRUE(Tap("Canvas/UIOption/Panel/Sound/Toggle"));
    host_.Step();
    EXPECT_FALSE(shown("Sound"));
    EXPECT_FALSE(shown("Indices"));
}

// Every switch of every shipped layout turns a picture inside itself, never another switch's.
TEST(ShippedLayouts, EverySwitchTurnsAPictureOfItsOwn) {
    const std::filesystem::path dir =
        std::filesystem::path(JL_TEST_DATA_DIR).parent_path() / "resources/Prefabs";
    int toggles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << entry.path();
        // path: the object's path from the layout's root ("" for the root).
        std::function<void(const nlohmann::json&, const std::string&)> walk =
            [&](const nlohmann::json& node, const std::string& path) {
                for (const auto& c : node.value("components", nlohmann::json::array())) {
                    if (c.value("type", "") != "Toggle" || !c.contains("graphic")) continue;
                    ++toggles;
                    const std::string graphic = c["graphic"];
                    // Named from the root it lies under the switch; a bare name is the switch's
                    // own child.
                    const bool own = graphic.find('/') == std::string::npos ||
                                     graphic.rfind("./", 0) == 0 ||
                                     (!path.empty() && graphic.rfind(path + "/", 0) == 0);
                    EXPECT_TRUE(own)
                        << entry.path().filename().string() << ": " << path << " turns " << graphic;
                }
                for (const auto& child : node.value("children", nlohmann::json::array())) {
                    const std::string name = child.value("name", "");
                    walk(child, path.empty() ? name : path + "/" + name);
                }
            };
        walk(doc, "");
    }
    EXPECT_GT(toggles, 5);
}

// "Reward in 14 s" was pale yellow straight over a yellow picture: the status now lies on its own
// dark plate, and keeps a contrast of at least 4.5:1 over any picture behind the plate.
TEST(ShippedLayouts, RewardedVideoStatusIsReadableOverAnyPicture) {
    const std::filesystem::path file = std::filesystem::path(JL_TEST_DATA_DIR).parent_path() /
                                       "resources/Prefabs/MediationRewarded.json";
    std::ifstream in(file);
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::string textColour, plateColour;
    for (const auto& child : doc["children"]) {
        for (const auto& c : child.value("components", nlohmann::json::array())) {
            if (child["name"] == "Status" && c["type"] == "Text") textColour = c["color"];
            if (child["name"] == "StatusPlate" && c["type"] == "Image") plateColour = c["color"];
        }
    }
    ASSERT_FALSE(textColour.empty());
    ASSERT_FALSE(plateColour.empty()) << "no plate behind the status";
    auto channel = [](const std::string& hex, int i) {
        return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
    };
    auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](double r, double g, double b) {
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const double alpha = plateColour.size() == 9 ? channel(plateColour, 3) : 1.0;
    const double text =
        luminance(channel(textColour, 0), channel(textColour, 1), channel(textColour, 2));
    // The picture behind: white, the yellow of the coin art, black.
    for (auto [r, g, b] : {std::tuple{1.0, 1.0, 1.0}, {1.0, 0.85, 0.2}, {0.0, 0.0, 0.0}}) {
        auto mix = [&](int i, double under) {
            return channel(plateColour, i) * alpha + under * (1 - alpha);
        };
        const double back = luminance(mix(0, r), mix(1, g), mix(2, b));
        const double ratio = (std::max(text, back) + 0.05) / (std::min(text, back) + 0.05);
        EXPECT_GE(ratio, 4.5) << "over " << r << "," << g << "," << b;
    }
}

TEST_F(UIHomeTest, ContactWritesToSupportAndLikeOpensTheSocialPage) {
    control_->ShowOption();
    Settle(1);
    ASSERT_TRUE(Tap("Canvas/UIOption/Panel/Contact"));
    ASSERT_TRUE(Tap("Canvas/UIOption/Panel/Like"));
    EXPECT_EQ(urls_,
              (std::vector<std::string>{"mailto:support@jadeloom.games?subject=Jadeloom&body=",
                                        "https://www.facebook.com/jadeloomgame"}));
}

// With no program to open them, "Contact Us" and "Like Us" did nothing: the player is now told,
// with the address to copy (put on the clipboard too where there is one).
TEST_F(UIHomeTest, ContactAndLikeSayWhenNothingOpensTheAddress) {
    std::vector<std::string> copied;
    engine::Platform::SetClipboardHook([&](const std::string& text) {
        copied.push_back(text);
        return true;
    });
    engine::Platform::SetUrlOpener([](const std::string&) { return false; });
    control_->ShowOption();
    Settle(1);
    ASSERT_TRUE(Tap("Canvas/UIOption/Panel/Contact"));
    Settle(0.5);
    auto* message = Open<Lumo::LumoCommonMsgDialog>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->uiTitle->text, "Link not opened");
    EXPECT_EQ(message->uiContent->text,
              "No program on this computer opened it. Copied for you to paste:\n\n"
              "support@jadeloom.games");
    message->Close(false);
    Settle(0.5);
    ASSERT_TRUE(Tap("Canvas/UIOption/Panel/Like"));
    Settle(0.5);
    message = Open<Lumo::LumoCommonMsgDialog>();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->uiContent->text.find("https://www.facebook.com/jadeloomgame"),
              std::string::npos);
    EXPECT_EQ(copied, (std::vector<std::string>{"support@jadeloom.games",
                                                "https://www.facebook.com/jadeloomgame"}));
    engine::Platform::SetClipboardHook({});
}

}  // namespace
