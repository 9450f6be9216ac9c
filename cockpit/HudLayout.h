#pragma once

#include <string>

// The layout record of one head-up display file (its pictures and colours),
// which the cockpit reads; a ship only keeps the one it asked for.
class HudLayout {
public:
    virtual ~HudLayout() = default;
};

// Turns a head-up display file into a layout. The cockpit installs its
// reader; tests install their own.
class HudLayoutReader {
public:
    virtual ~HudLayoutReader() = default;

    // A new layout of the file, owned by the caller; a missing file throws
    // FileNotFoundException with the name.
    virtual HudLayout* read(const std::string& fileName) = 0;

    // Not owned; null: none.
    static void install(HudLayoutReader* reader);
    static HudLayoutReader* installed();
};
