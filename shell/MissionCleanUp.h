#pragma once

// What the end of a mission empties for the next one to fill again, in this
// order: the meshes with the shared meshes of eject pods, jump holes and
// shock waves, the textures, the ship factory's ships, the weapon
// definitions, the thrusters' textures, the music manager, the radio's
// messages and then its voices, the decorations, the player's force
// effects, the tracked sounds, the lights, the movies and the fonts. The
// mission screen runs it after the World's end clean-up and before its
// cockpit and sector go.
void emptyMissionCaches();
