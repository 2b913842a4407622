// Test fixture for the game's screens and dialogs: records in memory, a controller on a canvas,
// the game's prefab classes, a tap driver, captured links and a board double.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Prefab.h"
#include "engine/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "game/controller/UIControl.h"
#include "game/dialogs/ScreenContracts.h"
#include "game/dialogs/UIDialog.h"
#include "game/records/GameSettings.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/NotificationManager.h"
#include "tests/game/records/RecordFixture.h"

// Stands in for the board screen: counts the game operations the dialogs call.
class FakeBoard : public UIDialog, public IBoardScreen {
public:
    int reDeals = 0, giveUps = 0, restarts = 0, nextGames = 0, hintRefreshes = 0, coinRefreshes = 0;
    std::vector<int> nextGameLevels;  // the controller's level at each NextGame

    void SetHost(IBoardHost* host) override { this->host = host; }
    IBoardHost* host = nullptr;
    void ReDealMj() override { ++reDeals; }
    void GiveUpGame() override { ++giveUps; }
    void ReStartGame() override { ++restarts; }
    void NextGame() override {
        ++nextGames;
        if (UIControl::gUIControl) nextGameLevels.push_back(UIControl::gUIControl->mPresentLevelId);
    }
    void UpdateHintsNum() override { ++hintRefreshes; }
    void UpdateCoinsNum() override { ++coinRefreshes; }
};

class ScreenTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        GameSettings::ResetForTest();
        game::RegisterGameComponents();
        engine::ui::InstallTestDriver(host_);
        engine::Platform::SetUrlOpener([this](const std::string& url) {
            urls_.push_back(url);
            return true;
        });
        engine::Platform::SetSendToBackHook([this] { ++sentToBack_; });
        canvas_ = engine::GameObject::Create("Canvas");
        canvas_->AddComponent<engine::ui::Canvas>();
        canvasAd_ = engine::GameObject::Create("CanvasAd");
        canvasAd_->AddComponent<engine::ui::Canvas>();
        engine::GameObject* go = engine::GameObject::Create("UIControl", canvas_);
        go->SetActive(false);
        control_ = go->AddComponent<UIControl>();
        control_->canvas = canvas_;
        control_->canvasAd = canvasAd_;
        BeforeStartUp();
        go->SetActive(true);
        StartAnalytics();
        // The start-up without screens: it only counts the start and hands the SDK its canvas.
        host_.Step(20);
    }
    // Runs just before the controller starts (a test double of a singleton goes in here, ahead of
    // the start-up that would make the real one).
    virtual void BeforeStartUp() {}
    // Analytics is started before the SDK bootstrap would start it with the real clients (which
    // write into the data folder): with no services unless a case records the reports.
    // Notifications likewise keep their schedule in a folder of the test's own.
    virtual void StartAnalytics() {
        Lumo::AnalyticsManager::Instance()->Init({});
        services::LocalNotificationsOptions options;
        options.folder = notificationsDir_.string();
        options.presenter = [](const services::LocalNotification&) { return true; };
        Lumo::NotificationManager::Instance()->UseService(
            std::make_unique<services::LocalNotifications>(options));
    }
    const std::filesystem::path notificationsDir_ =
        std::filesystem::temp_directory_path() / ("jl-screen-" + std::to_string(::getpid()));
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(notificationsDir_, ec);
        engine::Platform::SetUrlOpener(nullptr);
        engine::Platform::SetSendToBackHook(nullptr);
        RecordTest::TearDown();
    }

    // A screen of the scene: built from its prefab under the canvas, handed the controller as
    // its host, prepared and inactive.
    template <class T>
    T* MakeScreen(std::string_view prefab) {
        T* view = engine::Prefab::Instantiate<T>("Prefabs/" + std::string(prefab), canvas_);
        EXPECT_NE(view, nullptr) << prefab;
        if (view) view->SetScreenHost(control_);
        if (view) view->InitWidgets();
        return view;
    }
    FakeBoard* MakeBoard() {
        engine::GameObject* go = engine::GameObject::Create("UIGame", canvas_);
        auto* board = go->AddComponent<FakeBoard>();
        go->SetActive(false);
        board->SetScreenHost(control_);
        control_->uiGame = board;
        return board;
    }

    void Settle(double seconds = 1.0) { host_.StepSeconds(seconds); }
    engine::GameObject* Find(const std::string& path) const { return host_.Find(path); }
    bool Tap(const std::string& path) { return host_.Tap(path); }
    std::string TextAt(const std::string& path) const {
        engine::GameObject* go = host_.Find(path);
        auto* text = go ? go->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
    bool Active(const std::string& path) const { return host_.IsActive(path); }
    // Root-level objects of the canvas with a T, active ones only.
    template <class T>
    T* Open() const {
        for (const auto& child : canvas_->Children())
            if (child->activeInHierarchy() && !child->IsDestroying())
                if (T* t = child->GetComponent<T>()) return t;
        return nullptr;
    }

    engine::ScopedNullAudio audio_;
    engine::TestHost host_;
    engine::GameObject* canvas_ = nullptr;
    engine::GameObject* canvasAd_ = nullptr;
    UIControl* control_ = nullptr;
    std::vector<std::string> urls_;
    int sentToBack_ = 0;
};
