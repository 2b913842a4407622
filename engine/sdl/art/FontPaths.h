// The Debian font files found when the build was configured, by what they are used for.
#pragma once

#include <string>

namespace engine::art {

enum class FontRole { Ui, UiRegular, Symbols, Symbola, Cjk, Emoji };

// The file for a role, or "" when none was found.
std::string BuiltInFontPath(FontRole role);

}  // namespace engine::art
