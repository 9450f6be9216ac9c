#include "core/Timer.h"
#include "world/Mission.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipServices.h"

// A jump under way opens no second hole: a mission script calling again in
// a loop would otherwise leave one in the world per call.
void ship::jumpIn() {
    if (jumpingIn) return;
    ShipServices& services = ShipServices::get();
    // The hole faces the other way: the ship comes out of it.
    services.addJumpHole(position, right * -1.0f, up * -1.0f, forward * -1.0f, size);
    services.playSound(ShipServices::Sound::Jump, position);
    jumpTime = Timer::now() + JUMP_TIME;
    setSpeedRaw(0.0f);
    setThrottle(0.0f);
    jumpingIn = true;
    setVisible(false);
}

void ship::updateJumpIn() {
    if (jumpingIn && Timer::now() > jumpTime) {
        jumpingIn = false;
        setVisible(true);
    }
}

void ship::jumpOut() {
    if (aiMode == 3) return;
    ShipServices& services = ShipServices::get();
    // One ship length ahead, so the ship flies into it.
    services.addJumpHole(position + forward * (size.z * 1.0f), right, up, forward, size);
    services.playSound(ShipServices::Sound::Jump, position);
    jumpTime = Timer::now() + JUMP_TIME;
    aiMode = 3;
}

void ship::updateJumpOut() {
    setSpin(0.0f, 0.0f, 0.0f);
    setSpeedRaw(4.0f);
    setThrottle(4.0f);
    if (!hasLeft && Timer::now() >= jumpTime) {
        kill();
        if (Mission* mission = Mission::getInstance()) mission->shipRemoved(this);
        hasLeft = true;
    }
}

void ship::remove() {
    kill();
    if (Mission* mission = Mission::getInstance()) mission->shipRemoved(this);
}

void ship::collide(Object3d* other) {
    Mission* mission = Mission::getInstance();
    if (isPlayer && other->isKind(0x40 | 0x10 | 0x400)) {
        if (mission && other == static_cast<Object3d*>(mission->getLandingShip())) return;
        if (other->isKind(0x10) && static_cast<ship*>(other)->isRefueler()) return;
        ShipServices& services = ShipServices::get();
        if (services.hasForceFeedback()) services.playForce(ShipServices::Force::Collision, -1);
    } else if (refueler && other->isKind(0x10) && static_cast<ship*>(other)->isPlayer) {
        if (mission) mission->startRefuel(this);
    }
}
