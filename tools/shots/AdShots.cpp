// The adverts over the game, drawn for review.
#include "tools/shots/AdShots.h"

#include <chrono>
#include <thread>

#include "game/rules/Define.h"
#include "game/screens/UILevel.h"
#include "sdk/ads/AdSdk.h"

namespace adshots {

namespace {

// The ad network answers from its own thread in real time: each virtual frame leaves it a moment.
bool StepUntilAnswered(engine::TestHost& host, const std::function<bool()>& pred, double seconds) {
    return host.StepUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return pred();
        },
        seconds);
}

void StepSeconds(engine::TestHost& host, double seconds) {
    StepUntilAnswered(
        host, [] { return false; }, seconds);
}

}  // namespace

std::string WriteAdShots(engine::TestHost& host, UIControl& control, const WriteShot& write) {
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    if (ads == nullptr) return "no ad orchestration";
    // The first start asks for consent before any advert is requested.
    const std::string agree = "CanvasAd/UIGDPRConfirmDialog/Panel/Buttons/Agree";
    if (StepUntilAnswered(
            host, [&] { return host.IsActive(agree); }, 2)) {
        StepSeconds(host, 0.5);
        if (!host.Tap(agree)) return "the consent dialog's agree took no tap";
        StepSeconds(host, 1.0);
    }
    // The policy falls back to its local defaults after ten seconds; the network then loads.
    if (!StepUntilAnswered(
            host, [&] { return ads->IsVideoReady() && ads->IsInterstitialReady(); }, 30))
        return "no advert loaded";
    StepSeconds(host, 1.0);
    if (ads->VisibleBannerHeight() <= 0) return "no banner on home";
    write("ad_banner_home");

    if (!host.Tap("Canvas/UIHome/Bottom/Video/Button")) return "home's video button took no tap";
    if (!StepUntilAnswered(
            host, [&] { return host.IsActive("MediationNetwork/Rewarded"); }, 3))
        return "the rewarded video did not show";
    StepSeconds(host, 6.0);
    write("ad_rewarded");
    StepSeconds(host, 9.5);
    write("ad_rewarded_done");
    if (!host.Tap("MediationNetwork/Rewarded/Close")) return "the video's close took no tap";
    StepSeconds(host, 1.0);
    write("ad_rewarded_gift");
    host.PressBack();
    StepSeconds(host, 1.0);

    if (!StepUntilAnswered(
            host, [&] { return ads->IsInterstitialReady(); }, 10))
        return "no interstitial loaded";
    if (!ads->ShowInterstitial({}, nullptr)) return "the interstitial was refused";
    StepSeconds(host, 0.4);
    write("ad_break");
    StepSeconds(host, 1.0);
    if (!host.IsActive("MediationNetwork/Interstitial")) return "the interstitial did not show";
    write("ad_interstitial");
    StepSeconds(host, 5.0);
    write("ad_interstitial_closable");
    if (!host.Tap("MediationNetwork/Interstitial/Close"))
        return "the interstitial's close took no tap";
    StepSeconds(host, 1.0);
    write("ad_after");

    // Level select ends above the banner; the board has none.
    if (!host.Tap("Canvas/UIHome/Menu/Play")) return "home's play took no tap";
    StepSeconds(host, 1.5);
    write("ad_banner_levels");
    control.gameMode = Define::GameMode::normal;
    control.mPresentLevelId = 0;
    if (control.uiLevel) control.uiLevel->SetSonDialog(control.uiGame.Get());
    if (control.uiLevel) control.uiLevel->Close(true);
    StepSeconds(host, 4.0);
    if (ads->VisibleBannerHeight() > 0) return "a banner over the board";
    write("ad_board_no_banner");
    return "";
}

}  // namespace adshots
