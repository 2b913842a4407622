// The events summary over lines of both client kinds, damaged lines and adverts between levels.
#include "tools/events/EventsSummary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(EventsSummaryTest, CountsEventsLevelsAndTheAdvertsOfEachLevel) {
    std::istringstream ga(R"({"kind":"design","id":"Notification:NtfOn"}
{"kind":"design","id":"ADBanner:Open:maxm"}
{"kind":"progression","status":"Start","progression01":"0"}
{"kind":"design","id":"DoShuffle:Normal_0"}
{"kind":"progression","status":"Fail","progression01":"0"}
{"kind":"progression","status":"Start","progression01":"0"}
{"kind":"progression","status":"Complete","progression01":"0"}
{"kind":"design","id":"ADInterstitial:Request:maxm"}
{"kind":"design","id":"ADInterstitial:Open:maxm"}
not json
{"kind":"progression","status":"Start","progression01":"1"}
{"kind":"design","id":"ADRewardVideo:Open:own"}
{"kind":"progression","status":"Start","progression01":"10"}
{"kind":"outbox_dropped","batches":3,"events":120}
)");
    std::istringstream firebase(R"({"kind":"event","name":"ADInterstitial","params":{"Open":"maxm"}}
{"kind":"event","name":"NoMatch","params":{"NoMatch":"Normal_10"}}
{"kind":"mystery"}
)");
    events::Summary s;
    events::AddEvents(ga, s);
    events::AddEvents(firebase, s);
    EXPECT_EQ(s.events, 15);
    EXPECT_EQ(s.skippedLines, 2);
    EXPECT_EQ(s.counts["ADInterstitial"]["ADInterstitial:Open:maxm"], 1);
    EXPECT_EQ(s.counts["ADInterstitial"]["ADInterstitial Open=maxm"], 1);
    EXPECT_EQ(s.counts["level start"]["level start"], 4);
    EXPECT_EQ(s.counts["outbox dropped"]["outbox dropped 120 events in 3 batches"], 1);
    EXPECT_EQ(s.levels[""].banners, 1);
    EXPECT_EQ(s.levels["0"].started, 2);
    EXPECT_EQ(s.levels["0"].failed, 1);
    EXPECT_EQ(s.levels["0"].won, 1);
    EXPECT_EQ(s.levels["0"].interstitials, 1);  // after the win, before the next level
    EXPECT_EQ(s.levels["1"].rewardedVideos, 1);
    // The Firebase file's advert comes after its own file's start: no level yet.
    EXPECT_EQ(s.levels[""].interstitials, 1);

    const std::string report = events::Format(s);
    EXPECT_NE(report.find("events: 15 (2 unreadable lines skipped)"), std::string::npos) << report;
    EXPECT_NE(report.find("levels: 3 started (4 starts), 1 won (1 wins), 1 restarts before a win"),
              std::string::npos)
        << report;
    // Levels in numeric order: 0, 1, 10 after the adverts before any level.
    EXPECT_LT(report.find("(before)"), report.find("\n  0 "));
    EXPECT_LT(report.find("\n  1 "), report.find("\n  10 "));
}

}  // namespace
