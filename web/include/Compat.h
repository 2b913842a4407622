// Included ahead of every source of the browser build: what its C++ library lacks.
#pragma once

#ifdef __cplusplus
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

// Floating-point from_chars (general format), over strtod in the "C" locale the program keeps.
// Like the standard one: no leading space or '+', no hexadecimal prefix, ERANGE reported.
inline from_chars_result __jl_from_chars_double(const char* first, const char* last,
                                                double& value) {
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
        return {first, errc::invalid_argument};
    const char* digits = first + (*first == '-' ? 1 : 0);
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = 0;
        return {digits + 1, errc{}};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return __jl_from_chars_double(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    double wide = 0;
    from_chars_result r = __jl_from_chars_double(first, last, wide);
    if (r.ec == errc{}) {
        if (std::isfinite(wide) && std::fabs(wide) > 3.4028234663852886e38)
            return {r.ptr, errc::result_out_of_range};
        value = static_cast<float>(wide);
    }
    return r;
}

}  // namespace std
#endif
