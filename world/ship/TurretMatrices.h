#pragma once

#include <vector>

#include "core/Vec3.h"

class Turret;

// Gives each turret of a ship at that place and frame its base matrix
// (Component::setTransform) and its barrel's world matrix
// (Turret::setWorldMatrix), computed on a software matrix stack: the ship's
// update needs no GL context.
void refreshTurretMatrices(const Vec3& position, const Vec3& forward, const Vec3& up,
                           const std::vector<Turret*>& turrets);
