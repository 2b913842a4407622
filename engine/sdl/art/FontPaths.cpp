// Font paths from the build configuration (cmake/Fonts.cmake).
#include "engine/sdl/art/FontPaths.h"

#ifndef JL_FONT_UI
// Maps each font role to a path fixed at compile time by a macro; a macro the build leaves
// undefined falls back to an empty string here, so the code still compiles and callers see "" for
// that role.
#define JL_FONT_UI ""
#endif
#ifndef JL_FONT_UI_REGULAR
#define JL_FONT_UI_REGULAR ""
#endif
#ifndef JL_FONT_SYMBOLS
#define JL_FONT_SYMBOLS ""
#endif
#ifndef JL_FONT_SYMBOLA
#define JL_FONT_SYMBOLA ""
#endif
#ifndef JL_FONT_CJK
#define JL_FONT_CJK ""
#endif
#ifndef JL_FONT_EMOJI
#define JL_FONT_EMOJI ""
#endif

namespace engine::art {

std::string BuiltInFontPath(FontRole role) {
    switch (role) {
        case FontRole::Ui:
            return JL_FONT_UI;
        case FontRole::UiRegular:
            return JL_FONT_UI_REGULAR;
        case FontRole::Symbols:
            return JL_FONT_SYMBOLS;
        case FontRole::Symbola:
            return JL_FONT_SYMBOLA;
        case FontRole::Cjk:
            return JL_FONT_CJK;
        case FontRole::Emoji:
            return JL_FONT_EMOJI;
    }
    // Reached only by a value outside the enumerators.
    return "";
}

}  // namespace engine::art
