// Readable C++ type names for log lines and error messages.
#pragma once

#include <string>
#include <typeinfo>

namespace Lumo {

// The demangled name of type ("Lumo::AdSdk", "Callback<int>"); the raw name if demangling fails.
std::string TypeNameOf(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return TypeNameOf(typeid(T));
}

}  // namespace Lumo
