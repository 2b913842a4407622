// The SDK's own screens for jadeloom-shots: the self-promotion interstitial, the quit dialog with
// a campaign, the gift icon on home, the age gate and the upgrade prompt.
#include "tools/shots/SdkShots.h"

#include <chrono>
#include <thread>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/screens/UIHome.h"
#include "sdk/ads/AdLogicManager.h"
#include "sdk/ads/ConsentViews.h"
#include "sdk/ads/SelfAd.h"
#include "sdk/ads/SelfAdViews.h"
#include "sdk/ads/SelfAdWrapper.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoCommonMsgDialog.h"

namespace sdkshots {

namespace {

template <class T>
T* OpenUnder(engine::GameObject* canvas) {
    if (canvas == nullptr) return nullptr;
    for (const auto& child : canvas->Children())
        if (child->activeInHierarchy() && !child->IsDestroying())
            if (T* view = child->GetComponent<T>()) return view;
    return nullptr;
}

}  // namespace

std::string WriteSdkShots(engine::TestHost& host, UIControl& control, const WriteShot& write) {
    // The campaigns that ship with the game: wait for the "own" item and its pictures.
    if (!host.StepUntil(
            [] {
                Lumo::SelfAd* store = Lumo::SelfAd::Instance();
                if (!Lumo::SelfAdWrapper::IsShowSelfAd() || store == nullptr) return false;
                for (const auto& c : store->GetAllAds())
                    if (!c->IsIconLoaded() || !c->IsPortraitLoaded()) return false;
                return store->isConfigRead() && !store->GetAllAds().empty();
            },
            20))
        return "the self-promotion campaigns did not load";

    // Home again, with the gift icon of the first recommended campaign.
    if (control.uiHome.Get() == nullptr) return "no home screen";
    auto* gift = control.uiHome.Get()->gameObject()->GetComponentInChildren<Lumo::UIGiftIcon>(true);
    if (gift == nullptr) return "home has no gift icon";
    gift->ShowAdIcon();
    // The icon's picture is read by the download worker in real time.
    host.StepUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return gift->uiGift != nullptr && gift->uiGift->texture != nullptr;
        },
        5);
    host.StepSeconds(0.5);
    if (!host.IsActive("Canvas/UIHome/Top/GiftIcon/Gift")) return "the gift icon did not show";
    write("home_gift");

    // The self-promotion interstitial, as the gift icon's tap opens it.
    if (gift->uiGiftBtn == nullptr) return "the gift icon has no button";
    if (!engine::ui::TapObject(gift->uiGiftBtn->gameObject())) return "the gift icon took no tap";
    if (!host.StepUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // real-time reads
                auto* view = OpenUnder<Lumo::SelfAdInterstitial>(control.canvasAd);
                return view != nullptr && view->uiAdImage->gameObject()->activeSelf();
            },
            5))
        return "the self-promotion interstitial did not show";
    host.StepSeconds(0.6);
    write("selfad_interstitial");
    if (auto* view = OpenUnder<Lumo::SelfAdInterstitial>(control.canvasAd)) view->Close(false);
    host.StepSeconds(0.5);

    // The quit dialog with a campaign (the home screen's back key).
    host.PressBack();
    if (!host.StepUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // real-time reads
                auto* quit = OpenUnder<Lumo::SelfAdQuitDialog>(control.canvasAd);
                return quit != nullptr && quit->uiChild->activeSelf();
            },
            5))
        return "the self-promotion quit dialog did not show";
    host.StepSeconds(0.6);
    write("quit_selfad");
    if (auto* quit = OpenUnder<Lumo::SelfAdQuitDialog>(control.canvasAd)) quit->Close(false);
    host.StepSeconds(0.5);

    // The age gate, the slider moved to 27.
    Lumo::LumoAgeGate* gate = Lumo::LumoAgeGate::ShowAgeGate(control.canvasAd, "", nullptr);
    if (gate == nullptr) return "the age gate did not show";
    host.StepSeconds(0.5);
    gate->TapAt(27 / 100.0f * 2 * Lumo::LumoAgeGate::TAP_HALF_WIDTH -
                Lumo::LumoAgeGate::TAP_HALF_WIDTH);
    host.StepSeconds(0.2);
    write("agegate");
    gate->Close(false);
    host.StepSeconds(0.5);

    // The upgrade prompt with its two buttons.
    auto* upgrade = Lumo::AdLogicManager::ShowUpgrade(2, "https%3A%2F%2Fexample.invalid%2Fapp",
                                                      control.canvasAd);
    if (upgrade == nullptr) return "the upgrade prompt did not show";
    host.StepSeconds(0.6);
    write("upgrade");
    upgrade->Close(false);
    host.StepSeconds(0.5);
    return {};
}

}  // namespace sdkshots
