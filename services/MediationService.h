// The local mediation network and its client library: SDK start with a key, per-unit loading
// with a fill rate, full-screen house ads, banners, muting and the consent dialog.
//
// Calls are made on the main thread. The network keeps its timers in game time (loads complete
// after a short delay, a banner refreshes itself) and shows its ads as views over the game on its
// own top-most canvas. Every event is delivered on the client's delivery thread, never on the
// main thread, one at a time and in the order the network produced it; a handler that needs the
// main thread must hand its work over itself. The events of one frame have been delivered by the
// end of that frame (the network's object waits for its thread in its late update).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace services {

// What the network says about one ad.
struct MediationAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED", "BANNER"
    std::string networkName;
    std::string creativeIdentifier;
    double revenue = 0;        // in dollars, per impression
    bool personalised = true;  // served with the player's consent to personalised ads
};

struct MediationErrorInfo {
    int code = 0;
    std::string message;
};

// Error codes the network reports.
namespace MediationErrorCode {
constexpr int kNoFill = 204;
constexpr int kNetworkError = -1000;
constexpr int kNotInitialized = -5001;
constexpr int kInvalidSdkKey = -5002;
constexpr int kInvalidAdUnit = -5603;
constexpr int kAdNotReady = -24;
constexpr int kFullscreenAdAlreadyShowing = -23;
}  // namespace MediationErrorCode

struct MediationReward {
    std::string label;
    int amount = 0;
};

enum class MediationConsentDialogState { Unknown, Applies, DoesNotApply };

// Handed to the SDK-initialised handlers.
struct MediationSdkConfiguration {
    MediationConsentDialogState consentDialogState = MediationConsentDialogState::Unknown;
    std::string countryCode;
    bool isSuccessfullyInitialized = false;
    // The consent the game passed before the start: without it every ad is non-personalised.
    bool hasUserConsent = false;
};

enum class MediationBannerPosition { TopCenter, BottomCenter };

// A list of handlers that may be added and removed on any thread; Invoke calls a copy of the
// list, so a handler may add or remove handlers while it runs.
template <class... Args>
class MediationEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++nextId_, std::move(handler));
        return nextId_;
    }
    MediationEvent& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    void Invoke(const Args&... args) const {
        std::vector<std::pair<int, Handler>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& entry : copy) entry.second(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 0;
};

// The events of one ad format.
struct MediationAdEvents {
    MediationEvent<std::string, MediationAdInfo> OnAdLoadedEvent;
    MediationEvent<std::string, MediationErrorInfo> OnAdLoadFailedEvent;
    MediationEvent<std::string, MediationAdInfo> OnAdDisplayedEvent;
    MediationEvent<std::string, MediationErrorInfo, MediationAdInfo> OnAdDisplayFailedEvent;
    MediationEvent<std::string, MediationAdInfo> OnAdClickedEvent;
    MediationEvent<std::string, MediationAdInfo> OnAdHiddenEvent;
    MediationEvent<std::string, MediationAdInfo> OnAdRevenuePaidEvent;
    // Rewarded ads only: the ad was watched to the end.
    MediationEvent<std::string, MediationReward, MediationAdInfo> OnAdReceivedRewardEvent;
    // Banners only.
    MediationEvent<std::string, MediationAdInfo> OnAdExpandedEvent;
    MediationEvent<std::string, MediationAdInfo> OnAdCollapsedEvent;

    void Clear();
};

// One house ad the network can serve, drawn from the game's own art.
struct MediationCreative {
    std::string id;
    std::string headline;
    std::string body;
    std::string picture;  // a picture resource ("Pictures/5"), shown whole
    std::string icon;     // a sprite reference ("Mahjongs/MahjongIcon:Mahjong_Fruit")
    std::string action;   // the call-to-action label
};

