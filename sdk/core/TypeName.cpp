// Readable C++ type names through the compiler's demangler.
#include "sdk/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Lumo {

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace Lumo
