#pragma once

// The host functions of mission scripts, grouped by what they act on. The
// running mission adds them all before it makes its script.

class HostFunctionTable;

// Every function of the mission kind into its table (missionHostFunctions).
void addMissionScriptFunctions();

// The ships of the mission by script id ("Ship_").
void addShipFunctions(HostFunctionTable& table);
// The mission itself, its navigation points and objectives ("Mission_",
// "Navpoint_", "Objective_").
void addMissionFunctions(HostFunctionTable& table);
// Radio and comm menu, cameras, scripted cut scenes, the text overlay, music
// and the sky ("Comm_", "Camera_", "Cutscene_", "Overlay_", "Music_play",
// "Sector_change"). Takes in addViewFunctions.
void addCommCameraFunctions(HostFunctionTable& table);
// The scripted camera's fixed and gliding points and the overlay text: the
// functions that briefing scripts share with mission scripts.
void addViewFunctions(HostFunctionTable& table);
