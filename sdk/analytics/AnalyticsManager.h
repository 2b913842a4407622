// Every analytics report of the game and the SDK, fanned out to the analytics services; ad events
// and ad SDK errors from the message bus, custom dimensions kept across runs, play-time events.
//
// Before Init the service list is empty and every report is dropped (after its log line).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsAbstract.h"
#include "sdk/core/LumoJson.h"
#include "sdk/core/Singleton.h"

namespace Lumo {

// The custom dimensions given with save = true, stored under "Lumo_CustomDimension".
struct GaCustomDimension {
    std::vector<std::string> customDimension01, customDimension02, customDimension03;
    LUMO_JSON_RECORD(GaCustomDimension, customDimension01, customDimension02, customDimension03)

    // Appends s to the list of that number (1 to 3) unless it is there already.
    void SetCustomDimension01(const std::string& s) { Add(customDimension01, s); }
    void SetCustomDimension02(const std::string& s) { Add(customDimension02, s); }
    void SetCustomDimension03(const std::string& s) { Add(customDimension03, s); }

private:
    static void Add(std::vector<std::string>& list, const std::string& s);
};

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    using Mode = AnalyticsAbstract::Mode;

    static constexpr const char* Tag = "[Lumo.ANALYTICS]";
    static constexpr const char* MESSAGE_ANALYTICS_INIT = "MESSAGE_ANALYTICS_INIT";
    static constexpr const char* PrefsKey_CustomDimension = "Lumo_CustomDimension";
    static constexpr int GameTimeMore20m = 1200;
    static constexpr int GameTimeMore30m = 1800;
    static constexpr int GameTimeMore40m = 2400;

    // The services the bootstrap starts: GameAnalytics, then Firebase when its client is usable.
    static std::vector<std::unique_ptr<AnalyticsAbstract>> DefaultServices(bool firebaseReady);

    // Once only: takes the services (in reporting order), initialises each, hands the stored
    // custom dimensions to them, listens to the ad system's messages, sets isReady and broadcasts
    // "MESSAGE_ANALYTICS_INIT". A later call does nothing.
    void Init(std::vector<std::unique_ptr<AnalyticsAbstract>> items);
    bool isReady() const { return mIsReady; }

    void StartLevel(const std::string& level01, const std::string& level02 = "");
    void FailLevel(const std::string& level01, const std::string& level02 = "");
    // The score only reaches the log.
    void FinishLevel(const std::string& level01, const std::string& level02 = "", int score = 0);
    void FinishLevel(const std::string& level01, int score) { FinishLevel(level01, "", score); }

    void BusinessEvent(const std::string& itemId, const std::string& currency, int amount,
                       float price, const std::string& receipt);

    void OnEvent(const std::string& eventName, Mode mode = Mode::Undefine);
    void OnEvent(const std::string& eventName, float value, Mode mode = Mode::Undefine);
    // The one-entry map eventName -> value.
    void OnEvent(const std::string& eventName, const std::string& value,
                 Mode mode = Mode::Undefine);
    void OnEvent(const std::string& eventName, const char* value, Mode mode = Mode::Undefine) {
        OnEvent(eventName, std::string(value), mode);
    }
    void OnEvent(const std::string& eventName, const EventValues& values,
                 Mode mode = Mode::Undefine);

    // A self-promotion click: the package name without its dots.
    void OnAdRecommendEvent(const std::string& eventName, const std::string& packageName);

    void SetCustomDimension01(const std::string& tag, bool save);
    void SetCustomDimension02(const std::string& tag, bool save);
    void SetCustomDimension03(const std::string& tag, bool save);

    // An ad event (its AdEvent value) of the adapter named adType ("maxm", "own"); enumName is the
    // value's name, for the log. Events without a form and action send nothing.
    void OnAdEvent(const std::string& adType, int adEvent, const std::string& enumName);
    // An ad SDK error (its AdSdkError value): "SdkError:..." for the errors that have a name.
    void OnAdSdkErrorEvent(int error);

    // Once per run each: "GameTimeMore20Min", "GameTimeMore30Min", "GameTimeMore40Min" when the
    // application has run 20, 30 and 40 minutes. Nothing before Init.
    void LogGameTimeSpan();
    void LogGameTimeSpan(int secondsSinceStart);

    const std::vector<std::unique_ptr<AnalyticsAbstract>>& analyticsList() const {
        return mAnalyticsList;
    }
    const GaCustomDimension& customDimension() const { return mCustomDimension; }

    void Update() override;
    void OnApplicationPause(bool paused) override;
    const char* TypeName() const override { return "AnalyticsManager"; }

private:
    // Undefine: every service; any other mode: the first service of that mode, if any.
    std::vector<AnalyticsAbstract*> Chosen(Mode mode) const;
    void LoadCustomDimension();
    void SubscribeAdMessages();

    GaCustomDimension mCustomDimension;
    bool mSaveCustomDimension = false;
    std::vector<std::unique_ptr<AnalyticsAbstract>> mAnalyticsList;
    bool mIsReady = false;
    bool mLogGameTimeMore20m = true;
    bool mLogGameTimeMore30m = true;
    bool mLogGameTimeMore40m = true;
};

}  // namespace Lumo
