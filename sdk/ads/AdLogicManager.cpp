// The SDK bootstrap.
#include "sdk/ads/AdLogicManager.h"

#include <memory>

#include "engine/Http.h"
#include "engine/Platform.h"
#include "engine/Prefab.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdMaxM.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/ConsentViews.h"
#include "sdk/ads/DataGDPRConfirm.h"
#include "sdk/ads/DefaultConfig.h"
#include "sdk/ads/EngineRemoteConfig.h"
#include "sdk/ads/FirebaseRemoteConfig.h"
#include "sdk/ads/LumoSdkSettings.h"
#include "sdk/ads/PackageInstalledUtils.h"
#include "sdk/ads/RemoteConfigProvider.h"
#include "sdk/ads/SelfAdViews.h"
#include "sdk/ads/SelfAdWrapper.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Messenger.h"
#include "sdk/core/Utils.h"
#include "sdk/views/LumoAdBreak.h"
#include "sdk/views/LumoCommonMsgDialog.h"
#include "sdk/views/LumoFloatDialog.h"
#include "sdk/views/LumoQuitWindow.h"

namespace Lumo {

namespace {

// Starts the advertising SDK in a fixed order. Init stores the host's choices, then either opens
// the consent dialog or goes straight to StartServices; that leads through OnFirebaseChecked to
// analytics, remote configuration, notifications and the InitAds routine. InitAds waits for the
// policy and the age answer before it hands the ad factory to AdSdk. Later calls, such as the
// quit, consent and upgrade dialogs, use the canvas stored by Init unless they are given their
// own, and do nothing without one. Flags guard both Init and StartServices, so each start step is
// taken once.
const char* Bool(bool v) {
    return v ? "True" : "False";
}

// A percent-encoded address ("%3A") decoded; a broken escape is kept as it is.
std::string PercentDecode(const std::string& text) {
    // Decodes in a single pass, so decoded text is not decoded again: "%2541" gives "%41", not
    // "A". A plus sign stays a plus sign.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Two more characters must follow the percent sign. In "ab%3" the sign is at 2 and the
        // size is 4, so 2 + 2 < 4 fails and the tail is copied unchanged.
        if (c == '%' && i + 2 < text.size()) {
            auto hex = [](char h) {
                if (h >= '0' && h <= '9') return h - '0';
                if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                return -1;
            };
            const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // For "%3A" hi is 3 and lo is 10, so 3 * 16 + 10 = 58, the character ':'.
                out += static_cast<char>(hi * 16 + lo);
                // Skips the two digits; the loop's own increment skips the percent sign.
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

void AdLogicManager::Init(engine::GameObject* canvas, float delayInitAds,
                          NotificationSettingCallback ntfSettingCallback, bool skipNtf,
                          bool autoShowBanner) {
    // A second call is ignored even while the consent dialog is still open, so its canvas,
    // callback and flags are dropped.
    if (mInited) return;
    InitSetting();
    LumoLog::IntegrationLog("Init...");
    // The arguments are kept in members because StartServices may run much later, from the
    // dialog's close callback, when this call has long returned.
    mCanvasGo = canvas;
    notificationSettingCallback = std::move(ntfSettingCallback);
    mInitSkipNtf = skipNtf;
    mInited = true;
    mDelayInitAds = delayInitAds;
    mAutoShowBanner = autoShowBanner;
    // Copied before any ad item exists; BannerSlotHeight reads the service's settings and needs no
    // instance.
    AdSdk::BANNER_SLOT_HEIGHT = AdMaxM::BannerSlotHeight();
    PackageInstalledUtils::Init(std::make_shared<LumoAndroidPlatformUtils>());
    // The player is asked before anything is reported or requested. Without a canvas there is
    // nowhere to ask: the services start and the unanswered record allows nothing personal.
    DataGDPRConfirm* consent = DataGDPRConfirm::Instance();
    // The null test on consent must stay ahead of GetGDPRFirstShow, which is called through that
    // pointer.
    if (askConsentAtFirstStart && consent != nullptr && consent->GetGDPRFirstShow() &&
        mCanvasGo != nullptr) {
        LumoLog::IntegrationLog("Init...GDPR consent asked first");
        auto* dialog =
            LumoFloatDialog::Create<UIGDPRConfirmDialog>(mCanvasGo, UIGDPRConfirmDialog::PREFAB);
        if (dialog != nullptr) {
            // The callback may run long after this call, so it holds a handle and checks it
            // instead of keeping a bare this.
            engine::Handle<AdLogicManager> self(this);
            dialog->afterCloseCallback = [self] {
                if (auto* m = self.Get()) m->StartServices();
            };
            dialog->Show(true);
            // Leaving here is what holds the services back until the dialog closes. If the dialog
            // could not be created, control falls through and they start at once.
            return;
        }
    }
    StartServices();
}

void AdLogicManager::InitSetting() {
    LumoLog::Info("InitSetting...");
    settings = LumoSdkSettings::Instance();
    // Without a settings object the remote-configuration mode and the log mask keep the values
    // they already had.
    if (settings != nullptr) {
        LumoLog::IntegrationLog(
            std::string("Setting, isDebugLogEnable : ") + Bool(settings->isDebugLogEnable) +
            " , isInfoLogEnable : " + Bool(settings->isInfoLogEnable) +
            " , isWarringLogEnable : " + Bool(settings->isWarringLogEnable) +
            " , isExceptionLogEnable : " + Bool(settings->isExceptionLogEnable) +
            " , remoteConfigMode : " + RemoteModeName(settings->remoteConfigMode) +
            " , isAdmobOpenbidding : " + Bool(settings->isAdmobOpenbidding));
        AdSdk::REMOTECONFIG_MODE = settings->remoteConfigMode;
        // The mask is built from nothing, so a switch that is off really removes its level: with
        // debug and exception on, the result is Enable_Debug | Enable_Error, and with all four off
        // it is Enable_None.
        int mask = LumoLog::Enable_None;
        if (settings->isDebugLogEnable) mask |= LumoLog::Enable_Debug;
        if (settings->isInfoLogEnable) mask |= LumoLog::Enable_Info;
        if (settings->isWarringLogEnable) mask |= LumoLog::Enable_Warning;
        if (settings->isExceptionLogEnable) mask |= LumoLog::Enable_Error;
        LumoLog::SetLogType(mask);
    }
    StartRoutine(ReadTestDevices());
}

void AdLogicManager::StartServices() {
    if (mServicesStarted) return;
    // Set before the work begins, so a repeated close callback cannot start analytics,
    // configuration and ads twice.
    mServicesStarted = true;
    LumoLog::IntegrationLog("Init...Firebase CheckAndFixDependenciesAsync...");
    // The desktop's Firebase-kind client has no dependencies to fetch: its answer is
    // "available", given here on the main thread.
    OnFirebaseChecked("available");
}

void AdLogicManager::OnFirebaseChecked(const std::string& status) {
    if (status != "available") {
        LumoLog::Error(LumoLog::TAG_INTEGRATION,
                       "Could not resolve all Firebase dependencies: " + status);
        // A failed check does not stop the start. It only leaves Firebase out of the analytics
        // services and the configuration sources below.
        mFirebaseReady = false;
    } else {
        mFirebaseReady = true;
    }
    LumoLog::IntegrationLog(std::string("Init...Firebase IsFirebaseRady: ") + Bool(mFirebaseReady));
    // The engine vendor's settings are fetched at start-up, whichever source the policy uses.
    EngineRemoteConfig::StartService();
    LumoLog::IntegrationLog("Init...InitAnalytics...");
    // Analytics that is already ready is left alone, with the services it was given then.
    if (auto* analytics = AnalyticsManager::Instance(); analytics && !analytics->isReady()) {
        LumoLog::IntegrationLog("GaAnalytics");
        if (mFirebaseReady) LumoLog::IntegrationLog("FirebaseAnalytics");
        analytics->Init(AnalyticsManager::DefaultServices(mFirebaseReady));
    }
    InitRemoteConfig();
    // The null argument keeps the callback that Init stored. With skipNtf the host can call
    // InitNotification itself later.
    if (!mInitSkipNtf) InitNotification(nullptr);
    StartRoutine(InitAds(mDelayInitAds, mAutoShowBanner));
}

void AdLogicManager::InitNotification(NotificationSettingCallback ntfSettingCallback) {
    // An empty callback does not erase the stored one; a new one replaces it before the
    // notification manager receives it.
    if (ntfSettingCallback) notificationSettingCallback = std::move(ntfSettingCallback);
    LumoLog::IntegrationLog("Init...NotificationManager...");
    if (auto* notifications = NotificationManager::Instance())
        notifications->Init(notificationSettingCallback);
}

void AdLogicManager::InitRemoteConfig() {
    LumoLog::IntegrationLog("Init...InitRemoteConfig...");
    AdConfig::Remotes remotes;
    // The sources are handed over in this order: defaults, engine, then Firebase when it is
    // usable. The list owns them and is moved into AdConfig, so it must not be used after that
    // call.
    remotes.push_back(std::make_unique<DefaultConfig>());
    remotes.push_back(std::make_unique<EngineRemoteConfig>());
    if (mFirebaseReady) remotes.push_back(std::make_unique<FirebaseRemoteConfig>());
    if (AdConfig* config = AdConfig::Instance()) config->Init(std::move(remotes));
}

bool AdLogicManager::PolicyWantsAgeGate() {
    AdConfig* policy = AdConfig::Instance();
    // An unready policy answers false, the same as a policy without a gate. InitAds therefore
    // waits for ready() before it asks.
    if (policy == nullptr || !policy->ready()) return false;
    return AdConfig::GetOptAsInt(policy->GetOpts("age_opts"), "gate", 0) > 0;
}

std::string AdLogicManager::PrivacyUrl() {
    AdConfig* policy = AdConfig::Instance();
    if (policy == nullptr || !policy->ready()) return {};
    return AdConfig::GetOptAsString(policy->GetOpts("age_opts"), "privacy", "");
}

engine::Routine AdLogicManager::InitAds(float delayInitAds, bool autoShowBanner) {
    // The frame scheduler resumes on the next frame whatever the wait value.
    (void)delayInitAds;
    co_await engine::NextFrame{};
    // The age is asked, where the policy wants it, before the first ad request.
    if (mCanvasGo != nullptr) {
        // The orchestration starts only after this wait, so the wait reports a late policy as
        // the orchestration's own would.
        AdConfig* policy = AdConfig::Instance();
        int waits = 0;
        // The wait has no upper limit. The late-policy message goes out once, when the count
        // equals the limit, and polling then continues until the policy is ready. Without a canvas
        // both this wait and the age gate are skipped.
        while (policy != nullptr && !policy->ready()) {
            co_await engine::Seconds{AdSdk::POLICY_POLL_SECONDS};
            if (++waits == AdSdk::POLICY_LATE_WAITS)
                Messenger::Broadcast<AdSdkError>("MESSAGE_ADSDK_ERROR_EVENT",
                                                 AdSdkError::fetch_remoteconfig_error);
        }
        AgeGateController* age = AgeGateController::Instance();
        if (age != nullptr && age->AgeGateOn() && PolicyWantsAgeGate()) {
            // The flag is shared between this routine and the dialog's callback, so it stays valid
            // for whichever of them lasts longer. The loop below checks it once a frame, and no ad
            // request starts until it is true.
            auto answered = std::make_shared<bool>(false);
            LumoAgeGate::ShowAgeGate(mCanvasGo, PrivacyUrl(), [answered] { *answered = true; });
            while (!*answered) co_await engine::NextFrame{};
        }
    }
    AdSdk* ads = AdSdk::Instance();
    if (ads == nullptr) co_return;
    engine::Handle<AdLogicManager> self(this);
    // Set before Init, so the orchestration already knows where to get its break overlay when it
    // starts. The handle yields null once this manager is gone.
    ads->SetAdBreakItemCallback([self] {
        AdLogicManager* manager = self.Get();
        return manager != nullptr ? manager->GetAdBreakItem() : nullptr;
    });
    ads->Init(mCanvasGo, &AdLogicManager::OnCreateAdItem, autoShowBanner);
    co_await engine::NextFrame{};
}

AdBase* AdLogicManager::OnCreateAdItem(const std::string& adProvider) {
    // Names are matched exactly, including case. An empty or unknown provider gives null, so the
    // caller has to check; a created item is a plain new object that this class does not keep.
    if (adProvider.empty()) return nullptr;
    if (adProvider == "own") return new SelfAdWrapper();
    if (adProvider == "maxm") return new AdMaxM();
    return nullptr;
}

engine::Routine AdLogicManager::ReadTestDevices() {
    // Started from Init, which may itself run inside another object's routine: the request
    // waits for the next frame, so the routine never finishes inside the call that starts it.
    co_await engine::NextFrame{};
    const engine::HttpRequestPtr request =
        engine::Http::Get(Utils::UriForStreamingAssets(TEST_DEVICES_FILE));
    auto done = [request] { return request->Done(); };
    co_await engine::WaitUntil{done};
    // A file that cannot be read is only logged at debug level, and the device list stays empty.
    if (!request->Ok()) {
        LumoLog::Debug(request->Error());
        co_return;
    }
    const std::string& text = request->Text();
    if (text.empty()) co_return;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        // Without a further line break nl is npos, the length becomes huge and substr stops at the
        // end of the text. "a\nb" gives "a" and "b"; "a\n" gives "a" and an empty last entry.
        mTestDevices.push_back(text.substr(start, nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

bool AdLogicManager::AnyFloatDialogOpen() const {
    // The canvas is used without a test here, so callers must make sure it is set, as ShowQuit
    // does. Dialogs that are inactive or already being destroyed do not count as open.
    std::vector<LumoFloatDialog*> open;
    mCanvasGo->GetComponentsInChildren<LumoFloatDialog>(open);
    for (LumoFloatDialog* dialog : open)
        if (dialog->gameObject()->activeInHierarchy() && !dialog->gameObject()->IsDestroying())
            return true;
    return false;
}

void AdLogicManager::ShowQuit() {
    if (mCanvasGo == nullptr || AnyFloatDialogOpen()) return;
    SelfAdCampaignPtr campaign = SelfAdWrapper::GetQuitSelfAdCampaign();
    if (campaign && SelfAdWrapper::IsShowSelfAd()) {
        // The handle is empty before the first use and after the dialog was destroyed; otherwise
        // the same dialog is used again.
        if (!uiQuitDialog.Get())
            uiQuitDialog = engine::Handle<SelfAdQuitDialog>(
                LumoFloatDialog::Create<SelfAdQuitDialog>(mCanvasGo, SelfAdQuitDialog::PREFAB));
        if (SelfAdQuitDialog* dialog = uiQuitDialog.Get()) {
            // Assigned on each show, so a reused dialog presents the campaign just fetched and not
            // the earlier one.
            dialog->adUnit = campaign;
            dialog->ShowQuitDialog();
            return;
        }
    }
    // Reached without a campaign, with self-promotion off, or when the promotion dialog could not
    // be created, so the player still gets a way to quit.
    if (!uiQuit.Get())
        uiQuit = engine::Handle<LumoQuitWindow>(LumoFloatDialog::Create<LumoQuitWindow>(mCanvasGo));
    if (LumoQuitWindow* quit = uiQuit.Get()) quit->Show(true);
}

bool AdLogicManager::CloseSelfAdDialog() {
    if (mCanvasGo == nullptr) return false;
    // Works on every LumoFloatDialog under the canvas, not just self-promotion ones. The list is
    // collected first, so closing a dialog cannot disturb the search through the hierarchy.
    std::vector<LumoFloatDialog*> open;
    mCanvasGo->GetComponentsInChildren<LumoFloatDialog>(open);
    bool closed = false;
    for (LumoFloatDialog* dialog : open) {
        if (!dialog->gameObject()->activeInHierarchy() || dialog->gameObject()->IsDestroying())
            continue;
        dialog->Close(false);
        closed = true;
    }
    return closed;
}

engine::GameObject* AdLogicManager::GetAdBreakItem() {
    // A host callback takes over completely: its result is returned as it is, even when null, and
    // the default prefab is not tried.
    if (adBreakItemCallback) return adBreakItemCallback();
    // The orchestration places the overlay under its canvas and shows it around each break.
    return engine::Prefab::Instantiate("Prefabs/LumoAdBreak");
}

void AdLogicManager::ShowGDPRDialog(engine::GameObject* canvas) {
    DataGDPRConfirm* consent = DataGDPRConfirm::Instance();
    if (consent == nullptr || !consent->GetGDPRFirstShow()) return;
    ShowGDPRDialogAgain(canvas);
}

void AdLogicManager::ShowGDPRDialogAgain(engine::GameObject* canvas) {
    // Unlike the dialog opened by Init, this one gets no close callback, so closing it does not
    // start the services.
    if (canvas == nullptr) canvas = mCanvasGo;
    if (canvas == nullptr) return;
    if (auto* dialog =
            LumoFloatDialog::Create<UIGDPRConfirmDialog>(canvas, UIGDPRConfirmDialog::PREFAB))
        dialog->Show(true);
}

void AdLogicManager::ShowUpgradeDialog(engine::GameObject* canvas) {
    if (canvas == nullptr) canvas = mCanvasGo;
    AdConfig* policy = AdConfig::Instance();
    if (policy == nullptr || canvas == nullptr) return;
    const AdOpts opts = policy->GetOpts("app_opts");
    // Missing options become 0 and an empty address, and ShowUpgrade shows nothing for 0.
    ShowUpgrade(AdConfig::GetOptAsInt(opts, "force_redirect", 0),
                AdConfig::GetOptAsString(opts, "redirect_url", ""), canvas);
}

LumoCommonMsgDialog* AdLogicManager::ShowUpgrade(int forceRedirect, const std::string& redirectUrl,
                                                 engine::GameObject* canvas) {
    if (canvas == nullptr) return nullptr;
    const std::string url = PercentDecode(redirectUrl);
    // Runs when the button is pressed, after this function has returned, so it holds its own copy
    // of the address. The link is tested at that moment; a refused address still shows the prompt,
    // but the press only logs a warning.
    auto open = [url] {
        if (LumoSelfAdUtils::IsOpenableLink(url)) {
            engine::Platform::OpenUrl(url);
        } else {
            LumoLog::Warning("Upgrade address refused (not http, https or market): " + url);
        }
    };
    const std::string title = "Upgrade";
    const std::string text = "There is a New Version Available. \n Get new Version now!";
    if (forceRedirect == 3) return LumoCommonMsgDialog::Show(title, text, open, canvas);
    // The additional empty callback belongs to the cancel choice, which needs no action here. For
    // the value 3 it is left out.
    if (forceRedirect == 2)
        return LumoCommonMsgDialog::Show(
            title, text, open, [] {}, canvas);
    return nullptr;
}

}  // namespace Lumo
