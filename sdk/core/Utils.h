// The SDK's static helpers: random draws, time, text parsing, URL parameters, MD5, files, country.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/core/TimerUtils.h"

namespace Lumo {

class Utils {
public:
    // The ad-restricted area (EU, EEA members and the UK, and the US).
    static const std::vector<std::string> countryCodes;

    // Fisher-Yates from the end, drawing with GetRandomInt.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int i = GetRandomInt(n);
            --n;
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(n)]);
        }
    }

    // In [0, max) from the engine's random generator; 0 when max <= 0.
    static int GetRandomInt(int max);

    static int32_t GetTimeStamp() { return TimerUtils::GetTimeStamp(); }
    static int32_t GetUnixTime() { return TimerUtils::GetTimeStamp(); }
    static std::string FormatTime(int64_t time) { return TimerUtils::FormatTime(time); }

    // The integer in text (optional sign, blanks around it allowed), else defVal; out of the
    // 32-bit range also gives defVal.
    static int ParserInt(std::string_view text, int defVal);
    // The same for a decimal number.
    static double ParserDouble(std::string_view text, double defVal);
    // str split at "," (empty pieces kept); none when str is empty.
    static std::optional<std::vector<std::string>> SplitStr(std::string_view str);
    // The last value of parameterKey in url's query ("" when absent); no percent-decoding.
    static std::string GetUrlParameter(std::string_view url, std::string_view parameterKey);
    // MD5 of the bytes of text, as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);

    // The persistent data folder ("file://" in front inside the engine's editor, never here).
    static std::string GetDataPath();
    static bool IsEngineEditor() { return false; }

    // Each logs a failure (LumoLog error) and returns false instead of throwing.
    static bool CreateFolder(const std::string& path);
    // Creates the folders up to the last "/" of filePath, then replaces the file with content.
    // The file is written beside the target and renamed over it, so readers never see half a file.
    static bool CreateFile(const std::string& filePath, std::string_view content);
    static bool isFileExists(const std::string& path);
    // Nothing happens for a missing file.
    static void DeleteFile(const std::string& fileName);
    // Replaces toPath when it exists.
    static bool CopyFile(const std::string& fromPath, const std::string& toPath);

    // The device's country code; "" off Android.
    static std::string GetCountry();
    static bool IsAdRestrictArea();
    // On Android moves the task to the background; here it minimises the window
    // (engine::Platform::SendToBack).
    static void SentToBack();
    // Leaving the game from its quit dialogs: on the desktop the program ends (the window
    // closes) once the preference store is flushed; where the platform has no quit (a phone, the
    // tests) the application goes to the background instead.
    static void QuitApplication();
    static bool IsTabletDevice();
    // The packed assets folder joined with path, as a URI ("file://" + absolute path here).
    static std::string UriForStreamingAssets(const std::string& path);
};

}  // namespace Lumo
