// A data folder the game cannot write to: play goes on, and the player is told once, with one
// log line, not once per save.
#include <fstream>

#include "sdk/views/LumoCommonMsgDialog.h"
#include "tests/game/NormalModeFixture.h"

namespace e2e {
namespace {

class SaveFailureE2E : public NormalModeE2E {
protected:
    // Message dialogs open over the canvas (nothing here closes them).
    int MessagesShown() const {
        std::vector<Lumo::LumoCommonMsgDialog*> dialogs;
        control_->canvas->GetComponentsInChildren<Lumo::LumoCommonMsgDialog>(dialogs, true);
        return static_cast<int>(dialogs.size());
    }
    int SaveFailureLines() const {
        int count = 0;
        for (const auto& line : errors_) count += line.find("cannot save to") != std::string::npos;
        return count;
    }
};

TEST_F(SaveFailureE2E, AnUnwritableDataFolderIsToldOnceAndPlayGoesOn) {
    // A folder nobody can create, root included: its parent is a regular file.
    std::ofstream(folder_.dir / "blocker") << "x";
    engine::Platform::SetDataDir((folder_.dir / "blocker" / "data").string());
    Lumo::ResetSingletonsForTest();
    EXPECT_FALSE(engine::PlayerPrefs::OpenDefault());
    host_ = std::make_unique<engine::TestHost>();
    engine::ui::InstallTestDriver(*host_);
    control_ = game::BuildScene(host_->scene());
    ASSERT_NE(control_, nullptr);
    ASSERT_TRUE(host_->StepUntil([&] { return HomeShown() || MessagesShown() > 0; }, 10));
    host_->StepSeconds(1);
    EXPECT_EQ(MessagesShown(), 1);

    // Coins still count in memory; later failed saves stay quiet.
    const int coins = DataGameUser::Instance()->GetUserCoins();
    for (int i = 0; i < 5; ++i) {
        DataGameUser::Instance()->AddUserCoins(1);
        host_->Step();
    }
    host_->StepSeconds(1);
    EXPECT_EQ(DataGameUser::Instance()->GetUserCoins(), coins + 5);
    EXPECT_EQ(MessagesShown(), 1);
    EXPECT_EQ(SaveFailureLines(), 1);
    errors_.clear();  // the expected ones
}

}  // namespace
}  // namespace e2e
