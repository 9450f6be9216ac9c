/*
 * Holds one process-wide pointer to the mission screen, which install sets and get reads; nothing
 * is owned or freed.
 */
#include "mission/script/MissionScreenControl.h"

namespace {
// Null until install runs, and null again after install(nullptr).
MissionScreenControl* installedScreen = nullptr;
}  // namespace

MissionScreenControl* MissionScreenControl::get() { return installedScreen; }

void MissionScreenControl::install(MissionScreenControl* screen) { installedScreen = screen; }
