// The local mediation network's views: the interstitial, the rewarded video, the banner strip and
// the consent dialog, built from their layouts and filled with a house ad.
#pragma once

#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "services/MediationService.h"

namespace services {

// Shared by every ad view: the creative's picture, icon and texts, and the click on the ad.
class MediationAdView : public engine::Behaviour {
public:
    std::function<void()> onClicked;
    std::function<void()> onClosed;

    void SetCreative(const MediationCreative& creative);
    // A non-personalised ad says so in its top bar.
    void SetPersonalised(bool personalised);
    bool personalised() const { return mPersonalised; }
    void Awake() override;
    void BindFields(engine::FieldBinder& binder) override;
    const char* TypeName() const override { return "MediationAdView"; }

protected:
    // Ends the ad: the close handler runs once.
    void Finish();

    engine::ui::RawImage* mPicture = nullptr;
    engine::ui::Image* mIcon = nullptr;
    engine::ui::Text* mHeadline = nullptr;
    engine::ui::Text* mBody = nullptr;
    engine::ui::Text* mActionText = nullptr;
    engine::ui::Button* mAction = nullptr;
    engine::GameObject* mPictureMotion = nullptr;  // drifts slowly while the ad is up
    float mElapsed = 0;
    bool mFinished = false;
    bool mPersonalised = true;
};

// A full-screen interstitial: the close button appears after closeDelay seconds, with a countdown
// in its place until then. The back key closes it once it can be closed.
class MediationInterstitialView : public MediationAdView {
public:
    float closeDelay = 5;

    bool CanClose() const { return mElapsed >= closeDelay; }
    // The close button's action; nothing before it can be closed.
    void Close();

    void Awake() override;
    void Update() override;
    void BindFields(engine::FieldBinder& binder) override;
    const char* TypeName() const override { return "MediationInterstitialView"; }

private:
    engine::ui::Button* mClose = nullptr;
    engine::ui::Text* mCountdown = nullptr;
};

// A full-screen rewarded video: a countdown and a progress bar over `duration` seconds. Watched to
// the end it reports the reward once; the close button is there all along, and closing early ends
// the video without the reward.
class MediationRewardedView : public MediationAdView {
public:
    float duration = 15;
    std::function<void()> onRewarded;

    bool Rewarded() const { return mRewarded; }
    float Remaining() const { return mRewarded ? 0.0f : duration - mElapsed; }
    void Close();

    void Awake() override;
    void Update() override;
    void BindFields(engine::FieldBinder& binder) override;
    const char* TypeName() const override { return "MediationRewardedView"; }

private:
    void Refresh();

    engine::ui::Button* mClose = nullptr;
    engine::ui::Text* mCountdown = nullptr;
    engine::ui::Image* mProgress = nullptr;
    engine::ui::Text* mStatus = nullptr;
    bool mRewarded = false;
};

// The banner strip: a house ad across the screen's top or bottom edge.
class MediationBannerView : public MediationAdView {
public:
    void Place(MediationBannerPosition position, float height);
    void SetBackground(uint32_t rgba);
    void Awake() override;
    void Update() override;
    void BindFields(engine::FieldBinder& binder) override;
    const char* TypeName() const override { return "MediationBannerView"; }

private:
    // A headline wider than its place between the icon and the button is set smaller, down to
    // kHeadlineLeast of the layout's size, rather than losing its last words; measured again
    // only when the headline or its width change.
    static constexpr float kHeadlineLeast = 0.7f;
    void FitHeadline();
    engine::ui::Image* mBackground = nullptr;
    float mHeadlineSize = 0;  // the layout's size, read at the first fit
    std::string mFittedHeadline;
    float mFittedWidth = -1;
};

// The network's consent dialog: agree or decline personalised ads.
class MediationConsentView : public engine::Behaviour {
public:
    std::function<void(bool agreed)> onAnswer;

    void Answer(bool agreed);
    void Awake() override;
    void BindFields(engine::FieldBinder& binder) override;
    const char* TypeName() const override { return "MediationConsentView"; }

private:
    engine::ui::Button* mAgree = nullptr;
    engine::ui::Button* mDecline = nullptr;
    bool mAnswered = false;
};

}  // namespace services
