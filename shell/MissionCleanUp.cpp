/*
 * Empties the per-mission caches and singletons so the next mission can fill them again. It makes
 * one fixed sequence of static and singleton calls, keeps no state of its own, and each call
 * reaches a cache held elsewhere.
 */
#include "shell/MissionCleanUp.h"

#include "audio/SoundFactory.h"
#include "graphics/Decoration.h"
#include "graphics/Font.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"
#include "graphics/TextureFactory.h"
#include "graphics/Thruster.h"
#include "input/ForceEffectSet.h"
#include "mission/CommQueue.h"
#include "mission/CommsManager.h"
#include "mission/MusicManager.h"
#include "video/MovieFactory.h"
#include "world/effects/EjectPod.h"
#include "world/effects/JumpHole.h"
#include "world/effects/Shockwave.h"
#include "world/ship/ShipFactory.h"
#include "world/weapons/WeaponsFactory.h"

void emptyMissionCaches() {
    Mesh::deleteAll();
    EjectPod::releaseMesh();
    JumpHole::releaseMesh();
    Shockwave::releaseMesh();
    freeAllTextures();
    ShipFactory::instance()->clearShips();
    weaponsfactory::destroy();
    Thruster::releaseTextures();
    MusicManager::getInstance()->reset();
    // The radio's messages, then the voices whose sounds they were lent.
    if (CommsManager* comms = CommsManager::getInstance()) {
        comms->clear();
    } else {
        // Without a comms manager, the queue's messages are emptied through its static clear
        // instead.
        CommQueue::clear();
    }
    DecorationFactory::getInstance()->clear();
    ForceEffectSet::destroy();
    // The tracked sounds go only after the radio, whose voices were lent them, has let go.
    SoundFactory::getInstance()->deleteAll();
    LightManager::getInstance().clear();
    MovieFactory::getInstance().clear();
    FontSet::destroy();
}
