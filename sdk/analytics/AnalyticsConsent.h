// The player's analytics consent, read from the stored consent record "GDPRConfirm" (its "agree"
// field once the player has answered; no record counts as agreed, while a record not answered yet
// ("firstShow" true) or one that cannot be read counts as refused: a damaged answer never turns
// into a yes). The analytics
// clients ask Given() before any event is queued for upload and before every upload, so saving the
// record is all a consent dialog has to do: a refusal stops uploads at once and deletes what was
// still waiting to leave; events then stay in the local files only.
#pragma once

#include <functional>
#include <optional>

namespace Lumo {

class AnalyticsConsent {
public:
    static constexpr const char* PrefsKey = "GDPRConfirm";

    static bool Given();
    // Tests and hosts without a stored record: answer this instead of the record (none: the
    // record).
    static void Override(std::optional<bool> given);
};

}  // namespace Lumo
