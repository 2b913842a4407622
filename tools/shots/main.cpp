// jadeloom-shots: plays the game headless and writes pictures of its screens for visual review:
// the loading screen, home, the options, level select, the skin screen and its confirmations, the
// board of a 144-tile level (also with the tile labels on), the pause dialog and the tips over it,
// the store and its confirmation, the board in each skin, the level-win dialog, and the daily
// challenge (its screen, a swipe, the help and the challenge win) on a calendar opened on 15 May
// 2024.
//
//   jadeloom-shots --out DIR [--level ID] [--size WxH] [--ads]
//
// With --ads only the adverts are drawn: the banner on home, a rewarded video, the ad-break overlay
// and an interstitial.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/TestHost.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Offscreen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "game/board/UIGame.h"
#include "game/controller/UIControl.h"
#include "game/dialogs/UITipNoMatch.h"
#include "game/records/DataComfort.h"
#include "game/records/DataLevelCsv.h"
#include "game/records/GameSaveData.h"
#include "game/rules/BoardRules.h"
#include "game/rules/Levels.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/views/CurrentTopDialog.h"
#include "services/MediationService.h"
#include "tools/shots/AdShots.h"
#include "tools/shots/DailyShots.h"
#include "tools/shots/EconomyShots.h"
#include "tools/shots/SdkShots.h"

namespace {

namespace fs = std::filesystem;

struct Shots {
    engine::TestHost host;
    std::unique_ptr<engine::sdl::OffscreenTarget> target;
    fs::path out;
    UIControl* control = nullptr;

    bool Until(const std::function<bool()>& pred, double seconds) {
        return host.StepUntil(pred, seconds);
    }
    bool Write(const std::string& name) {
        target->Render(host.scene());
        const std::string path = (out / (name + ".png")).string();
        const bool ok = target->SavePng(path);
        if (ok) std::printf("wrote %s\n", path.c_str());
        return ok;
    }
    UIGame* Board() const { return dynamic_cast<UIGame*>(control->uiGame.Get()); }
};

// The first normal level whose layout holds exactly `tiles` tiles, or -1.
int FirstLevelWith(size_t tiles) {
    DataLevelCsv* tables = DataLevelCsv::Instance();
    if (tables == nullptr) return -1;
    for (int id = 0; id < rules::kNormalLevels; ++id) {
        const rules::LevelLine line = rules::LineOfLevel(id);
        const auto rows = tables->GetLevelData("normal", line.chapter, line.level);
        if (board::LayoutTiles(rows).size() == tiles) return id;
    }
    return -1;
}

int Fail(const char* what) {
    std::fprintf(stderr, "jadeloom-shots: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Shots shots;
    int level = -1;
    int width = 720, height = 1280;
    bool adsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            shots.out = argv[++i];
        } else if (arg == "--level" && i + 1 < argc) {
            level = std::atoi(argv[++i]);
        } else if (arg == "--size" && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width >= 64 &&
                   height >= 64 && width <= 8192 && height <= 8192) {
            ++i;
        } else if (arg == "--ads") {
            adsOnly = true;
        } else {
            std::fprintf(stderr,
                         "usage: jadeloom-shots --out DIR [--level ID] [--size WxH] [--ads]\n");
            return 2;
        }
    }
    if (shots.out.empty()) return Fail("--out is required");
    fs::create_directories(shots.out);
    const fs::path data = shots.out / "data";
    fs::remove_all(data);
    engine::Platform::SetDataDir(data.string());
    engine::PlayerPrefs::Open((data / "prefs.db").string());
    // The local ad network fills every request, so the advert pictures are always there.
    fs::create_directories(data);
    std::ofstream(data / "mediation_network.json")
        << R"({"fillRate": 1, "networkErrorRate": 0, "seed": 1, "consentApplies": false})";
    engine::Platform::SetScreenSize(width, height);
    // One date for every run, so the calendar's pictures are the same each time.
    SetDateSource([] { return LocalDate{2024, 5, 15}; });

    auto fonts = std::make_shared<engine::sdl::FontLibrary>();
    engine::ui::SetTextMeasurer(std::make_shared<engine::sdl::TtfTextMeasurer>(fonts));
    shots.target = std::make_unique<engine::sdl::OffscreenTarget>(width, height, fonts);
    if (!shots.target->ok()) return Fail("no offscreen renderer");
    engine::ui::InstallTestDriver(shots.host);

