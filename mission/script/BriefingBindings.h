#pragma once

// The host functions of briefing scripts: the briefing's ships, navigation
// points and voice by their script ids, speech into files, the briefing's
// clock under the mission's name, the camera on briefing ships, and the
// camera and overlay functions shared with mission scripts. The briefing map
// adds them before it makes its script.

class HostFunctionTable;

// Every function of the briefing kind into its table (briefingHostFunctions).
void addBriefingScriptFunctions();
void addBriefingFunctions(HostFunctionTable& table);
