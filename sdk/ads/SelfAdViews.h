// The self-promotion views: the full-screen interstitial ("LumoAdsWindow"), the quit dialog with
// a campaign ("LumoAdQuit") and the gift icon that the home screen and the win dialog carry.
#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "sdk/ads/SelfAdCampaign.h"
#include "sdk/core/Callback.h"
#include "sdk/views/LumoFloatDialog.h"

namespace Lumo {

// Leaves room for a banner of BANNER_HEIGHT on the banner's side of a content box, measured from
// the box's size in its layout each time (so repeated shows do not shrink it further).
class BannerRoom {
public:
    void Apply(engine::GameObject* box);

private:
    bool mKnown = false;
    engine::Vec2 mPos, mSize;
};

class SelfAdInterstitial : public LumoFloatDialog {
public:
    static constexpr const char* PREFAB = "LumoAdsWindow";

    engine::GameObject* boxRectTrans = nullptr;
    engine::ui::RawImage* uiAdImage = nullptr;
    engine::ui::Button* uiCloseBtn = nullptr;
    engine::ui::Button* uiAdImageBtn = nullptr;
    bool isPortrait = true;
    SelfAdCampaignPtr adUnit;
    std::string tracking;

    void Awake() override;
    // Stores cb as the after-close callback (when given), hides the picture and loads the
    // campaign's picture for the orientation into it; the picture shows once loaded.
    void ShowAdInterstitial(Callback<> cb);
    // Reports the tap, opens the campaign's store link and closes.
    void OnAdClick();

    const char* TypeName() const override { return "SelfAdInterstitial"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    void BeforeShow() override;

private:
    BannerRoom mRoom;
};

class SelfAdQuitDialog : public LumoFloatDialog {
public:
    static constexpr const char* PREFAB = "LumoAdQuit";

    engine::GameObject* boxRectTrans = nullptr;
    engine::ui::RawImage* uiAdImage = nullptr;
    engine::ui::Button* uiCloseBtn = nullptr;
    engine::ui::Button* uiMoreBtn = nullptr;
    engine::ui::Button* uiExitBtn = nullptr;
    engine::ui::Button* uiAdImg = nullptr;
    bool isPortrait = true;
    SelfAdCampaignPtr adUnit;
    engine::GameObject* uiChild = nullptr;

    void Awake() override;
    // Hides uiChild, shows the dialog and loads the campaign's picture; uiChild shows once the
    // picture is ready.
    void ShowQuitDialog();
    void OnAdClick();
    // Closes the dialog and leaves the game (Utils::QuitApplication).
    void Exit();

    const char* TypeName() const override { return "SelfAdQuitDialog"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    void BeforeShow() override;

private:
    BannerRoom mRoom;
};

class UIGiftIcon : public engine::Behaviour {
public:
    engine::GameObject* uiGiftGo = nullptr;
    engine::ui::RawImage* uiGift = nullptr;
    engine::ui::Button* uiGiftBtn = nullptr;
    bool oneTime = false;
    SelfAdCampaignPtr currentCampaign;
    static constexpr double kLookAgainSeconds = 1.0;

    void Awake() override;
    // While shown without a campaign (the campaigns or their icons had not arrived yet, or
    // self-promotion was not on yet), looks again once a second, so the icon appears on the
    // screen that is showing, not only the next time it is shown.
    void Update() override;
    // Hides the icon, then shows the next recommended campaign's icon when self-promotion is on
    // and one is usable.
    void ShowAdIcon();
    void OnAdIconClick();

    const char* TypeName() const override { return "UIGiftIcon"; }
    void BindFields(engine::FieldBinder& binder) override;

private:
    double mNextLook = 0;
    bool mUsedOnce = false;
};

// Opens a campaign's store link when its scheme is one the game opens (http, https, market).
class LumoSelfAdUtils {
public:
    // Opens the campaign's store link; with tellUnder, a link no program opens is told to the
    // player in a message under it, with the address. False when the link is refused.
    static bool OpenAd(const SelfAdCampaignPtr& adUnit, engine::GameObject* tellUnder = nullptr);
    static bool IsOpenableLink(const std::string& url);
};

// Registers the views for their layouts.
void RegisterSelfAdViews();

}  // namespace Lumo