// How the network behaves. Read from the resource "Text/mediation_network.json", then from
// "mediation_network.json" in the data folder when that file exists (its keys win).
struct MediationSettings {
    double initDelay = 0.5;     // seconds from InitializeSdk to the SDK-initialised event
    double loadDelayMin = 0.6;  // seconds a load takes, drawn in [min, max]
    double loadDelayMax = 1.8;
    double fillRate = 1.0;              // share of loads that find an ad, 0..1
    double networkErrorRate = 0;        // share of loads that fail with a network error, 0..1
    double interstitialCloseDelay = 5;  // seconds before an interstitial can be closed
    double rewardedDuration = 15;       // seconds a rewarded video runs
    double bannerRefresh = 45;          // seconds between banner refreshes; 0: never
    float bannerHeight = 112;           // canvas units of the banner strip
    bool consentApplies = false;        // the player is in a region where consent applies
    std::string countryCode = "US";
    std::string rewardLabel = "coins";
    int rewardAmount = 10;
    double revenuePerImpression = 0.002;
    uint32_t seed = 0;  // 0: a new seed each run
    // SDK keys the network accepts; empty: any non-empty key.
    std::vector<std::string> sdkKeys;
    std::vector<MediationCreative> creatives;

    // Parses the JSON text over `base`; unknown keys are ignored, values of the wrong type keep
    // base's value. False (base left as it was) when the text is not a JSON object.
    static bool Parse(const std::string& jsonText, MediationSettings& base, std::string* error);
    // The shipped settings with the data folder's file over them; a damaged file is logged and
    // skipped.
    static MediationSettings Load();
};

// Which full-screen ad is on screen.
enum class MediationFullscreen { None, Interstitial, Rewarded, Consent };

// The client library. Every operation is made on the main thread of a running scene.
class MediationSdk {
public:
    static MediationEvent<MediationSdkConfiguration>& OnSdkInitializedEvent();
    static MediationAdEvents& Interstitial();
    static MediationAdEvents& Rewarded();
    static MediationAdEvents& Banner();

    static void SetSdkKey(const std::string& sdkKey);
    // Starts the SDK; the SDK-initialised event follows after a short delay. A second call
    // does nothing.
    static void InitializeSdk();
    static bool IsInitialized();
    static void SetMuted(bool muted);
    static bool IsMuted();

    static void LoadInterstitial(const std::string& adUnitIdentifier);
    static bool IsInterstitialReady(const std::string& adUnitIdentifier);
    static void ShowInterstitial(const std::string& adUnitIdentifier);

    static void LoadRewardedAd(const std::string& adUnitIdentifier);
    static bool IsRewardedAdReady(const std::string& adUnitIdentifier);
    static void ShowRewardedAd(const std::string& adUnitIdentifier);

    // Creates (and starts loading) a banner; it stays hidden until ShowBanner.
    static void CreateBanner(const std::string& adUnitIdentifier, MediationBannerPosition position);
    // Colour as 0xRRGGBBAA (0 is fully transparent).
    static void SetBannerBackgroundColor(const std::string& adUnitIdentifier, uint32_t rgba);
    static void ShowBanner(const std::string& adUnitIdentifier);
    static void HideBanner(const std::string& adUnitIdentifier);

    // The game's answer to personalised ads. Until it is set, and after a refusal, the network
    // serves only non-personalised ads (the answer is not kept: the game passes it each start).
    static void SetHasUserConsent(bool hasConsent);
    static bool HasUserConsent();

    // The network's own consent flow: a dialog whose answer is kept in the data folder.
    static void ShowConsentDialog();
    // The stored answer: 1 agreed, 0 declined, -1 not asked.
    static int ConsentAnswer();

    // What is on screen now (the game and its tests read these).
    static MediationFullscreen ShowingFullscreen();
    // The banner strip's height in canvas units while a banner is on screen, else 0.
    static float VisibleBannerHeight();

    // Replaces the settings (tests; the settings are otherwise loaded at InitializeSdk).
    static void SetSettings(const MediationSettings& settings);
    static MediationSettings Settings();

    // Blocks until every event produced so far has been delivered (tests).
    static void WaitForDeliveries();
    // Stops the delivery thread, drops every handler, unit, view and setting (tests).
    static void ResetForTest();
};

// Registers the network's views for its layouts; called by InitializeSdk.
void RegisterMediationComponents();

}  // namespace services
