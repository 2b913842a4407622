// The SDK's front door: started once by the game with the canvas that ads and SDK dialogs use.
// It asks for the player's privacy answers first, then brings up analytics, remote
// configuration, notifications and the ad orchestration; it owns the quit, upgrade, consent and
// age-gate dialogs.
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "sdk/analytics/NotificationManager.h"
#include "sdk/core/Callback.h"
#include "sdk/core/Singleton.h"

namespace Lumo {

class AdBase;
class LumoCommonMsgDialog;
class LumoQuitWindow;
class SelfAdQuitDialog;
struct LumoSdkSettings;

using AdLogicGetAdBreakItemCallback = std::function<engine::GameObject*()>;

class AdLogicManager : public Singleton<AdLogicManager> {
public:
    static constexpr const char* TEST_DEVICES_FILE = "test_devices.txt";

    void Init(engine::GameObject* canvas) { Init(canvas, 0.0f, nullptr, false, true); }
    void Init(engine::GameObject* canvas, bool autoShowBanner) {
        Init(canvas, 0.0f, nullptr, false, autoShowBanner);
    }
    void Init(engine::GameObject* canvas, float delayInitAds) {
        Init(canvas, delayInitAds, nullptr, false, true);
    }
    void Init(engine::GameObject* canvas, NotificationSettingCallback ntfSettingCallback) {
        Init(canvas, 0.0f, std::move(ntfSettingCallback), false, true);
    }
    // The full start, in this order: settings and log mask; the consent dialog on the first
    // start (nothing below runs before its answer); the Firebase dependency check; analytics;
    // remote configuration; notifications unless skipNtf; then, once the policy is ready and
    // after the age gate where the policy asks for it, the ad orchestration. Only the first
    // call has an effect.
    virtual void Init(engine::GameObject* canvas, float delayInitAds,
                      NotificationSettingCallback ntfSettingCallback, bool skipNtf,
                      bool autoShowBanner);
    void InitNotification(NotificationSettingCallback ntfSettingCallback);

    // The quit flow: nothing without a canvas or while a floating dialog is open under it;
    // otherwise the self-promotion quit dialog when a campaign has a picture for this
    // orientation and self-promotion is on, else the plain quit window.
    void ShowQuit();
    // Closes every open floating dialog under the canvas; true when there was one.
    bool CloseSelfAdDialog();
    engine::GameObject* GetAdBreakItem();
    // The consent dialog under canvas (the ad canvas when none), when not shown yet.
    void ShowGDPRDialog(engine::GameObject* canvas = nullptr);
    // The consent dialog again, whatever was answered before (the privacy entry of Options).
    void ShowGDPRDialogAgain(engine::GameObject* canvas = nullptr);
    void ShowUpgradeDialog() { ShowUpgradeDialog(nullptr); }
    void ShowUpgradeDialog(engine::GameObject* canvas);
    // The upgrade prompt for a force_redirect value (3: "Ok" only; 2: "Cancel" and "Ok"; any
    // other: nothing) and its address (percent-encoded); null when nothing was shown.
    static LumoCommonMsgDialog* ShowUpgrade(int forceRedirect, const std::string& redirectUrl,
                                            engine::GameObject* canvas);
    // The ad item factory given to the orchestration.
    static AdBase* OnCreateAdItem(const std::string& adProvider);

    bool inited() const { return mInited; }
    engine::GameObject* canvasGo() const { return mCanvasGo; }
    bool initSkipNtf() const { return mInitSkipNtf; }
    // The remote-configuration client's dependencies are usable (decided once, at start-up).
    bool FirebaseReady() const { return mFirebaseReady; }
    // The services have been started (after the consent answer).
    bool servicesStarted() const { return mServicesStarted; }
    const std::vector<std::string>& testDevices() const { return mTestDevices; }

    static inline const LumoSdkSettings* settings = nullptr;
    // Whether Init asks for consent at the first start before it starts the services. A host
    // that asks in its own way (and the screen tests, which start the game many times) turns it
    // off; the unanswered record then allows nothing personal.
    static inline bool askConsentAtFirstStart = true;
    AdLogicGetAdBreakItemCallback adBreakItemCallback;

    // The policy asks for the age before the first ad request (age_opts/gate above 0; 0, the
    // default, asks nothing).
    static bool PolicyWantsAgeGate();
    // The age gate's privacy page: the policy's age_opts/privacy, else "".
    static std::string PrivacyUrl();

    const char* TypeName() const override { return "AdLogicManager"; }

private:
    void InitSetting();
    void StartServices();
    void OnFirebaseChecked(const std::string& status);
    void InitRemoteConfig();
    engine::Routine InitAds(float delayInitAds, bool autoShowBanner);
    engine::Routine ReadTestDevices();
    bool AnyFloatDialogOpen() const;

    engine::GameObject* mCanvasGo = nullptr;
    bool mInited = false;
    bool mInitSkipNtf = false;
    bool mFirebaseReady = false;
    bool mServicesStarted = false;
    bool mAutoShowBanner = true;
    float mDelayInitAds = 0;
    NotificationSettingCallback notificationSettingCallback;
    engine::Handle<SelfAdQuitDialog> uiQuitDialog;
    engine::Handle<LumoQuitWindow> uiQuit;
    std::vector<std::string> mTestDevices;
};

}  // namespace Lumo
