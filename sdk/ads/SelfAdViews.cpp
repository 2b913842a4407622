// The self-promotion views.
#include "sdk/ads/SelfAdViews.h"

#include "sdk/views/LumoLinkOpener.h"

#include "engine/Platform.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/SelfAdWrapper.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/EventDefine.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Utils.h"
#include "sdk/views/UIUtils.h"

namespace Lumo {

namespace {

// Shows self-promotion campaigns in three places: a full-screen interstitial, a quit dialog and a
// gift icon. Each view takes a local picture path from its campaign, loads it in a routine and
// reveals the picture's object only from the completion callback. Both dialogs need adUnit set by
// their caller beforehand, while the icon pulls its own campaign from SelfAdWrapper and polls
// until it gets one. Taps are reported to analytics; the dialogs then open the store link, and the
// icon opens the interstitial instead. Button and load callbacks hold engine handles and test
// them, so a view that has gone is skipped.
const char* Bool(bool v) {
    return v ? "True" : "False";
}

// Dereferences the campaign without a test, so callers check for null first. Without an analytics
// manager the tap goes unreported.
void Report(const char* event, const SelfAdCampaignPtr& campaign) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->OnAdRecommendEvent(event, campaign->id);
}

}  // namespace

void BannerRoom::Apply(engine::GameObject* box) {
    if (box == nullptr) return;
    engine::RectTransform& r = box->rect();
    // The first call records the layout's own position and size; every call restores them before
    // subtracting, so the banner height comes off once however often the view is shown.
    if (!mKnown) {
        mKnown = true;
        mPos = r.anchoredPosition;
        mSize = r.sizeDelta;
    }
    r.anchoredPosition = mPos;
    r.sizeDelta = mSize;
    const float h = SelfAdWrapper::BANNER_HEIGHT;
    switch (AdSdk::BANNER_POSITION) {
        case AdBannerPosition::Bottom:
            r.sizeDelta.y -= h;
            // Shrinking moves both edges toward the pivot, so the shift puts the far edge back.
            // With height 100 and pivot 0.5, each edge moves in by 50 and the box then rises by
            // 50: the top stays put and the bottom ends 100 higher.
            r.anchoredPosition.y += h * r.pivot.y;
            break;
        case AdBannerPosition::Top:
            r.sizeDelta.y -= h;
            // The mirror case: with pivot 0.5 the box drops by 50, so its bottom edge stays and
            // its top comes down by 100.
            r.anchoredPosition.y -= h * (1 - r.pivot.y);
            break;
        case AdBannerPosition::Custom:
            break;
    }
}

bool LumoSelfAdUtils::IsOpenableLink(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "market://"})
        if (url.rfind(scheme, 0) == 0) return url.size() > std::string_view(scheme).size();
    return false;
}

bool LumoSelfAdUtils::OpenAd(const SelfAdCampaignPtr& adUnit, engine::GameObject* tellUnder) {
    if (!adUnit) return false;
    if (!IsOpenableLink(adUnit->url)) {
        LumoLog::Warning("SelfAd store link refused (not http, https or market): " + adUnit->url);
        return false;
    }
    // On this path true only means that the link was accepted and handed on; without tellUnder the
    // result is the platform's own answer.
    if (tellUnder != nullptr) {
        LumoLinkOpener::Open(adUnit->url, adUnit->url, tellUnder);
        return true;
    }
    return engine::Platform::OpenUrl(adUnit->url);
}

// ---- SelfAdInterstitial ----

void SelfAdInterstitial::Awake() {
    engine::Handle<SelfAdInterstitial> self(this);
    SetBtnOnClick(uiCloseBtn, [self] {
        if (auto* v = self.Get()) v->Close(true);
    });
    SetBtnOnClick(uiAdImageBtn, [self] {
        if (auto* v = self.Get()) v->OnAdClick();
    });
}

void SelfAdInterstitial::BeforeShow() {
    mRoom.Apply(boxRectTrans);
}

