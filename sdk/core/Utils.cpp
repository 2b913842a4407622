// The SDK's static helpers.
#include "sdk/core/Utils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "engine/Digest.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SafeFile.h"
#include "sdk/core/LumoAndroidUtils.h"
#include "sdk/core/LumoLog.h"

namespace Lumo {
namespace {

namespace fs = std::filesystem;

// The result is a view into text, so it is valid only as long as the caller's characters are. Text
// that is all whitespace comes back empty.
std::string_view Trim(std::string_view text) {
    // isspace is undefined for negative values, which a signed char gives for bytes above 127,
    // hence the cast.
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Empty parts are kept and there is at least one part: "a,,b" gives "a", "", "b", and empty text
// gives one empty part. The parts are views into text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Percent-encodes the bytes a URI path may not hold literally.
std::string EncodePath(std::string_view path) {
    // "/" is listed so that separators survive; "%" is not, so a literal percent sign becomes
    // "%25".
    static constexpr std::string_view kAllowed = "-._~/!$&'()*+,;=:@";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
        // Unsigned, so that the shift below yields an index from 0 to 15. Byte 0xC3 gives 12 and
        // 3, written "%C3".
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || kAllowed.find(c) != std::string_view::npos) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        }
    }
    return out;
}

}  // namespace

// IsAdRestrictArea compares against these exactly, so a lower-case code would not match.
const std::vector<std::string> Utils::countryCodes = {
    "US", "GB", "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU",
    "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE"};

int Utils::GetRandomInt(int max) {
    return engine::Random::Range(0, max);
}

// The whole trimmed text must be a number that fits an int: " +42 " gives 42, while "12px", "" and
// "99999999999" give defVal.
int Utils::ParserInt(std::string_view text, int defVal) {
    text = Trim(text);
    // from_chars does not accept a leading plus, so it is dropped here. "+-5" keeps its plus and
    // therefore fails instead of reading as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return defVal;
    return value;
}

// Same rules as ParserInt. from_chars ignores the locale, so the decimal separator is always a
// point, and "inf" and "nan" are accepted as numbers.
double Utils::ParserDouble(std::string_view text, double defVal) {
    text = Trim(text);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return defVal;
    return value;
}

// Empty input gives none rather than a list with one empty string. Parts are not trimmed, and
// "1,,2" keeps its empty middle part.
std::optional<std::vector<std::string>> Utils::SplitStr(std::string_view str) {
    if (str.empty()) return std::nullopt;
    std::vector<std::string> parts;
    for (std::string_view part : Split(str, ',')) parts.emplace_back(part);
    return parts;
}

std::string Utils::GetUrlParameter(std::string_view url, std::string_view parameterKey) {
    // The fragment is not part of the query, nor is a "?" inside it.
    url = url.substr(0, url.find('#'));
    const size_t question = url.find('?');
    if (question == std::string_view::npos) return {};
    std::string_view query = url.substr(question + 1);
    std::string result;
    for (std::string_view part : Split(query, '&')) {
        const auto pieces = Split(part, '=');
        // A part with a second "=" splits into three pieces and is skipped. The last match wins,
        // so "?a=1&a=2" gives "2" for "a"; values are not percent-decoded.
        if (pieces.size() == 2 && pieces[0] == parameterKey) result = std::string(pieces[1]);
    }
    return result;
}

std::string Utils::Md5Sum(std::string_view strToEncrypt) {
    return engine::Md5Hex(strToEncrypt);
}

std::string Utils::GetDataPath() {
    const std::string path = engine::Platform::DataDir();
    // In the editor this is a URL, not a path that the file functions below could open.
    return IsEngineEditor() ? "file://" + path : path;
}

bool Utils::CreateFolder(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    // Also creates missing parents, and resets ec, so an error from the check above does not count
    // as a failure.
    fs::create_directories(path, ec);
    if (ec) {
        LumoLog::Error("CreateFolder error! " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Utils::CreateFile(const std::string& filePath, std::string_view content) {
    const size_t slash = filePath.rfind('/');
    // Only a path with a folder part needs one created: "name" has none, and in "/name" the parent
    // is the root.
    if (slash != std::string::npos && slash > 0 && !CreateFolder(filePath.substr(0, slash))) {
        return false;
    }
    if (!engine::WriteFileAtomically(filePath, content)) {
        LumoLog::Error("CreateFile error! cannot write " + filePath);
        return false;
    }
    return true;
}

bool Utils::isFileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void Utils::DeleteFile(const std::string& fileName) {
    std::error_code ec;
    // A file that is already gone counts as deleted, with no error logged.
    if (!fs::exists(fileName, ec)) return;
    fs::remove(fileName, ec);
    if (ec) LumoLog::Error("DeleteFile error! " + fileName + ": " + ec.message());
}

bool Utils::CopyFile(const std::string& fromPath, const std::string& toPath) {
    std::error_code ec;
    // Without overwrite_existing, an existing toPath would make the copy fail. The target folder
    // is not created here.
    fs::copy_file(fromPath, toPath, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        LumoLog::Error("CopyFile error! " + fromPath + " -> " + toPath + ": " + ec.message());
        return false;
    }
    return true;
}

std::string Utils::GetCountry() {
    return {};
}

bool Utils::IsAdRestrictArea() {
    const std::string code = GetCountry();
    // An empty code means the country is unknown, which counts as not restricted.
    const bool restricted = !code.empty() && std::find(countryCodes.begin(), countryCodes.end(),
                                                       code) != countryCodes.end();
    LumoLog::Debug("AdSdk Utils, countryCode: " + code +
                   ", IsAdRestrictArea: " + (restricted ? "True" : "False"));
    return restricted;
}

// The desktop's counterpart of moving the task to the background: minimise the window.
void Utils::QuitApplication() {
    // Flushed before the quit request, so the preferences are saved whichever way that request
    // goes.
    engine::PlayerPrefs::Save();
    if (!engine::Platform::Quit()) SentToBack();
}

void Utils::SentToBack() {
    engine::Platform::SendToBack();
}

bool Utils::IsTabletDevice() {
    return LumoAndroidUtils::IsTabletDevice();
}

std::string Utils::UriForStreamingAssets(const std::string& path) {
    // An absolute path replaces the base folder instead of being appended to it.
    const fs::path joined = fs::path(engine::Platform::StreamingAssetsPath()) / path;
    const std::string text = joined.string();
    // Tested before normalising, which would collapse the double slash of a URL. Such text is
    // returned without encoding.
    if (text.find("://") != std::string::npos) return text;
    return "file://" + EncodePath(fs::absolute(joined).lexically_normal().string());
}

}  // namespace Lumo
