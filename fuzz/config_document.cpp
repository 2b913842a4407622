// The remote configuration document, as both configuration clients read a download or a saved copy.
#include "fuzz/FuzzSupport.h"
#include "services/remoteconfig/ConfigDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    std::string error;
    auto doc = services::ParseConfigDocument(fuzz::AsText(data, size), error);
    if (doc) {
        // What is written back must read again to the same values.
        std::string again;
        auto reread =
            services::ParseConfigDocument(services::WriteConfigDocument(doc->values), again);
        if (!reread || reread->values != doc->values) __builtin_trap();
    }
    return 0;
}
