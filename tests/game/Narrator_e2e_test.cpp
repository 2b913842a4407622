// What the game announces while it is played from the keyboard: the tile under the cursor, a
// selection, a match with the tiles left, the time on T, a dialog's title when it opens, a full
// screen's title and focused control when it opens; nothing at all while the speech switch is off.
#include "game/Narrator.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/Announcer.h"
#include "game/NormalModeFixture.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/controller/UIControl.h"
#include "game/records/DataComfort.h"

namespace {

class NarratorE2E : public e2e::NormalModeE2E {
protected:
    void SetUp() override {
        auto owned = std::make_unique<engine::RecordingAnnouncer>();
        rec_ = owned.get();
        previous_ = engine::Announcer::Install(std::move(owned));
    }
    void TearDown() override {
        NormalModeE2E::TearDown();
        engine::Announcer::Install(std::move(previous_));
        engine::Announcer::SetSpeechOn(false);
    }
    // Speech switched on as the options switch does it: stored with the comfort settings.
    void SwitchSpeech(bool on) {
        DataComfort comfort = DataComfort::Load();
        comfort.speech = on;
        comfort.Save();
    }
    bool Heard(const std::string& text) const {
        for (const auto& e : rec_->entries)
            if (e.text == text) return true;
        return false;
    }
    std::string All() const {
        std::string s;
        for (const auto& e : rec_->entries) s += (e.label ? "[label] " : "") + e.text + "\n";
        return s;
    }
    engine::RecordingAnnouncer* rec_ = nullptr;
    std::unique_ptr<engine::Announcer> previous_;
};

TEST_F(NarratorE2E, SaysTheCursorsTileASelectionAMatchTheTimeAndADialog) {
    StartAtBoard(0);
    SwitchSpeech(true);
    ASSERT_TRUE(engine::Announcer::SpeechOn());
    EXPECT_TRUE(DataComfort::Load().speech) << "the switch is stored with the other settings";
    Narrator::Attach();
    host_->Step(2);

    // The cursor's tile: a classic face's name and "free" (the cursor visits free tiles).
    host_->scene().PressKey(engine::Key::Right);
    host_->Step(3);
    ASSERT_FALSE(rec_->entries.empty());
    engine::RecordingAnnouncer::Entry label;
    for (const auto& e : rec_->entries)
        if (e.label) label = e;
    EXPECT_TRUE(std::regex_match(
        label.text, std::regex("((Character|Bamboo|Circle) [1-9]|(East|South|West|North) Wind|"
                               "(Red|Green|White) Dragon|Plum|Orchid|Bamboo Flower|"
                               "Chrysanthemum|Spring|Summer|Autumn|Winter), free")))
        << All();

    // The board, shown before the key, was heard by its title, the level's name.
    bool boardHeard = false;
    for (const auto& e : rec_->entries)
        boardHeard |=
            e.politeness == engine::Politeness::Assertive && e.text.rfind("Stage 1", 0) == 0;
    EXPECT_TRUE(boardHeard) << All();

    // A free pair, tapped: its selection, then the match and what is left.
    UIGame* game = Board();
    const int before = static_cast<int>(game->uiMjList.size());
    UIMahjong* first = nullptr;
    UIMahjong* second = nullptr;
    for (UIMahjong* a : game->uiMjList)
        for (UIMahjong* b : game->uiMjList)
            if (!first && a != b && a->mCanMatch && b->mCanMatch && a->mSuit == b->mSuit) {
                first = a;
                second = b;
            }
    ASSERT_NE(first, nullptr);
    game->MjOnclick(first);
    EXPECT_TRUE(Heard("Selected " + first->SpokenName())) << All();
    game->MjOnclick(second);
    EXPECT_TRUE(Heard("Matched. " + std::to_string(before - 2) + " tiles left")) << All();

    host_->StepSeconds(2);
    host_->PressShortcut('t');
    host_->Step(2);
    EXPECT_TRUE(std::regex_match(rec_->entries.back().text, std::regex("Time [0-9]+ seconds?")))
        << All();

    // The pause dialog opens: its title, at once.
    host_->PressShortcut('p');
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiPauseDialog() != nullptr; }, 2));
    host_->StepSeconds(1);
    bool dialogHeard = false;
    for (const auto& e : rec_->entries)
        dialogHeard |=
            e.politeness == engine::Politeness::Assertive && e.text.rfind("Paused", 0) == 0;
    EXPECT_TRUE(dialogHeard) << All();
    // Its focused button, by its label.
    host_->scene().PressKey(engine::Key::Tab);
    host_->Step(3);
    EXPECT_TRUE(rec_->entries.back().label) << All();
    EXPECT_NE(rec_->entries.back().text, "") << All();
}

TEST_F(NarratorE2E, SaysEachScreensTitleAndFocusedControlWhenItOpens) {
    StartGame();
    CollectDailyReward();
    SwitchSpeech(true);
    Narrator::Attach();
    host_->Step(2);
    const auto assertive = [&] {
        std::vector<std::string> said;
        for (const auto& e : rec_->entries)
            if (e.politeness == engine::Politeness::Assertive) said.push_back(e.text);
        return said;
    };
    const auto press = [&](engine::Key key) {
        host_->scene().PressKey(key);
        host_->StepSeconds(1.5);
    };

    // Home, shown at the start, was not heard yet: it is now, once (by its title alone, with
    // the focus not on it before a key).
    host_->StepSeconds(0.5);
    ASSERT_EQ(assertive().size(), 1u) << All();
    EXPECT_EQ(assertive().back(), "Home") << All();

    // The ring comes onto home's Play; Enter opens level select, on the current level.
    press(engine::Key::Tab);
    press(engine::Key::Enter);
    ASSERT_TRUE(Levels()->IsShow());
    std::vector<std::string> said = assertive();
    ASSERT_FALSE(said.empty()) << All();
    EXPECT_TRUE(std::regex_match(said.back(), std::regex("Levels\\. .+"))) << All();

    // Back home: the home screen opens again, with the focus on Play.
    host_->PressBack();
    host_->StepSeconds(1.5);
    ASSERT_TRUE(HomeShown());
    said = assertive();
    EXPECT_EQ(said.back(), "Home. PLAY") << All();

    // Options, a screen over home: its title and the focused control, not every word on it.
    control_->ShowOption();
    host_->StepSeconds(1.5);
    said = assertive();
    ASSERT_EQ(said.size(), 4u) << All();
    EXPECT_TRUE(std::regex_match(said.back(), std::regex("Options\\. .+"))) << All();
    EXPECT_EQ(said.back().find("Privacy"), std::string::npos) << All();

    // Closed again: home was under it all along and did not open again.
    host_->PressBack();
    host_->StepSeconds(1.5);
    ASSERT_TRUE(HomeShown());
    EXPECT_EQ(assertive().size(), 4u) << All();
}

TEST_F(NarratorE2E, SaysNothingWhileSpeechIsOff) {
    StartAtBoard(0);
    SwitchSpeech(false);
    Narrator::Attach();
    host_->scene().PressKey(engine::Key::Right);
    host_->Step(3);
    host_->PressShortcut('t');
    host_->Step(2);
    EXPECT_TRUE(rec_->entries.empty()) << All();
}

}  // namespace
