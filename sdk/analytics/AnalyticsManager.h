// Every analytics report of the game and the SDK, fanned out to the analytics services.
//
// Before Init the service list is empty and every report is dropped (after its log line).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsAbstract.h"
#include "sdk/core/Singleton.h"

namespace Lumo {

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    using Mode = AnalyticsAbstract::Mode;

    static constexpr const char* Tag = "[Lumo.ANALYTICS]";
    static constexpr const char* MESSAGE_ANALYTICS_INIT = "MESSAGE_ANALYTICS_INIT";

    // Once only: takes the services (in reporting order), initialises each, sets isReady and
    // broadcasts "MESSAGE_ANALYTICS_INIT". A later call does nothing.
    void Init(std::vector<std::unique_ptr<AnalyticsAbstract>> items);
    bool isReady() const { return mIsReady; }

    void StartLevel(const std::string& level01, const std::string& level02 = "");
    void FailLevel(const std::string& level01, const std::string& level02 = "");
    // The score only reaches the log.
    void FinishLevel(const std::string& level01, const std::string& level02 = "", int score = 0);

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

    const std::vector<std::unique_ptr<AnalyticsAbstract>>& analyticsList() const {
        return mAnalyticsList;
    }

    const char* TypeName() const override { return "AnalyticsManager"; }

private:
    // Undefine: every service; any other mode: the first service of that mode, if any.
    std::vector<AnalyticsAbstract*> Chosen(Mode mode) const;

    std::vector<std::unique_ptr<AnalyticsAbstract>> mAnalyticsList;
    bool mIsReady = false;
};

}  // namespace Lumo