void SelfAdInterstitial::ShowAdInterstitial(Callback<> cb) {
    // An empty cb leaves an earlier callback in place.
    if (cb) afterCloseCallback = cb;
    if (uiAdImage != nullptr) uiAdImage->gameObject()->SetActive(false);
    if (!adUnit || uiAdImage == nullptr) return;
    engine::Handle<engine::ui::RawImage> image(uiAdImage);
    // With no picture loaded for the orientation the path passed here is "". The image object was
    // hidden above and comes back only through the callback.
    StartRoutine(UIUtils::SetTexture(uiAdImage, adUnit->GetInterstitial(isPortrait), [image] {
        if (auto* i = image.Get()) i->gameObject()->SetActive(true);
    }));
}

void SelfAdInterstitial::OnAdClick() {
    if (!adUnit) return;
    Report(EventDefine::AD_RECOMMEND_INTERSTITIAL, adUnit);
    LumoLog::Debug("OnAdClick : " + adUnit->url);
    // The message goes under the parent because this view closes on the next line. The result is
    // ignored, so the view closes for a refused link too.
    LumoSelfAdUtils::OpenAd(adUnit, gameObject()->parent());
    Close(true);
}

void SelfAdInterstitial::BindFields(engine::FieldBinder& binder) {
    binder.Bind("boxRectTrans", boxRectTrans);
    binder.Bind("uiAdImage", uiAdImage);
    binder.Bind("uiCloseBtn", uiCloseBtn);
    binder.Bind("uiAdImageBtn", uiAdImageBtn);
    binder.Bind("isPortrait", isPortrait);
}

// ---- SelfAdQuitDialog ----

void SelfAdQuitDialog::Awake() {
    engine::Handle<SelfAdQuitDialog> self(this);
    auto close = [self] {
        if (auto* v = self.Get()) v->Close(true);
    };
    SetBtnOnClick(uiCloseBtn, close);
    SetBtnOnClick(uiMoreBtn, close);
    SetBtnOnClick(uiExitBtn, [self] {
        if (auto* v = self.Get()) v->Exit();
    });
    SetBtnOnClick(uiAdImg, [self] {
        if (auto* v = self.Get()) v->OnAdClick();
    });
}

void SelfAdQuitDialog::BeforeShow() {
    mRoom.Apply(boxRectTrans);
}

void SelfAdQuitDialog::ShowQuitDialog() {
    if (uiChild != nullptr) uiChild->SetActive(false);
    // Shown before the campaign is checked, so the player gets the dialog and its exit button even
    // when there is nothing to promote; uiChild then stays hidden.
    Show(true);
    if (!adUnit || uiAdImage == nullptr) return;
    engine::Handle<engine::GameObject> child(uiChild);
    StartRoutine(UIUtils::SetTexture(uiAdImage, adUnit->GetInterstitial(isPortrait), [child] {
        if (auto* c = child.Get()) c->SetActive(true);
    }));
}

void SelfAdQuitDialog::OnAdClick() {
    if (!adUnit) return;
    Report(EventDefine::AD_RECOMMEND_QUIT, adUnit);
    LumoLog::Debug("OnAdClick : " + adUnit->url);
    LumoSelfAdUtils::OpenAd(adUnit, gameObject()->parent());
    Close(true);
}

void SelfAdQuitDialog::Exit() {
    Close(true);
    Utils::QuitApplication();
}

void SelfAdQuitDialog::BindFields(engine::FieldBinder& binder) {
    binder.Bind("boxRectTrans", boxRectTrans);
    binder.Bind("uiAdImage", uiAdImage);
    binder.Bind("uiCloseBtn", uiCloseBtn);
    binder.Bind("uiMoreBtn", uiMoreBtn);
    binder.Bind("uiExitBtn", uiExitBtn);
    binder.Bind("uiAdImg", uiAdImg);
    binder.Bind("isPortrait", isPortrait);
    binder.Bind("uiChild", uiChild);
}

