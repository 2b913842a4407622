// Jadeloom's entry point.
#include "engine/Log.h"

int main() {
    engine::Log("jadeloom: starting");
    return 0;
}