    shots.control = game::BuildScene(shots.host.scene());
    if (shots.control == nullptr) return Fail("the scene could not be built");
    UIControl& control = *shots.control;
    shots.host.StepSeconds(0.6);
    shots.Write("loading");
    // The first start asks the privacy question before anything else.
    if (!shots.Until([&] { return shots.host.IsActive("CanvasAd/UIGDPRConfirmDialog"); }, 10))
        return Fail("the consent dialog did not show");
    shots.host.StepSeconds(0.6);
    if (!adsOnly) shots.Write("consent");
    if (!shots.host.Tap("CanvasAd/UIGDPRConfirmDialog/Panel/Buttons/Agree"))
        return Fail("the consent dialog's agree took no tap");
    if (!shots.Until([&] { return Lumo::CurrentTopDialog::Get() == control.uiHome.Get(); }, 10))
        return Fail("home did not show");
    shots.host.StepSeconds(0.5);
    // The first start asks about adverts and play reports: agreed, so the pictures are of the game.
    for (const char* root : {"CanvasAd", "Canvas"}) {
        const std::string agree = std::string(root) + "/UIGDPRConfirmDialog/Panel/Buttons/Agree";
        if (shots.host.Find(agree) != nullptr && shots.host.Tap(agree)) shots.host.StepSeconds(1);
    }
    shots.host.PressBack();  // the first start's login reward
    shots.host.StepSeconds(0.5);
    if (!adsOnly) {
        shots.Write("home");
        // The options over home, then closed again.
        control.ShowOption();
        shots.host.StepSeconds(1);
        shots.Write("options");
        shots.host.PressBack();
        shots.host.StepSeconds(1);
        if (!shots.host.Tap("Canvas/UIHome/Menu/Play")) return Fail("home's play took no tap");
        shots.host.StepSeconds(1);
        shots.Write("levels");
        shots.host.PressBack();
        if (!shots.Until([&] { return Lumo::CurrentTopDialog::Get() == control.uiHome.Get(); }, 5))
            return Fail("home did not show after level select");
        shots.host.StepSeconds(0.5);
    }
    const economy::WriteShot write = [&shots](const std::string& name) {
        return shots.Write(name);
    };
    if (adsOnly) {
        const std::string failed = adshots::WriteAdShots(shots.host, control, write);
        return failed.empty() ? 0 : Fail(failed.c_str());
    }
    if (!economy::WriteSkinShots(shots.host, control, write))
        return Fail("the skin pictures failed");
    // The video the skin shots' notice asked for is closed before the board is shown.
    if (services::MediationSdk::ShowingFullscreen() == services::MediationFullscreen::Rewarded) {
        shots.host.Tap("MediationNetwork/Rewarded/Close");
        shots.host.StepSeconds(1);
        // It paid its coins: the gift notice is taken.
        if (shots.host.IsActive("Canvas/UITipGetGift")) {
            shots.host.Tap("Canvas/UITipGetGift/Panel/Ok");
            shots.host.StepSeconds(1);
        }
    }
    if (services::MediationSdk::ShowingFullscreen() != services::MediationFullscreen::None)
        return Fail("a video is still showing before the board");

    if (level < 0) level = FirstLevelWith(144);
    if (level < 0) return Fail("no level of 144 tiles");
    std::printf("level id %d\n", level);
    control.gameMode = Define::GameMode::normal;
    control.mPresentLevelId = level;
    control.uiHome->SetSonDialog(control.uiGame.Get());
    control.uiHome->Close(true);
    if (!shots.Until([&] { return shots.Board() && shots.Board()->bottomToggleOn(); }, 10))
        return Fail("the board was not dealt");
    shots.host.StepSeconds(3.4);
    shots.Write("board");
    // The same board with the tile labels on.
    DataComfort comfort;
    comfort.cornerIndices = true;
    comfort.Save();
    shots.host.Step(2);
    shots.Write("board_labels");
    comfort.cornerIndices = false;
    comfort.Save();
    shots.host.Step(2);

