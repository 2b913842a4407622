// The headless game on a fresh data folder, for end-to-end tests of normal play: one run of the
// program at a time, taps like a player's, and the stored records read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/TestHost.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GameFolder.h"
#include "game/GameScene.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/controller/UIControl.h"
#include "game/daily/UITipDailyLogin.h"
#include "game/records/DataGameUser.h"
#include "game/records/GameSaveData.h"
#include "game/rules/ClearPlan.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILevelItem.h"
#include "game/screens/UILevelWin.h"
#include "sdk/core/Singleton.h"
#include "sdk/views/CurrentTopDialog.h"

namespace e2e {

namespace fs = std::filesystem;

class NormalModeE2E : public ::testing::Test {
protected:
    // First, so that it outlives the game run it surrounds.
    GameFolder folder_{"normal"};
    std::vector<std::string>& errors_ = folder_.errors;

    void TearDown() override { StopGame(); }

    // One run of the program: the store file opened from the data folder, the scene built.
    void StartGame() {
        Lumo::ResetSingletonsForTest();
        ASSERT_TRUE(engine::PlayerPrefs::OpenDefault());
        host_ = std::make_unique<engine::TestHost>();
        engine::ui::InstallTestDriver(*host_);
        control_ = game::BuildScene(host_->scene());
        ASSERT_NE(control_, nullptr);
        ASSERT_TRUE(host_->StepUntil([&] { return HomeShown(); }, 10));
    }
    void StopGame() {
        if (!host_) return;
        host_->scene().quitting = true;
        host_->scene().Clear();
        host_.reset();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::OpenInMemory();
        Lumo::ResetSingletonsForTest();
    }

    bool HomeShown() const {
        return Lumo::CurrentTopDialog::Get() ==
                   static_cast<Lumo::LumoView*>(control_->uiHome.Get()) &&
               host_->IsActive("Canvas/UIHome");
    }
    bool Open(const std::string& path) const { return host_->IsActive(path); }
    std::string TextAt(const std::string& path) const {
        engine::GameObject* go = host_->Find(path);
        auto* text = go != nullptr ? go->GetComponent<engine::ui::Text>() : nullptr;
        return text != nullptr ? text->text : "<no text at " + path + ">";
    }
    // What the store file holds: read back through a fresh store on the same file.
    static std::string Stored(const std::string& key) {
        return engine::PlayerPrefs::GetString(key, "");
    }
    UIGame* Board() const { return dynamic_cast<UIGame*>(control_->uiGame.Get()); }
    UILevel* Levels() const { return control_->uiLevel.Get(); }

    // Collects the daily login reward when its dialog opens within two seconds, as a player
    // would; false when it did not open or its button could not be tapped.
    bool CollectDailyReward() {
        if (!host_->StepUntil([&] { return Open("Canvas/UITipDailyLogin"); }, 2)) return false;
        host_->StepSeconds(1);
        const bool tapped = host_->Tap("Canvas/UITipDailyLogin/Panel/Collect");
        EXPECT_TRUE(tapped) << "the login reward's Collect button";
        host_->StepSeconds(2.5);
        return tapped;
    }
    // A run started and taken from home straight to the board of a normal level, settled.
    void StartAtBoard(int level) {
        StartGame();
        CollectDailyReward();
        control_->gameMode = Define::GameMode::normal;
        control_->mPresentLevelId = level;
        control_->uiHome->SetSonDialog(control_->uiGame.Get());
        control_->uiHome->Close(true);
        ASSERT_TRUE(host_->StepUntil([&] { return Board() && Board()->bottomToggleOn(); }, 10));
        host_->StepSeconds(1);
    }

    void TapLevelCell(int index) {
        engine::GameObject* cell = Levels()->mScrollController->GetShownItemByItemIndex(index);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(
            engine::ui::TapObject(cell->GetComponent<UILevelItem>()->mButton->gameObject()));
        ASSERT_TRUE(host_->StepUntil([&] { return Board() && Board()->bottomToggleOn(); }, 5));
    }
    // Clears the board the way a quick player would: a pair every quarter second.
    void ClearBoard() {
        UIGame* board = Board();
        while (!board->uiMjList.empty()) {
            const auto plan = board->mGame.Board().PlanClear();
            ASSERT_FALSE(plan.empty())
                << board->mGame.Board().TilesLeft() << " tiles left without a way to clear";
            ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][0])->mImage));
            host_->Step(3);
            ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][1])->mImage));
            host_->Step(12);
        }
    }

    engine::ScopedNullAudio audio_;
    std::unique_ptr<engine::TestHost> host_;
    UIControl* control_ = nullptr;
};

}  // namespace e2e
