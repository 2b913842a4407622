// The message bus: typed listeners, the exact signature errors, clean-up and the keeper object.
#include "sdk/core/Messenger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TestHost.h"

namespace {

using Lumo::BroadcastException;
using Lumo::ListenerException;
using Lumo::Messenger;

// The bus is static and outlives each test, so it is emptied before and after.
class MessengerTest : public ::testing::Test {
protected:
    void SetUp() override { Messenger::Cleanup(); }
    void TearDown() override {
        // Must come before Cleanup, which keeps the listeners of any message still listed here.
        Messenger::permanentMessages.clear();
        Messenger::Cleanup();
    }
};

// With no listener there is no signature to compare against, so any arguments are accepted.
// Broadcasting also does not register the event.
TEST_F(MessengerTest, BroadcastWithoutListenersDoesNothing) {
    EXPECT_NO_THROW(Messenger::Broadcast("MESSAGE_ADCONFIG_READY"));
    EXPECT_NO_THROW(Messenger::Broadcast("MESSAGE_ADCONFIG_READY", 1, std::string("x")));
    EXPECT_FALSE(Messenger::HasEvent("MESSAGE_ADCONFIG_READY"));
}

// Covers zero, one and two arguments. Listeners of one event run in the order they were added, and
// each broadcast reaches only its own event.
TEST_F(MessengerTest, ListenersRunInOrderWithTheirArguments) {
    std::vector<std::string> calls;
    Messenger::AddListener("MESSAGE_REWARDED_DOWNLOAD_COMPLETE", [&] { calls.push_back("first"); });
    Messenger::AddListener("MESSAGE_REWARDED_DOWNLOAD_COMPLETE",
                           [&] { calls.push_back("second"); });
    Messenger::AddListener<int>("MESSAGE_ADSDK_ERROR_EVENT", [&](int error) {
        calls.push_back("error " + std::to_string(error));
    });
    Messenger::AddListener<std::string, double>(
        "Msg_AdAdMax_OnPaidEvent", [&](std::string unit, double revenue) {
            calls.push_back(unit + " " + std::to_string(revenue));
        });

    Messenger::Broadcast("MESSAGE_REWARDED_DOWNLOAD_COMPLETE");
    Messenger::Broadcast("MESSAGE_ADSDK_ERROR_EVENT", 3);
    // The types are spelled out because "unit-1" would otherwise be deduced as a C string, which
    // does not match the std::string listener.
    Messenger::Broadcast<std::string, double>("Msg_AdAdMax_OnPaidEvent", "unit-1", 0.25);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "error 3", "unit-1 0.250000"}));
}

// The first listener fixes the signature of an event, and later ones must match it exactly. The
// message names both types, the current one first.
TEST_F(MessengerTest, AddingListenerOfAnotherSignatureFails) {
    Messenger::AddListener("MESSAGE_ADSDK_EVENT", [] {});
    try {
        Messenger::AddListener<int>("MESSAGE_ADSDK_EVENT", [](int) {});
        FAIL() << "no ListenerException";
    } catch (const ListenerException& e) {
        EXPECT_STREQ(e.what(),
                     "Attempting to add listener with inconsistent signature for event type "
                     "MESSAGE_ADSDK_EVENT. Current listeners have type Callback<> and listener "
                     "being added has type Callback<int>");
    }
    // The extra parentheses keep the commas in the template arguments from splitting the macro's
    // arguments.
    EXPECT_THROW((Messenger::AddListener<int, int>("MESSAGE_ADSDK_EVENT", [](int, int) {})),
                 ListenerException);
}

TEST_F(MessengerTest, BroadcastOfAnotherSignatureFails) {
    int calls = 0;
    Messenger::AddListener<int>("MESSAGE_ADSDK_ERROR_EVENT", [&](int) { ++calls; });
    const std::string expected =
        "Broadcasting message \"MESSAGE_ADSDK_ERROR_EVENT\" but listeners have a different "
        "signature than the broadcaster.";
    // Runs one broadcast and passes only if it throws with the exact text. Returning normally is
    // recorded as a failure, so a silently ignored broadcast is noticed.
    const auto expectBroadcastError = [&](auto&& broadcast) {
        try {
            broadcast();
            ADD_FAILURE() << "no BroadcastException";
        } catch (const BroadcastException& e) {
            EXPECT_EQ(e.what(), expected);
        }
    };
    // Too few arguments, a wrong type and too many. The double is not converted to int, and the
    // count of 0 below shows that no listener ran before the throw.
    expectBroadcastError([] { Messenger::Broadcast("MESSAGE_ADSDK_ERROR_EVENT"); });
    expectBroadcastError([] { Messenger::Broadcast("MESSAGE_ADSDK_ERROR_EVENT", 1.5); });
    expectBroadcastError([] { Messenger::Broadcast("MESSAGE_ADSDK_ERROR_EVENT", 1, 2); });
    EXPECT_EQ(calls, 0);
}

// Both events have a listener, but only "kept" survives Cleanup, so the two broadcasts together
// raise the count to 1.
TEST_F(MessengerTest, CleanupKeepsOnlyPermanentMessages) {
    int calls = 0;
    Messenger::permanentMessages = {"kept"};
    Messenger::AddListener("kept", [&] { ++calls; });
    Messenger::AddListener("dropped", [&] { ++calls; });
    Messenger::Cleanup();
    EXPECT_TRUE(Messenger::HasEvent("kept"));
    EXPECT_FALSE(Messenger::HasEvent("dropped"));
    Messenger::Broadcast("dropped");
    Messenger::Broadcast("kept");
    EXPECT_EQ(calls, 1);
}

// The inner scope ends the host's life, and the last check runs after that. The test never creates
// MessengerHelper itself; it finds it once a listener has been added.
TEST_F(MessengerTest, KeeperObjectClearsTheBusAtShutdown) {
    {
        engine::TestHost host;
        Messenger::AddListener("MESSAGE_ANALYTICS_INIT", [] {});
        engine::GameObject* keeper = host.Find("MessengerHelper");
        ASSERT_NE(keeper, nullptr);
        EXPECT_TRUE(keeper->KeptOnLoad());
        EXPECT_NE(keeper->GetComponent<Lumo::MessengerHelper>(), nullptr);
        // An ordinary frame must leave the listeners alone; only shutdown clears them.
        host.Step();
        EXPECT_TRUE(Messenger::HasEvent("MESSAGE_ANALYTICS_INIT"));
    }
    EXPECT_FALSE(Messenger::HasEvent("MESSAGE_ANALYTICS_INIT"));
}

}  // namespace
