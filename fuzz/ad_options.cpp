// Option strings of the ad policy: both readers, and every value read as the policy reads it.
#include "fuzz/FuzzSupport.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdOptions.h"
#include "sdk/ads/AdUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    const std::string text(fuzz::AsText(data, size));
    const Lumo::AdOpts opts = Lumo::ParserParams2Dict(text);
    for (const auto& [name, value] : opts) {
        (void)Lumo::AdConfig::GetOptAsInt(opts, name, 0);
        (void)Lumo::AdConfig::GetOptAsDoublt(opts, name, 0);
        (void)Lumo::AdConfig::GetOptAsString(opts, name, "");
        (void)Lumo::AdUtils::GetUrlParameter(value, "id");
    }
    (void)Lumo::ParserParams(text);
    return 0;
}
