// The mediation network's ad views and consent dialog.
#include "services/MediationViews.h"

#include <algorithm>
#include <cmath>

#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Frame.h"

namespace services {

namespace {

// Runs the ad and consent views on screen: binds their widgets, fills them with a creative,
// advances their timers and turns button clicks into callbacks. The full-screen views add frame
// time to a shared elapsed counter in Update, redraw their countdown from it, and end through the
// base class's Finish, whose flag also stops further updates. The banner has no timer and only
// refits its headline. The consent view stands apart from the ad base and reports a single answer.
// Widgets that were not bound stay null and are skipped, so a layout may leave some out.
void SetText(engine::ui::Text* text, const std::string& value) {
    if (text != nullptr) text->text = value;
}

// Rounds up, so a countdown reads 1 until its time is up: 4.2 gives "5". The small subtraction
// keeps float error from adding a second, so 3.00005 gives "3" rather than "4", and negative input
// is clamped to "0".
std::string WholeSeconds(float seconds) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, seconds) - 1e-4f)));
}

}  // namespace

// --- MediationAdView ---

void MediationAdView::Awake() {
    if (mAction != nullptr) {
        mAction->onClick.AddListener([this] {
            // The handler is looked up at click time, so the owner may set or replace onClicked
            // after Awake has run.
            if (onClicked) onClicked();
        });
    }
}

void MediationAdView::SetCreative(const MediationCreative& creative) {
    SetText(mHeadline, creative.headline);
    SetText(mBody, creative.body);
    SetText(mActionText, creative.action);
    // Unlike the texts, which are overwritten even with empty strings, a picture or icon that is
    // unnamed or not found leaves the present one in place.
    if (mPicture != nullptr && !creative.picture.empty()) {
        const std::string file = engine::Resources::Locate(creative.picture, {".png", ".jpg"});
        if (!file.empty()) mPicture->LoadFromFile(file);
    }
    if (mIcon != nullptr && !creative.icon.empty()) {
        engine::Sprite sprite = engine::FindSprite(creative.icon);
        if (sprite) mIcon->sprite = sprite;
    }
}

void MediationAdView::SetPersonalised(bool personalised) {
    // Only a change of state touches the label, so repeated calls with false cannot append the
    // suffix twice. The flag starts as true, matching a label without the suffix.
    if (mPersonalised == personalised) return;
    mPersonalised = personalised;
    engine::GameObject* label = gameObject()->FindChild("TopBar/Label");
    auto* text = label != nullptr ? label->GetComponent<engine::ui::Text>() : nullptr;
    if (text == nullptr) return;
    const std::string suffix = " (non-personalised)";
    std::string value = text->text;
    if (!personalised) {
        // The suffix is taken off only if the label still ends with it, so text replaced in the
        // meantime is not cut short.
        value += suffix;
    } else if (value.size() >= suffix.size() &&
               value.compare(value.size() - suffix.size(), suffix.size(), suffix) == 0) {
        value.erase(value.size() - suffix.size());
    }
    SetText(text, value);
}

void MediationAdView::Finish() {
    if (mFinished) return;
    // Set before the callback, so a handler that closes the ad again returns at the check above
    // instead of recursing.
    mFinished = true;
    if (onClosed) onClosed();
}

void MediationAdView::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mPicture", mPicture);
    binder.Bind("mIcon", mIcon);
    binder.Bind("mHeadline", mHeadline);
    binder.Bind("mBody", mBody);
    binder.Bind("mAction", mAction);
    binder.Bind("mActionText", mActionText);
    binder.Bind("mPictureMotion", mPictureMotion);
}

// --- MediationInterstitialView ---

void MediationInterstitialView::Awake() {
    MediationAdView::Awake();
    if (mClose != nullptr) {
        mClose->onClick.AddListener([this] { Close(); });
        // Hidden until Update finds that closeDelay has passed.
        mClose->gameObject()->SetActive(false);
    }
    SetText(mCountdown, WholeSeconds(closeDelay));
}

void MediationInterstitialView::Update() {
    if (mFinished) return;
    mElapsed += engine::Time::deltaTime();
    if (mPictureMotion != nullptr) {
        // The scale swings between 0.96 and 1.04 and repeats about every 7.9 seconds (2π / 0.8).
        const float s = 1.0f + 0.04f * std::sin(mElapsed * 0.8f);
        mPictureMotion->rect().localScale = {s, s};
    }
    const bool closable = CanClose();
    // Button and countdown swap places on the same condition; comparing with activeSelf first
    // means SetActive is called only when the state differs.
    if (mClose != nullptr && mClose->gameObject()->activeSelf() != closable)
        mClose->gameObject()->SetActive(closable);
    if (mCountdown != nullptr) {
        if (mCountdown->gameObject()->activeSelf() == closable)
            mCountdown->gameObject()->SetActive(!closable);
        SetText(mCountdown, WholeSeconds(closeDelay - mElapsed));
    }
}

void MediationInterstitialView::Close() {
    // The delay is checked here as well as through the button's visibility, because Close is
    // public and can be called without a click.
    if (!CanClose()) return;
    Finish();
}

void MediationInterstitialView::BindFields(engine::FieldBinder& binder) {
    MediationAdView::BindFields(binder);
    binder.Bind("closeDelay", closeDelay);
    binder.Bind("mClose", mClose);
    binder.Bind("mCountdown", mCountdown);
}

// --- MediationRewardedView ---

void MediationRewardedView::Awake() {
    MediationAdView::Awake();
    if (mClose != nullptr) mClose->onClick.AddListener([this] { Close(); });
    // Fills in the countdown, bar and status before the first Update.
    Refresh();
}

