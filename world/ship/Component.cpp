/*
 * Gives a capital ship part its hit points, meshes and per-frame state. The owning ship writes the
 * world position and world matrix; damage reads the position to place its sound, and getTransform
 * hands back the matrix. A copy shares the meshes but starts intact, with an identity matrix and
 * nothing counted.
 */
#include "world/ship/Component.h"

#include <cstring>

#include "audio/SoundFactory.h"
#include "graphics/Mesh.h"

namespace {

void setIdentity(float m[16]) {
    // Indices 0, 5, 10 and 15 form the diagonal of a 4 by 4 matrix, so this writes the identity.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

}  // namespace

void applyBasis(MatrixTarget& matrix, const Vec3& forward, const Vec3& up) {
    float m[16];
    Object3d::buildBasisMatrix(forward, up, m);
    matrix.multiply(m);
}

Component::Component(const std::string& typeName_, Mesh* intact, Mesh* damaged, int hitPoints_)
    : Object3d(nullptr),
      typeName(typeName_),
      intactMesh(intact),
      damagedMesh(damaged),
      maxHitPoints(hitPoints_),
      hitPoints(hitPoints_) {
    setIdentity(transform);
}

Component::Component(const Component& other)
    : Object3d(other),
      typeName(other.typeName),
      intactMesh(other.intactMesh),
      damagedMesh(other.damagedMesh),
      maxHitPoints(other.maxHitPoints),
      hitPoints(other.maxHitPoints) {
    setIdentity(transform);
}

Component::~Component() = default;

bool Component::isA(const char* className) {
    if (std::strcmp(className, "Component") == 0) return true;
    return Object3d::isA(className);
}

int Component::isKind(int mask) { return mask & 0x81; }

Vec3 Component::getBoundsMin() { return intactMesh ? intactMesh->getMin() : Vec3(); }

Vec3 Component::getBoundsMax() { return intactMesh ? intactMesh->getMax() : Vec3(); }

void Component::getTransform(float matrix[16]) { std::memcpy(matrix, transform, sizeof transform); }

collision::CollisionModel* Component::getCollisionModel() {
    // A part at 0 or below counts as destroyed and collides through its destroyed mesh.
    if (hitPoints > 0) return intactMesh ? intactMesh->getCollisionModel() : nullptr;
    return damagedMesh ? damagedMesh->getCollisionModel() : nullptr;
}

Vec3 Component::getSize() { return intactMesh ? intactMesh->getSize() : Vec3(); }

void Component::damage(int amount, Vec3, bool byPlayer) {
    if (isDestroyed()) return;
    // Hit points may go negative; nothing clamps them.
    hitPoints -= amount;
    // Heard where the part is, whatever point was struck.
    SoundSource* sound = SoundFactory::getInstance()->createArmorHitSound();
    sound->setPosition(worldPosition.x, worldPosition.y, worldPosition.z);
    sound->play();
    // Only hits flagged as the player's add to the counter that the ship reads for friendly fire.
    if (byPlayer) damageCounter += amount;
}

void Component::update() {}

void Component::draw() {
    applyBaseTransform();
    if (hitPoints > 0) {
        if (intactMesh) intactMesh->draw();
    } else if (damagedMesh) {
        damagedMesh->draw();
    }
}

Vec3 Component::getCenter() { return intactMesh ? intactMesh->getCenter() : Vec3(); }

void Component::applyBaseTransform(MatrixTarget& matrix) {
    Vec3 p = getPosition();
    matrix.translate(p.x, p.y, p.z);
}

void Component::applyBaseTransform() {
    GlMatrix gl;
    // Goes through the virtual overload, so a subclass's override also applies when drawing
    // through OpenGL.
    applyBaseTransform(gl);
}

void Component::setTransform(const float matrix[16]) { std::memcpy(transform, matrix, sizeof transform); }

float Component::getHealthFraction() const {
    // The zero guard avoids dividing by zero; a part with 5 of 10 hit points returns 0.5.
    if (maxHitPoints == 0) return 0.0f;
    return static_cast<float>(hitPoints) / static_cast<float>(maxHitPoints);
}

void Component::drawDestroyedMesh() {
    if (damagedMesh) damagedMesh->draw();
}
