// AnalyticsManager before and after Init: dropped reports, fan-out, service choice by mode.
#include "sdk/analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "sdk/core/Messenger.h"

namespace {

using Lumo::AnalyticsAbstract;
using Lumo::AnalyticsManager;

struct Recorder : AnalyticsAbstract {
    explicit Recorder(Mode m, std::vector<std::string>* log) : mode(m), calls(log) {}
    Mode mode;
    std::vector<std::string>* calls;
    std::string Name() const { return mode == Mode::GA ? "GA" : "FB"; }
    void Init() override { calls->push_back(Name() + " Init"); }
    void StartLevel(const std::string& l1, const std::string&) override {
        calls->push_back(Name() + " Start " + l1);
    }
    void FinishLevel(const std::string& l1, const std::string&) override {
        calls->push_back(Name() + " Finish " + l1);
    }
    void FailLevel(const std::string& l1, const std::string&) override {
        calls->push_back(Name() + " Fail " + l1);
    }
    void OnEvent(const std::string& name) override { calls->push_back(Name() + " " + name); }
    void OnEvent(const std::string& name, const Lumo::EventValues& values) override {
        std::string line = Name() + " " + name;
        for (const auto& [k, v] : values) line += " " + k + "=" + v;
        calls->push_back(line);
    }
    Mode GetMode() const override { return mode; }
};

class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Lumo::ResetSingletonsForTest(); }
    std::vector<std::unique_ptr<AnalyticsAbstract>> Services() {
        std::vector<std::unique_ptr<AnalyticsAbstract>> list;
        list.push_back(std::make_unique<Recorder>(AnalyticsAbstract::Mode::GA, &calls));
        list.push_back(std::make_unique<Recorder>(AnalyticsAbstract::Mode::Firebase, &calls));
        return list;
    }
    engine::Scene scene;
    std::vector<std::string> calls;
};

TEST_F(AnalyticsManagerTest, ReportsBeforeInitAreDroppedAndInitRunsOnce) {
    auto* manager = AnalyticsManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->OnEvent("DoHint", "Normal_3");
    manager->StartLevel("3");
    EXPECT_FALSE(manager->isReady());

    bool announced = false;
    Lumo::Messenger::AddListener(AnalyticsManager::MESSAGE_ANALYTICS_INIT,
                                 Callback<>([&] { announced = true; }));
    manager->Init(Services());
    manager->Init(Services());  // ignored: the first list stays
    EXPECT_TRUE(manager->isReady());
    EXPECT_TRUE(announced);
    EXPECT_EQ(calls, (std::vector<std::string>{"GA Init", "FB Init"}));
    EXPECT_EQ(manager->analyticsList().size(), 2u);
}

TEST_F(AnalyticsManagerTest, FansOutAndChoosesByMode) {
    auto* manager = AnalyticsManager::Instance();
    manager->Init(Services());
    calls.clear();
    manager->StartLevel("7");
    manager->FinishLevel("7");
    manager->FailLevel("8");
    manager->OnEvent("NoMatch", "Daily_35");
    manager->OnEvent("OnlyGa", AnalyticsAbstract::Mode::GA);
    manager->OnEvent("Nobody", AnalyticsAbstract::Mode::Facebook);
    manager->OnEvent("Empty", Lumo::EventValues{});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"GA Start 7", "FB Start 7", "GA Finish 7", "FB Finish 7",
                                        "GA Fail 8", "FB Fail 8", "GA NoMatch NoMatch=Daily_35",
                                        "FB NoMatch NoMatch=Daily_35", "GA OnlyGa"}));
}

}  // namespace