// ---- UIGiftIcon ----

void UIGiftIcon::Awake() {
    if (uiGiftGo != nullptr) uiGiftGo->SetActive(false);
    engine::Handle<UIGiftIcon> self(this);
    LumoView::SetBtnOnClick(uiGiftBtn, [self] {
        if (auto* v = self.Get()) v->OnAdIconClick();
    });
}

void UIGiftIcon::Update() {
    // Polling ends once a campaign is held, even if its picture is still loading, and after a
    // one-time icon has been used.
    if (currentCampaign || mUsedOnce || uiGiftGo == nullptr) return;
    const double now = engine::Time::time();
    if (now < mNextLook) return;
    // Set before the on/off test so that a switched-off state is also asked only once a second: a
    // look at 12.3 allows the next at 13.3. The initial 0 lets the first frame look at once.
    mNextLook = now + kLookAgainSeconds;
    if (!SelfAdWrapper::IsShowSelfAd()) return;
    ShowAdIcon();
}

void UIGiftIcon::ShowAdIcon() {
    // An explicit call makes a used one-time icon available again.
    mUsedOnce = false;
    mNextLook = engine::Time::time() + kLookAgainSeconds;
    if (uiGiftGo != nullptr) uiGiftGo->SetActive(false);
    // Dropping the old campaign before the tests below lets Update keep looking if this attempt
    // finds none.
    currentCampaign.reset();
    const bool on = SelfAdWrapper::IsShowSelfAd();
    if (!on) {
        LumoLog::Debug(std::string("AdSdk.Instance.IsShowSelfAd() : ") + Bool(on));
        return;
    }
    // Each successful call also rotates the recommended list, so repeated calls go through the
    // usable campaigns in turn.
    currentCampaign = SelfAdWrapper::GetRecommendCampaign();
    if (!currentCampaign || uiGiftGo == nullptr) return;
    // Nothing shows until the picture is there: an empty picture is a flat grey square.
    if (uiGift == nullptr) return;
    engine::Handle<engine::GameObject> gift(uiGiftGo);
    engine::Handle<engine::ui::RawImage> icon(uiGift);
    StartRoutine(UIUtils::SetTexture(uiGift, currentCampaign->GetIconUnit(), [gift, icon] {
        engine::ui::RawImage* picture = icon.Get();
        // The callback alone does not prove that a picture arrived, so the texture is tested as
        // well.
        if (auto* g = gift.Get(); g != nullptr && picture != nullptr && picture->texture)
            g->SetActive(true);
    }));
}

void UIGiftIcon::OnAdIconClick() {
    LumoLog::Debug(std::string("OnAdIconClick") + Bool(!currentCampaign));
    if (currentCampaign) {
        SelfAdWrapper::ShowCampaign(currentCampaign, "IconInterstitial");
        // Must come before ShowAdIcon below, which replaces currentCampaign; otherwise the tap
        // would be credited to the next campaign.
        Report(EventDefine::AD_RECOMMEND_ICON, currentCampaign);
    }
    if (oneTime) {
        if (uiGiftGo != nullptr) uiGiftGo->SetActive(false);
        // Keeps Update from bringing the icon back; the next explicit ShowAdIcon clears it.
        mUsedOnce = true;
    } else {
        ShowAdIcon();
    }
}

void UIGiftIcon::BindFields(engine::FieldBinder& binder) {
    binder.Bind("uiGiftGo", uiGiftGo);
    binder.Bind("uiGift", uiGift);
    binder.Bind("uiGiftBtn", uiGiftBtn);
    binder.Bind("oneTime", oneTime);
}

void RegisterSelfAdViews() {
    using engine::PrefabRegistry;
    PrefabRegistry::Register<SelfAdInterstitial>("SelfAdInterstitial");
    PrefabRegistry::Register<SelfAdQuitDialog>("SelfAdQuitDialog");
    PrefabRegistry::Register<UIGiftIcon>("UIGiftIcon");
}

}  // namespace Lumo
