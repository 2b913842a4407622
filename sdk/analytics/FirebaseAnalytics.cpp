// Reports turned into Firebase-kind events.
#include "sdk/analytics/FirebaseAnalytics.h"

#include "engine/Platform.h"
#include "sdk/ads/LumoSdkSettings.h"
#include "sdk/analytics/AnalyticsConsent.h"

namespace Lumo {

namespace {
// Passes the SDK's analytics reports to a Firebase-kind client as named events with JSON
// parameters. The constructor only stores the readiness it was told and builds the client; Init
// copies that flag into isReady, and the report methods drop what they get while it is false. Poll
// and OnPause go to the client whatever the flag says.
services::AnalyticsClientOptions DefaultOptions() {
    auto options =
        services::AnalyticsClientOptions::FromSettings("firebase", engine::Platform::DataDir());
    // The address from the service settings wins; the SDK settings only fill an empty one, and it
    // stays empty when they have no instance.
    if (options.collectorUrl.empty())
        if (const LumoSdkSettings* settings = LumoSdkSettings::Instance())
            options.collectorUrl = settings->analyticsCollectorUrl;
    // A callback rather than a stored answer, so consent is read when the client asks.
    options.consent = [] { return AnalyticsConsent::Given(); };
    return options;
}
}  // namespace

FirebaseAnalytics::FirebaseAnalytics(bool firebaseReady)
    : FirebaseAnalytics(firebaseReady, DefaultOptions()) {}

FirebaseAnalytics::FirebaseAnalytics(bool firebaseReady, services::AnalyticsClientOptions options)
    : mFirebaseReady(firebaseReady),
      mClient(std::make_unique<services::FirebaseAnalyticsClient>(std::move(options))) {}

void FirebaseAnalytics::Init() {
    isReady = mFirebaseReady;
}

// Shared gate of the three OnEvent overloads: "day1_login" passes once ready, "Notification:NtfOn"
// does not.
bool FirebaseAnalytics::Takes(const std::string& eventName) const {
    return isReady && eventName.find(':') == std::string::npos;
}

void FirebaseAnalytics::OnEvent(const std::string& eventName) {
    if (Takes(eventName)) mClient->LogEvent(eventName);
}

void FirebaseAnalytics::OnEvent(const std::string& eventName, float value) {
    // The number travels under a parameter named after the event itself.
    if (Takes(eventName))
        mClient->LogEvent(eventName, services::Json{{eventName, static_cast<double>(value)}});
}

void FirebaseAnalytics::OnEvent(const std::string& eventName, const EventValues& values) {
    if (!Takes(eventName)) return;
    services::Json params = services::Json::object();
    for (const auto& [key, value] : values) params[key] = value;
    mClient->LogEvent(eventName, params);
}

void FirebaseAnalytics::OnAdEvent(const std::string& adForm, const std::string& adAction,
                                  const std::string& adType) {
    // The form is the event name and the action the parameter key, so a banner click logs
    // "ADBanner" with "Click" set to adType.
    if (isReady) mClient->LogEvent(adForm, services::Json{{adAction, adType}});
}

void FirebaseAnalytics::OnRecommendEvent(const std::string& eventName, const std::string& value) {
    if (isReady) mClient->LogEvent(eventName, services::Json{{eventName, value}});
}

void FirebaseAnalytics::OnBusinessEvent(const std::string& itemId, const std::string& currency,
                                        int amount, float price, const std::string& receipt) {
    (void)receipt;
    if (!isReady) return;
    services::Json params = services::Json::object();
    // Empty texts are left out of the parameters, while amount and price are sent even when zero;
    // the receipt is not sent.
    if (!itemId.empty()) params["itemId"] = itemId;
    if (!currency.empty()) params["currency"] = currency;
    params["amount"] = amount;
    params["price"] = static_cast<double>(price);
    mClient->LogEvent("purchase", params);
}

void FirebaseAnalytics::Poll() {
    mClient->client().Poll();
}

void FirebaseAnalytics::OnPause() {
    mClient->client().SealPending();
}

}  // namespace Lumo
