// temporary
#include "tools/art/Art.h"
namespace art {
// Reports success without reading its options or changing built.
bool MakeMaps(const Options&, Built&) {
    return true;
}
bool MakeSounds(const Options&) {
    return true;
}
}  // namespace art
