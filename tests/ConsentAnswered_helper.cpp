// The screen and end-to-end tests start the game many times on fresh folders: none of them is
// about the consent dialog, so the start does not stop to ask (the consent tests turn it on).
#include <gtest/gtest.h>

#include "sdk/ads/AdLogicManager.h"

namespace {

class ConsentNotAsked : public ::testing::Environment {
public:
    void SetUp() override { Lumo::AdLogicManager::askConsentAtFirstStart = false; }
};

const auto* const kConsentNotAsked = ::testing::AddGlobalTestEnvironment(new ConsentNotAsked());

}  // namespace
