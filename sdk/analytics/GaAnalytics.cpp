// Reports turned into GameAnalytics-kind events.
#include "sdk/analytics/GaAnalytics.h"

#include <cmath>

#include "engine/Platform.h"
#include "sdk/ads/LumoSdkSettings.h"
#include "sdk/analytics/AnalyticsConsent.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/LumoLog.h"

namespace Lumo {

namespace {
// Turns the SDK's analytics reports into events of a GameAnalytics-kind client: levels become
// progression events, purchases business events, and the rest design events whose ids are parts
// joined by colons. Init starts the client and sets isReady, but the report methods here do not
// test that flag and hand everything straight to the client. Batching is left to the client,
// driven through Poll and OnPause.
services::AnalyticsClientOptions DefaultOptions(const std::string& service) {
    auto options =
        services::AnalyticsClientOptions::FromSettings(service, engine::Platform::DataDir());
    // The SDK settings supply the collector address only when the service settings left it empty.
    if (options.collectorUrl.empty())
        if (const LumoSdkSettings* settings = LumoSdkSettings::Instance())
            options.collectorUrl = settings->analyticsCollectorUrl;
    options.consent = [] { return AnalyticsConsent::Given(); };
    return options;
}
}  // namespace

GaAnalytics::GaAnalytics() : GaAnalytics(DefaultOptions("ga")) {}

GaAnalytics::GaAnalytics(services::AnalyticsClientOptions options)
    : mClient(std::make_unique<services::GameAnalyticsClient>(std::move(options))) {}

void GaAnalytics::Init() {
    mClient->Initialize();
    isReady = true;
}

void GaAnalytics::StartLevel(const std::string& level01, const std::string& level02) {
    mClient->AddProgressionEvent("Start", level01, level02);
}

void GaAnalytics::FinishLevel(const std::string& level01, const std::string& level02, int score) {
    // The score goes along only in this overload; the other one sends the same "Complete" event
    // without it.
    mClient->AddProgressionEvent("Complete", level01, level02, score);
}

void GaAnalytics::FinishLevel(const std::string& level01, const std::string& level02) {
    mClient->AddProgressionEvent("Complete", level01, level02);
}

void GaAnalytics::FailLevel(const std::string& level01, const std::string& level02) {
    mClient->AddProgressionEvent("Fail", level01, level02);
}

void GaAnalytics::OnEvent(const std::string& eventName) {
    mClient->AddDesignEvent(eventName);
}

void GaAnalytics::OnEvent(const std::string& eventName, float value) {
    mClient->AddDesignEvent(eventName, static_cast<double>(value));
}

void GaAnalytics::OnEvent(const std::string& eventName, const EventValues& values) {
    std::string id = eventName;
    int taken = 0;
    for (const auto& entry : values) {
        // GameAnalytics design ids hold at most five parts, so a one-part name leaves room for
        // four values.
        if (taken == 4) break;
        // An empty value would make an empty id part, so it is skipped and does not use up one of
        // the four places.
        if (entry.second.empty()) continue;
        // Only the values enter the id, the keys are dropped: "Shop" with the values "a", "" and
        // "b" becomes "Shop:a:b".
        id += ":" + entry.second;
        ++taken;
    }
    LumoLog::Debug(AnalyticsManager::Tag, "GA OnEvent:" + id);
    mClient->AddDesignEvent(id);
}

void GaAnalytics::OnAdEvent(const std::string& adForm, const std::string& adAction,
                            const std::string& adType) {
    mClient->AddDesignEvent(adForm + ":" + adAction + ":" + adType);
}

void GaAnalytics::OnRecommendEvent(const std::string& eventName, const std::string& value) {
    // Name and value are joined first, so this goes out as a plain design event without a number.
    OnEvent(eventName + ":" + value);
}

void GaAnalytics::OnBusinessEvent(const std::string& itemId, const std::string& currency,
                                  int amount, float price, const std::string& receipt) {
    (void)amount;
    // Cents, halves rounded to the even neighbour.
    const int cents = static_cast<int>(std::nearbyint(static_cast<double>(price) * 100.0));
    // Rounding matters because 4.99f widens to about 4.98999977, or 498.999977 cents: it gives 499
    // where a bare cast would give 498. The item id fills two arguments, and amount is not sent.
    mClient->AddBusinessEvent(currency, cents, itemId, itemId, "GooglePlay", receipt);
}

void GaAnalytics::SetCustomDimension01(const std::string& s) {
    // The three setters differ only in the slot number, 1 to 3, they pass on.
    mClient->SetCustomDimension(1, s);
}
void GaAnalytics::SetCustomDimension02(const std::string& s) {
    mClient->SetCustomDimension(2, s);
}
void GaAnalytics::SetCustomDimension03(const std::string& s) {
    mClient->SetCustomDimension(3, s);
}

void GaAnalytics::Poll() {
    mClient->client().Poll();
}

void GaAnalytics::OnPause() {
    mClient->client().SealPending();
}

}  // namespace Lumo
