// Static helpers of the ad system, over the SDK's general utilities.
#include "sdk/ads/AdUtils.h"

#include <cctype>

#include "sdk/core/Utils.h"

namespace Lumo {

namespace {

// "scheme:" with a scheme of a letter followed by letters, digits, "+", "-" or ".".
bool IsAbsoluteUrl(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    // The cast is needed because the ctype functions are undefined for negative char values, which
    // bytes above 127 can be.
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

std::string AdUtils::GetUrlParameter(std::string_view url, std::string_view parameterKey) {
    // A relative address gives "" even when its query holds the key.
    if (!IsAbsoluteUrl(url)) return {};
    return Utils::GetUrlParameter(url, parameterKey);
}

std::string AdUtils::Md5Sum(std::string_view strToEncrypt) {
    return Utils::Md5Sum(strToEncrypt);
}

bool AdUtils::CreateFile(const std::string& filePath, std::string_view content) {
    return Utils::CreateFile(filePath, content);
}

bool AdUtils::CreateFolder(const std::string& path) {
    return Utils::CreateFolder(path);
}

bool AdUtils::IsFileExists(const std::string& path) {
    return Utils::isFileExists(path);
}

int AdUtils::ParserInt(std::string_view text, int defVal) {
    return Utils::ParserInt(text, defVal);
}

double AdUtils::ParserDouble(std::string_view text, int defVal) {
    return Utils::ParserDouble(text, defVal);
}

int AdUtils::GetRandomInt(int max) {
    return Utils::GetRandomInt(max);
}

}  // namespace Lumo
