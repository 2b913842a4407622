// The ad SDK errors' event names and the ad events' forms and actions.
#include "sdk/analytics/EventDefine.h"

namespace Lumo {

// Two stateless lookups translate bare integers from the ad system into the names that analytics
// reports use. A value with no name answers nullopt, so a caller must test the result before
// reading it. The case labels are literal numbers, so renumbering the values that callers pass
// would silently change the names. Error 2, for example, gives "SdkError:ShowInti_Nofill".
std::optional<std::string> EventDefine::SdkErrorEventKey(int error) {
    switch (error) {
        case 1:
            return std::string("SdkError:") + SdkError_Remoteconfig_Fetch;
        case 2:
            return std::string("SdkError:") + SdkError_ShowInti_Nofill;
        case 3:
            return std::string("SdkError:") + SdkError_ShowRewardVideo_Nofill;
        default:
            return std::nullopt;  // undefine, rewarded interstitial without fill
    }
}

// Banner and interstitial values do not share one order of actions: 3 is a banner click and 4 a
// banner open, while 8 is an interstitial open and 9 its click. Values 10 to 12 fall to the
// default with the unknown ones. The pointers refer to string literals, so a result stays valid
// for the whole run.
std::optional<EventDefine::AdEventName> EventDefine::AdEventForm(int adEvent) {
    switch (adEvent) {
        case 0:
            return AdEventName{ADBanner, AdActionRequest};
        case 1:
            return AdEventName{ADBanner, AdActionLoaded};
        case 2:
            return AdEventName{ADBanner, AdActionFail};
        case 3:
            return AdEventName{ADBanner, AdActionClick};
        case 4:
            return AdEventName{ADBanner, AdActionOpen};
        case 5:
            return AdEventName{ADInterstitial, AdActionRequest};
        case 6:
            return AdEventName{ADInterstitial, AdActionLoaded};
        case 7:
            return AdEventName{ADInterstitial, AdActionFail};
        case 8:
            return AdEventName{ADInterstitial, AdActionOpen};
        case 9:
            return AdEventName{ADInterstitial, AdActionClick};
        case 13:
            return AdEventName{ADRewardVideo, AdActionRequest};
        case 14:
            return AdEventName{ADRewardVideo, AdActionLoaded};
        case 15:
            return AdEventName{ADRewardVideo, AdActionFail};
        case 16:
            return AdEventName{ADRewardVideo, AdActionClick};
        case 17:
            return AdEventName{ADRewardVideo, AdActionOpen};
        case 18:
            return AdEventName{ADRewardVideo, AdActionFinished};
        default:
            return std::nullopt;
    }
}

}  // namespace Lumo
