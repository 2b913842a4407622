// The analytics fan-out: logs each report under its tag and hands it to the chosen services.
#include "sdk/analytics/AnalyticsManager.h"

#include <sstream>

#include "sdk/core/LumoLog.h"
#include "sdk/core/Messenger.h"

namespace Lumo {

namespace {

void Log(const std::string& text) {
    LumoLog::Debug(AnalyticsManager::Tag, text);
}

std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

void AnalyticsManager::Init(std::vector<std::unique_ptr<AnalyticsAbstract>> items) {
    if (mIsReady) return;
    mAnalyticsList = std::move(items);
    for (auto& service : mAnalyticsList) service->Init();
    mIsReady = true;
    Messenger::Broadcast(MESSAGE_ANALYTICS_INIT);
}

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

void AnalyticsManager::OnEvent(const std::string& eventName, Mode mode) {
    Log("OnEvent eventName : " + eventName);
    for (auto* service : Chosen(mode)) service->OnEvent(eventName);
}

void AnalyticsManager::OnEvent(const std::string& eventName, float value, Mode mode) {
    Log("OnEvent eventName : " + eventName + " ,value : " + FloatText(value));
    for (auto* service : Chosen(mode)) service->OnEvent(eventName, value);
}

void AnalyticsManager::OnEvent(const std::string& eventName, const std::string& value, Mode mode) {
    OnEvent(eventName, EventValues{{eventName, value}}, mode);
}

void AnalyticsManager::OnEvent(const std::string& eventName, const EventValues& values, Mode mode) {
    if (values.empty()) {
        Log("OnEvent values is empty, eventName: " + eventName);
        return;
    }
    Log("OnEvent eventName : " + eventName);
    for (auto* service : Chosen(mode)) service->OnEvent(eventName, values);
}

}  // namespace Lumo