void MediationRewardedView::Update() {
    if (mFinished) return;
    mElapsed += engine::Time::deltaTime();
    if (mPictureMotion != nullptr) {
        // A slow pan across the picture, like the opening shot of a trailer.
        const float t = std::min(1.0f, mElapsed / std::max(1.0f, duration));
        mPictureMotion->rect().localScale = {1.08f + 0.1f * t, 1.08f + 0.1f * t};
        mPictureMotion->rect().anchoredPosition = {-30.0f + 60.0f * t, 0};
    }
    if (!mRewarded && mElapsed >= duration) {
        // Set before the callback so the reward is reported once, and before Refresh so the same
        // frame shows the earned state. Closing early sets mFinished, which stops Update from ever
        // getting this far.
        mRewarded = true;
        if (onRewarded) onRewarded();
    }
    Refresh();
}

void MediationRewardedView::Refresh() {
    // A duration of zero or less counts as complete, which avoids dividing by zero.
    const float progress = duration > 0 ? std::clamp(mElapsed / duration, 0.0f, 1.0f) : 1.0f;
    if (mProgress != nullptr) mProgress->fillAmount = mRewarded ? 1.0f : progress;
    if (mRewarded) {
        // The countdown's parent is hidden, not just the text, so whatever else sits in that
        // container goes with it.
        if (mCountdown != nullptr && mCountdown->gameObject()->parent() != nullptr)
            mCountdown->gameObject()->parent()->SetActive(false);
        SetText(mStatus, "Reward earned! Close to collect.");
    } else {
        SetText(mCountdown, WholeSeconds(Remaining()));
        SetText(mStatus, "Reward in " + WholeSeconds(Remaining()) + " s");
    }
}

void MediationRewardedView::Close() {
    Finish();
}

void MediationRewardedView::BindFields(engine::FieldBinder& binder) {
    MediationAdView::BindFields(binder);
    binder.Bind("duration", duration);
    binder.Bind("mClose", mClose);
    binder.Bind("mCountdown", mCountdown);
    binder.Bind("mProgress", mProgress);
    binder.Bind("mStatus", mStatus);
}

// --- MediationBannerView ---

void MediationBannerView::Awake() {
    MediationAdView::Awake();
}

void MediationBannerView::Update() {
    FitHeadline();
}

void MediationBannerView::FitHeadline() {
    if (mHeadline == nullptr || mHeadline->gameObject()->scene() == nullptr) return;
    const float width = engine::ui::FrameOf(*mHeadline->gameObject()).size.x;
    // The fitted width starts at -1, so the first call gets past this check even with an empty
    // headline.
    if (mHeadline->text == mFittedHeadline && width == mFittedWidth) return;
    mFittedHeadline = mHeadline->text;
    mFittedWidth = width;
    // Read once, before any shrinking; taking the current size each time would make successive
    // fits compound.
    if (mHeadlineSize <= 0) mHeadlineSize = mHeadline->fontSize;
    // The layout size must be restored before measuring, since the ratio below assumes the text
    // was measured at that size. It also lets a shorter headline grow back.
    mHeadline->fontSize = mHeadlineSize;
    const float wanted = mHeadline->PreferredWidth();
    if (wanted <= width || wanted <= 0 || width <= 0) return;
    // With a layout size of 40 and a width of 300, a headline measuring 400 is set at 30; one
    // measuring 600 would need 20 but stops at the floor of 28.
    mHeadline->fontSize =
        std::max(mHeadlineSize * kHeadlineLeast, std::floor(mHeadlineSize * width / wanted));
}

void MediationBannerView::Place(MediationBannerPosition position, float height) {
    engine::RectTransform& rect = gameObject()->rect();
    const bool top = position == MediationBannerPosition::TopCenter;
    // Both anchors share one y, so sizeDelta's height is the strip's actual height, while x from 0
    // to 1 with no extra width spans the parent. The pivot on the same edge makes the strip extend
    // inwards from it.
    rect.anchorMin = {0, top ? 1.0f : 0.0f};
    rect.anchorMax = {1, top ? 1.0f : 0.0f};
    rect.pivot = {0.5f, top ? 1.0f : 0.0f};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, height};
}

void MediationBannerView::SetBackground(uint32_t rgba) {
    if (mBackground == nullptr) return;
    // Red is in the highest byte and alpha in the lowest: 0xFF800080 gives red 1, green about 0.5,
    // blue 0 and alpha about 0.5.
    mBackground->color =
        engine::Color{((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f,
                      ((rgba >> 8) & 0xFF) / 255.0f, (rgba & 0xFF) / 255.0f};
}

void MediationBannerView::BindFields(engine::FieldBinder& binder) {
    MediationAdView::BindFields(binder);
    binder.Bind("mBackground", mBackground);
}

// --- MediationConsentView ---

void MediationConsentView::Awake() {
    if (mAgree != nullptr) mAgree->onClick.AddListener([this] { Answer(true); });
    if (mDecline != nullptr) mDecline->onClick.AddListener([this] { Answer(false); });
}

void MediationConsentView::Answer(bool agreed) {
    // The first answer wins; later clicks on either button are ignored.
    if (mAnswered) return;
    mAnswered = true;
    if (onAnswer) onAnswer(agreed);
}

void MediationConsentView::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mAgree", mAgree);
    binder.Bind("mDecline", mDecline);
}

void RegisterMediationComponents() {
    // The static's initialiser runs once, so calling this function again registers nothing twice.
    static const bool registered = [] {
        engine::PrefabRegistry::Register<MediationInterstitialView>("MediationInterstitialView");
        engine::PrefabRegistry::Register<MediationRewardedView>("MediationRewardedView");
        engine::PrefabRegistry::Register<MediationBannerView>("MediationBannerView");
        engine::PrefabRegistry::Register<MediationConsentView>("MediationConsentView");
        return true;
    }();
    (void)registered;
}

}  // namespace services
