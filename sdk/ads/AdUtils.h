// Static helpers of the ad system: URL parameters, MD5, files, number parsing, random draws.
#pragma once

#include <string>
#include <string_view>

namespace Lumo {

class AdUtils {
public:
    // The last value of parameterKey in the query of an absolute URL ("scheme:..."), with no
    // percent-decoding; "" when absent or when url is not absolute.
    static std::string GetUrlParameter(std::string_view url, std::string_view parameterKey);
    // MD5 of the text's bytes, 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);
    // Creates the folders up to the last "/" of filePath, then replaces the file with content.
    static bool CreateFile(const std::string& filePath, std::string_view content);
    static bool CreateFolder(const std::string& path);
    static bool IsFileExists(const std::string& path);
    // The integer (blanks around allowed), else defVal.
    static int ParserInt(std::string_view text, int defVal);
    static double ParserDouble(std::string_view text, int defVal);
    // Uniform in [0, max); 0 when max <= 0.
    static int GetRandomInt(int max);
};

}  // namespace Lumo
