// Callback: several targets in order, replacement, and a target that clears its own callback.
#include "sdk/core/Callback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CallbackTest, TargetsRunInOrderAddedWithTheArguments) {
    std::vector<std::string> calls;
    Callback<int, std::string> cb = [&](int n, std::string s) {
        calls.push_back("a" + s + std::to_string(n));
    };
    cb += [&](int n, std::string s) { calls.push_back("b" + s + std::to_string(n)); };
    cb(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"ax7", "bx7"}));

    // Assigning replaces every target.
    cb = [&](int, std::string) { calls.push_back("c"); };
    calls.clear();
    cb.Invoke(1, "");
    EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
}

TEST(CallbackTest, EmptyCallbackIsNoneAndInvokingItDoesNothing) {
    Callback<> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
    none();
    none += std::function<void()>();  // an empty function adds no target
    EXPECT_EQ(none.Count(), 0u);
    Callback<bool, int, float, char> four = [](bool, int, float, char) {};
    EXPECT_TRUE(four);
    four = nullptr;
    EXPECT_FALSE(four);
}

// One-shot callbacks clear themselves while running; the call in progress must finish intact.
TEST(CallbackTest, TargetMayClearItsCallbackWhileRunning) {
    for (int targets : {1, 3}) {
        SCOPED_TRACE(targets);
        Callback<> cb;
        int ran = 0;
        for (int i = 0; i < targets; ++i) {
            cb += [&cb, &ran, i] {
                ++ran;
                if (i == 0) cb = nullptr;
            };
        }
        cb();
        EXPECT_EQ(ran, targets);
        EXPECT_FALSE(cb);
    }
}

}  // namespace
