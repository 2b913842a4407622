// Test doubles of the SDK for the game's screens: an ad system whose rewarded videos the test
// ends itself, and an analytics service that records "name=value" lines.
//
// The double answers as the ad system because AdSdk's video operations are virtual and the
// singleton finds a derived instance placed in the scene before first use (ScreenTest's
// BeforeStartUp, ahead of the start-up that would make the real one).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sdk/ads/AdSdk.h"
#include "sdk/analytics/AnalyticsAbstract.h"

class FakeAds : public Lumo::AdSdk {
public:
    bool ready = true;
    int requests = 0;
    Callback<bool> pending;
    // The bootstrap's start of the real orchestration is not wanted here.
    void Init(engine::GameObject*, Lumo::AdCreateAdItemCallback, bool) override {}
    bool IsVideoReady() override { return ready; }
    void ShowRewardedVideo(Callback<bool> done) override {
        ++requests;
        pending = std::move(done);
    }
    // Ends the video shown last: rewarded (watched) or not (closed early).
    void Finish(bool rewarded) {
        Callback<bool> done = pending;
        pending = nullptr;
        done(rewarded);
    }
};

struct EventLog : Lumo::AnalyticsAbstract {
    explicit EventLog(std::vector<std::string>* out) : events(out) {}
    std::vector<std::string>* events;
    void OnEvent(const std::string& name, const Lumo::EventValues& values) override {
        events->push_back(name + "=" + (values.empty() ? "" : values.front().second));
    }
};