    // Zoomed in twice with the + key and dragged to the left edge, then back to fit.
    for (int i = 0; i < 2; ++i) {
        shots.host.PressShortcut('+');
        shots.host.Step(1);
    }
    if (engine::GameObject* area = shots.host.Find("Canvas/UIGame/Area")) {
        const engine::Vec2 from = area->WorldPosition();
        engine::ui::TestDrag(shots.host, from, from + engine::Vec2{400, 0}, 0.3);
    }
    shots.host.Step(2);
    shots.Write("board_zoomed");
    for (int i = 0; i < 2; ++i) {
        shots.host.PressShortcut('-');
        shots.host.Step(1);
    }
    shots.host.Step(2);

    if (!shots.host.Tap("Canvas/UIGame/Top/Pause")) return Fail("the pause button took no tap");
    shots.host.StepSeconds(0.6);
    shots.Write("pause");
    shots.host.Tap("Canvas/UIPause/Panel/Resume");
    shots.host.StepSeconds(0.5);
    control.ShowNoMatch();
    shots.host.StepSeconds(0.6);
    shots.Write("nomatch");
    if (control.uiNoMatchDialog() != nullptr) control.uiNoMatchDialog()->Close(false);
    control.ShowVideoAddDiamonds();
    shots.host.StepSeconds(0.6);
    shots.Write("coinoffer");
    shots.host.PressBack();
    shots.host.StepSeconds(0.5);
    if (!economy::WriteStoreShots(shots.host, control, write))
        return Fail("the store pictures failed");

    // The win: level id 0, whose faces are all different pairs, cleared in dealing order by
    // tapping the tiles as a player would.
    UIGame* board = shots.Board();
    control.mPresentLevelId = 0;
    board->NextGame();
    if (!shots.Until([&] { return board->bottomToggleOn() && !board->uiMjList.empty(); }, 10))
        return Fail("level 0 was not dealt");
    while (!board->uiMjList.empty()) {
        // The pair dealt first among those left (the deal's order clears the board).
        const board::Board& state = board->mGame.Board();
        std::optional<std::array<int, 2>> next;
        for (const auto& pair : state.FreePairs()) {
            if (!next || state.Face(pair[0]) < state.Face((*next)[0])) next = pair;
        }
        if (!next) return Fail("no free pair left");
        engine::ui::TapObject(board->TileView((*next)[0])->mImage);
        shots.host.Step(2);
        engine::ui::TapObject(board->TileView((*next)[1])->mImage);
        shots.host.Step(4);
    }
    if (!shots.Until([&] { return control.uiLevelWinDialog() != nullptr; }, 5))
        return Fail("the win dialog did not open");
    shots.host.StepSeconds(1.5);
    // An interstitial may follow the win: closed as a player would, once it can be.
    if (shots.host.IsActive("CanvasAd/LumoAdsWindow"))
        shots.host.Tap("CanvasAd/LumoAdsWindow/Box/Frame/Close");
    if (shots.host.IsActive("MediationNetwork/Interstitial")) {
        shots.Until([&] { return shots.host.IsActive("MediationNetwork/Interstitial/Close"); }, 8);
        shots.host.Tap("MediationNetwork/Interstitial/Close");
    }
    shots.host.StepSeconds(1.5);
    shots.Write("win");

    if (!shots.host.Tap("Canvas/UILevelWin/Panel/Buttons/Levels"))
        return Fail("the win's level select button took no tap");
    shots.host.StepSeconds(1);
    // This run reached the board without passing level select, which home would have opened.
    control.uiLevel->parentDialog = control.uiHome.Get();
    if (!shots.host.Tap("Canvas/UILevel/Top/Back")) return Fail("level select's back took no tap");
    if (!shots.Until([&] { return Lumo::CurrentTopDialog::Get() == control.uiHome.Get(); }, 5))
        return Fail("home did not show again");
    shots.host.StepSeconds(0.5);
    const std::string sdk = sdkshots::WriteSdkShots(shots.host, control, write);
    if (!sdk.empty()) return Fail(sdk.c_str());
    // The daily pictures without interstitials over the boards they play.
    if (Lumo::AdSdk* ads = Lumo::AdSdk::Instance()) ads->isRemoveAdCallback = [] { return true; };
    const std::string daily = dailyshots::WriteDailyShots(
        shots.host, control, [&](const std::string& name) { return shots.Write(name); });
    if (!daily.empty()) return Fail(daily.c_str());
    return 0;
}
