// The GameAnalytics adapter: every report becomes a design, progression or business event of the
// GameAnalytics-kind client, whose events file is "analytics/ga_events.jsonl" in the data folder.
#pragma once

#include <memory>

#include "sdk/analytics/AnalyticsAbstract.h"
#include "services/AnalyticsClient.h"

namespace Lumo {

class GaAnalytics : public AnalyticsAbstract {
public:
    // The client's options from the service settings of the data folder, with the stored consent.
    GaAnalytics();
    explicit GaAnalytics(services::AnalyticsClientOptions options);

    void Init() override;
    void StartLevel(const std::string& level01, const std::string& level02) override;
    void FinishLevel(const std::string& level01, const std::string& level02, int score) override;
    void FinishLevel(const std::string& level01, const std::string& level02) override;
    void FailLevel(const std::string& level01, const std::string& level02) override;
    void OnEvent(const std::string& eventName) override;
    void OnEvent(const std::string& eventName, float value) override;
    void OnEvent(const std::string& eventName, const EventValues& values) override;
    void OnAdEvent(const std::string& adForm, const std::string& adAction,
                   const std::string& adType) override;
    void OnRecommendEvent(const std::string& eventName, const std::string& value) override;
    void OnBusinessEvent(const std::string& itemId, const std::string& currency, int amount,
                         float price, const std::string& receipt) override;
    void SetCustomDimension01(const std::string& s) override;
    void SetCustomDimension02(const std::string& s) override;
    void SetCustomDimension03(const std::string& s) override;
    Mode GetMode() const override { return Mode::GA; }
    void Poll() override;
    // Going to the background: the pending events are sealed into batches on disk.
    void OnPause() override;

    services::GameAnalyticsClient& client() { return *mClient; }

private:
    std::unique_ptr<services::GameAnalyticsClient> mClient;
};

}  // namespace Lumo
