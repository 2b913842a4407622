// Picture and colour helpers for views: a local picture into a raw image, HTML colour texts.
#pragma once

#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "sdk/core/Callback.h"

namespace engine::ui {
class RawImage;
}

namespace Lumo {

class UIUtils {
public:
    // A routine for the caller to run: requests the local file (prefixed "file:///" unless it
    // holds that already), waits a frame at a time, logs the error text and path (debug), shows
    // the picture in uiImage when one came back, then runs finCallback (also after a failure).
    // A failed load leaves the image as it was.
    static engine::Routine SetTexture(engine::ui::RawImage* uiImage, std::string textureLocalUrl,
                                      Callback<> finCallback = nullptr);

    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "grey", ...; any case).
    // Anything else logs "Parse html color str : <text> error!" and answers black.
    static engine::Color ColorWithHtmlStr(std::string_view colorStr);
    // The same without the warning; false when colorStr does not parse.
    static bool TryParseHtmlColor(std::string_view colorStr, engine::Color& out);

    // The URL SetTexture requests for a path.
    static std::string FileUrl(std::string_view textureLocalUrl);
};

}  // namespace Lumo
