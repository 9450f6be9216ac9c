/*
 * Keeps one process-wide set of driver capabilities. It is filled either lazily by the installed
 * reader or directly by setGlCapabilities, and once filled, later reads return it without asking
 * the reader again.
 */
#include "core/GlCapabilities.h"

namespace {

struct Store {
    GlCapabilities caps;
    bool installed = false;
    GlCapabilitiesReader reader = nullptr;
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

void installGlCapabilitiesReader(GlCapabilitiesReader reader) { store().reader = reader; }

const GlCapabilities& glCapabilities() {
    Store& s = store();
    if (!s.installed && s.reader) {
        GlCapabilities driver;
        // A reader that fails, as with no current context, leaves the defaults in place and is
        // asked again on the next call.
        if (s.reader(driver)) setGlCapabilities(driver);
    }
    return s.caps;
}

void setGlCapabilities(const GlCapabilities& caps) {
    store().caps = caps;
    store().installed = true;
}

bool glCapabilitiesInstalled() { return store().installed; }

int compressionModeOf(const GlCapabilities& caps) {
    if (!caps.textureCompression) return 0;
    return caps.s3tc ? 2 : 1;
}

int maxAnisotropyOf(const GlCapabilities& caps) {
    if (!caps.anisotropicFilter) return 1;
    return caps.maxAnisotropy;
}
