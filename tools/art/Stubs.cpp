// temporary
#include "tools/art/Art.h"
namespace art {
bool MakePictures(const Options&, Built&) {
    return true;
}
bool MakeMaps(const Options&, Built&) {
    return true;
}
bool MakeSounds(const Options&) {
    return true;
}
}  // namespace art
