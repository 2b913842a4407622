// The analytics fan-out: logs each report under its tag and hands it to the chosen services.
#include "sdk/analytics/AnalyticsManager.h"

#include <algorithm>
#include <sstream>

#include "engine/Scene.h"
#include "sdk/ads/AdBase.h"
#include "sdk/analytics/EventDefine.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/analytics/GaAnalytics.h"
#include "sdk/core/LumoAndroidUtils.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/LumoPrefs.h"
#include "sdk/core/Messenger.h"

namespace Lumo {

namespace {

// Spreads each game report over the registered analytics services. Init takes ownership of the
// services, starts them, replays the stored custom dimensions and subscribes to ad messages; only
// then does it mark the manager ready and announce it. Reports go through Chosen, which turns a
// mode into the list of receiving services. New custom dimension tags are collected in memory and
// written to the preferences when the application pauses.
void Log(const std::string& text) {
    LumoLog::Debug(AnalyticsManager::Tag, text);
}

// Stream formatting keeps the log short: 2.5 gives "2.5", where std::to_string would give
// "2.500000".
std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// Keeps each tag once, in the order of first use, so setting the same tag repeatedly does not
// lengthen the stored list.
void GaCustomDimension::Add(std::vector<std::string>& list, const std::string& s) {
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
}

// The caller owns the result and can hand it to Init. Services are only constructed here; Init
// starts them.
std::vector<std::unique_ptr<AnalyticsAbstract>> AnalyticsManager::DefaultServices(
    bool firebaseReady) {
    std::vector<std::unique_ptr<AnalyticsAbstract>> services;
    Log("GaAnalytics");
    services.push_back(std::make_unique<GaAnalytics>());
    if (firebaseReady) {
        Log("FirebaseAnalytics");
        services.push_back(std::make_unique<FirebaseAnalytics>(true));
    }
    return services;
}

// Runs once: a later call returns at once and its services are destroyed with the argument. An
// empty list keeps the services already held.
void AnalyticsManager::Init(std::vector<std::unique_ptr<AnalyticsAbstract>> items) {
    if (mIsReady) return;
    if (!items.empty()) mAnalyticsList = std::move(items);
    for (auto& service : mAnalyticsList) service->Init();
    // Must follow the services' Init, because it sends the stored tags to them.
    LoadCustomDimension();
    SubscribeAdMessages();
    LumoAndroidUtils::onOpenGooglePlayAppDetail = [](const std::string& name, int value) {
        if (auto* manager = AnalyticsManager::Instance())
            manager->OnEvent(name, static_cast<float>(value));
    };
    // Set before the broadcast, so a listener that calls LogGameTimeSpan in response is not turned
    // away.
    mIsReady = true;
    Messenger::Broadcast(MESSAGE_ANALYTICS_INIT);
}

void AnalyticsManager::SubscribeAdMessages() {
    Messenger::AddListener("MESSAGE_ADSDK_EVENT",
                           Callback<AdBase*, AdBase::AdEvent>([](AdBase* ad, AdBase::AdEvent e) {
                               // The manager is looked up when the message arrives rather than
                               // captured, so the listener does nothing if there is none by then.
                               // A null ad is reported with an empty type.
                               if (auto* manager = AnalyticsManager::Instance())
                                   manager->OnAdEvent(ad ? ad->ToString() : std::string(),
                                                      static_cast<int>(e), AdBase::AdEventName(e));
                           }));
    Messenger::AddListener("MESSAGE_ADSDK_ERROR_EVENT", Callback<AdSdkError>([](AdSdkError error) {
                               if (auto* manager = AnalyticsManager::Instance())
                                   manager->OnAdSdkErrorEvent(static_cast<int>(error));
                           }));
}

void AnalyticsManager::LoadCustomDimension() {
    // Without a readable stored record this starts from an empty one.
    mCustomDimension = LumoPrefs::LoadFromJson<GaCustomDimension>(PrefsKey_CustomDimension)
                           .value_or(GaCustomDimension{});
    // Iterates over a copy, so the setters called in the loops cannot change the lists being
    // walked. Passing false sends the tags to the services without marking them for saving, since
    // they just came from storage.
    const GaCustomDimension stored = mCustomDimension;
    for (const auto& tag : stored.customDimension01) SetCustomDimension01(tag, false);
    for (const auto& tag : stored.customDimension02) SetCustomDimension02(tag, false);
    for (const auto& tag : stored.customDimension03) SetCustomDimension03(tag, false);
}

// Undefine selects all services in list order. Another mode selects at most one, the first match,
// and an unmatched mode gives an empty list, so the report is logged but sent nowhere. The
// pointers are borrowed from mAnalyticsList and must not be kept.
std::vector<AnalyticsAbstract*> AnalyticsManager::Chosen(Mode mode) const {
    std::vector<AnalyticsAbstract*> chosen;
    for (const auto& service : mAnalyticsList) {
        if (mode == Mode::Undefine) {
            chosen.push_back(service.get());
        } else if (service->GetMode() == mode) {
            chosen.push_back(service.get());
            break;
        }
    }
    return chosen;
}

void AnalyticsManager::StartLevel(const std::string& level01, const std::string& level02) {
    Log("StartLevel level01: " + level01 + " ,level02: " + level02);
    for (auto* service : Chosen(Mode::Undefine)) service->StartLevel(level01, level02);
}

void AnalyticsManager::FailLevel(const std::string& level01, const std::string& level02) {
    Log("FailLevel level01: " + level01 + " ,level02: " + level02);
    for (auto* service : Chosen(Mode::Undefine)) service->FailLevel(level01, level02);
}

void AnalyticsManager::FinishLevel(const std::string& level01, const std::string& level02,
                                   int score) {
    Log("FinishLevel level01: " + level01 + " ,level02: " + level02 +
        ",score: " + std::to_string(score));
    for (auto* service : Chosen(Mode::Undefine)) service->FinishLevel(level01, level02);
}

void AnalyticsManager::BusinessEvent(const std::string& itemId, const std::string& currency,
                                     int amount, float price, const std::string& receipt) {
    Log("BusinessEvent itemId:" + itemId + ",amount:" + std::to_string(amount) +
        ",currency:" + currency + ",receipt:" + receipt);
    for (auto* service : Chosen(Mode::Undefine))
        service->OnBusinessEvent(itemId, currency, amount, price, receipt);
}

void AnalyticsManager::OnEvent(const std::string& eventName, Mode mode) {
    Log("OnEvent eventName : " + eventName);
    for (auto* service : Chosen(mode)) service->OnEvent(eventName);
}

void AnalyticsManager::OnEvent(const std::string& eventName, float value, Mode mode) {
    Log("OnEvent eventName : " + eventName + " ,value : " + FloatText(value));
    for (auto* service : Chosen(mode)) service->OnEvent(eventName, value);
}

// Sends the value as a single parameter named after the event: "skin" with "red" becomes event
// "skin" with skin = red. An empty value still makes one pair, so it passes the empty check of the
// overload below.
void AnalyticsManager::OnEvent(const std::string& eventName, const std::string& value, Mode mode) {
    OnEvent(eventName, EventValues{{eventName, value}}, mode);
}

void AnalyticsManager::OnEvent(const std::string& eventName, const EventValues& values, Mode mode) {
    // An empty parameter list drops the event entirely; use the overload without values for a
    // plain event.
    if (values.empty()) {
        Log("OnEvent values is empty, eventName: " + eventName);
        return;
    }
    Log("OnEvent eventName : " + eventName);
    for (auto* service : Chosen(mode)) service->OnEvent(eventName, values);
}

void AnalyticsManager::OnAdRecommendEvent(const std::string& eventName,
                                          const std::string& packageName) {
    std::string value = packageName;
    // std::remove only shifts the kept characters forward, and erase cuts off the leftover tail:
    // "com.example.game" becomes "comexamplegame".
    value.erase(std::remove(value.begin(), value.end(), '.'), value.end());
    for (auto* service : Chosen(Mode::Undefine)) service->OnRecommendEvent(eventName, value);
}

void AnalyticsManager::SetCustomDimension01(const std::string& tag, bool save) {
    Log("SetCustomDimension01 tag: " + tag);
    for (auto* service : Chosen(Mode::Undefine)) service->SetCustomDimension01(tag);
    // The services get the tag at once; saving only records it in memory and sets the flag that
    // OnApplicationPause checks.
    if (save) {
        mSaveCustomDimension = true;
        mCustomDimension.SetCustomDimension01(tag);
    }
}

void AnalyticsManager::SetCustomDimension02(const std::string& tag, bool save) {
    Log("SetCustomDimension02 tag: " + tag);
    for (auto* service : Chosen(Mode::Undefine)) service->SetCustomDimension02(tag);
    if (save) {
        mSaveCustomDimension = true;
        mCustomDimension.SetCustomDimension02(tag);
    }
}

void AnalyticsManager::SetCustomDimension03(const std::string& tag, bool save) {
    Log("SetCustomDimension03 tag: " + tag);
    for (auto* service : Chosen(Mode::Undefine)) service->SetCustomDimension03(tag);
    if (save) {
        mSaveCustomDimension = true;
        mCustomDimension.SetCustomDimension03(tag);
    }
}

void AnalyticsManager::OnAdEvent(const std::string& adType, int adEvent,
                                 const std::string& enumName) {
    Log("OnAdEvent : " + enumName);
    const auto name = EventDefine::AdEventForm(adEvent);
    // Ad events without a form and action in EventDefine are logged above but not sent.
    if (!name) return;
    Log(std::string("OnAdEvent adForm: ") + name->form + ",adAction:" + name->action +
        ",adType:" + adType);
    for (auto* service : Chosen(Mode::Undefine))
        service->OnAdEvent(name->form, name->action, adType);
}

void AnalyticsManager::OnAdSdkErrorEvent(int error) {
    // Error codes without an event key are dropped silently; the others go to all services as
    // plain events.
    if (const auto name = EventDefine::SdkErrorEventKey(error)) OnEvent(*name);
}

void AnalyticsManager::LogGameTimeSpan() {
    // The cast drops the fraction, so 1199.9 counts as 1199 and a threshold is met only when its
    // full second is reached.
    LogGameTimeSpan(static_cast<int>(engine::Time::time()));
}

// Each flag is cleared as its event is sent, so a milestone is not repeated on later calls. The
// checks are independent: a first call with a time beyond all three thresholds sends all the
// events still open. Calls before Init finishes leave the flags untouched, so those milestones are
// still sent later.
void AnalyticsManager::LogGameTimeSpan(int t) {
    if (!mIsReady) return;
    if (mLogGameTimeMore20m && t >= GameTimeMore20m) {
        mLogGameTimeMore20m = false;
        OnEvent("GameTimeMore20Min");
    }
    if (mLogGameTimeMore30m && t >= GameTimeMore30m) {
        mLogGameTimeMore30m = false;
        OnEvent("GameTimeMore30Min");
    }
    if (mLogGameTimeMore40m && t >= GameTimeMore40m) {
        mLogGameTimeMore40m = false;
        OnEvent("GameTimeMore40Min");
    }
}

void AnalyticsManager::Update() {
    // Polls the list directly rather than through Chosen, which would build a new vector on each
    // update.
    for (auto& service : mAnalyticsList) service->Poll();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    if (paused) {
        for (auto* service : Chosen(Mode::Undefine)) service->OnPause();
        // Written on pause rather than at each change, so several new tags cost one write. Tags
        // that were only replayed from storage do not set the flag and cause none.
        if (mSaveCustomDimension)
            LumoPrefs::SaveJsonData(PrefsKey_CustomDimension, mCustomDimension);
    } else {
        for (auto* service : Chosen(Mode::Undefine)) service->OnResume();
    }
}

}  // namespace Lumo
