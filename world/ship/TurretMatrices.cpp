/*
 * Computes every turret's base and barrel matrices on one software stack, starting from the ship's
 * translation and basis.
 */
#include "world/ship/TurretMatrices.h"

#include "core/MatrixStack.h"
#include "world/ship/Turret.h"

void refreshTurretMatrices(const Vec3& position, const Vec3& forward, const Vec3& up,
                           const std::vector<Turret*>& turrets) {
    MatrixStack stack;
    stack.translate(position.x, position.y, position.z);
    applyBasis(stack, forward, up);
    float m[16];
    for (Turret* turret : turrets) {
        // Each turret gets its own push and pop, so one turret's transforms never leak into the
        // next.
        stack.push();
        turret->applyBaseTransform(stack);
        stack.read(m);
        turret->setTransform(m);
        turret->applyBarrelTransform(stack);
        stack.read(m);
        turret->setWorldMatrix(m);
        stack.pop();
    }
}
