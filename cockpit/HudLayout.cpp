/*
 * Keeps the installed layout reader in a function-local static pointer, null until install sets
 * it.
 */
#include "cockpit/HudLayout.h"

namespace {

HudLayoutReader*& current() {
    static HudLayoutReader* reader = nullptr;
    return reader;
}

}  // namespace

void HudLayoutReader::install(HudLayoutReader* reader) { current() = reader; }

HudLayoutReader* HudLayoutReader::installed() { return current(); }
