// The Firebase Analytics adapter: named events with parameters through the Firebase-kind client,
// whose events file is "analytics/firebase_events.jsonl" in the data folder. Not ready (every
// report dropped) when the Firebase client was not usable at start; event names holding ":" never
// reach it.
#pragma once

#include <memory>

#include "sdk/analytics/AnalyticsAbstract.h"
#include "services/AnalyticsClient.h"

namespace Lumo {

class FirebaseAnalytics : public AnalyticsAbstract {
public:
    explicit FirebaseAnalytics(bool firebaseReady);
    FirebaseAnalytics(bool firebaseReady, services::AnalyticsClientOptions options);

    void Init() override;
    void OnEvent(const std::string& eventName) override;
    void OnEvent(const std::string& eventName, float value) override;
    void OnEvent(const std::string& eventName, const EventValues& values) override;
    void OnAdEvent(const std::string& adForm, const std::string& adAction,
                   const std::string& adType) override;
    void OnRecommendEvent(const std::string& eventName, const std::string& value) override;
    void OnBusinessEvent(const std::string& itemId, const std::string& currency, int amount,
                         float price, const std::string& receipt) override;
    Mode GetMode() const override { return Mode::Firebase; }
    void Poll() override;
    // Going to the background: the pending events are sealed into batches on disk.
    void OnPause() override;

    services::FirebaseAnalyticsClient& client() { return *mClient; }

private:
    bool Takes(const std::string& eventName) const;

    bool mFirebaseReady;
    std::unique_ptr<services::FirebaseAnalyticsClient> mClient;
};

}  // namespace Lumo
