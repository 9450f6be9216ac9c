/*
 * Keeps the installed ExplosionMaker in a file-level pointer. isDyingShip tests kind 0x10 first,
 * then makes a cross cast to DyingState.
 */
#include "world/WeaponTargets.h"

#include "world/Object3d.h"

namespace {
ExplosionMaker* explosionMaker = nullptr;
}

bool isDyingShip(Object3d* o) {
    if (!o || !o->isKind(0x10)) return false;
    auto* state = dynamic_cast<DyingState*>(o);
    return state && state->isDying();
}

void ExplosionMaker::install(ExplosionMaker* maker) { explosionMaker = maker; }

ExplosionMaker* ExplosionMaker::installed() { return explosionMaker; }
