#pragma once

#include <string>

#include "core/MatrixStack.h"
#include "core/Vec3.h"
#include "world/Object3d.h"

class Mesh;

// Multiplies the matrix by the frame of forward and up
// (Object3d::buildBasisMatrix).
void applyBasis(MatrixTarget& matrix, const Vec3& forward, const Vec3& up);

// A damageable part of a capital ship: an engine block, a bridge, a shield
// generator or (as a Turret) a gun turret. Its Object3d position is the
// part's place in ship coordinates; the owning ship refreshes its world
// position and world matrix every frame. The meshes belong to the mesh
// registry and are shared with the part's copies.
class Component : public Object3d {
public:
    Component(const std::string& typeName, Mesh* intactMesh, Mesh* damagedMesh, int hitPoints);
    // A fresh part of the same type: full hit points, same place, identity
    // transform, nothing counted or reported.
    Component(const Component& other);
    ~Component() override;

    bool isA(const char* className) override;
    int isKind(int mask) override;
    Vec3 getBoundsMin() override;
    Vec3 getBoundsMax() override;
    void getTransform(float matrix[16]) override;
    // The intact mesh's model while the part stands; then the destroyed
    // mesh's, or none.
    collision::CollisionModel* getCollisionModel() override;
    Vec3 getSize() override;
    // Hits on a destroyed part change nothing. The hit point is not used.
    void damage(int amount, Vec3 point, bool byPlayer) override;
    void update() override;
    // With the owner's matrix current: the base transform, then the mesh of
    // the part's state. The matrix is left changed.
    void draw() override;
    Vec3 getCenter() override;

    virtual bool isDestroyed() { return hitPoints <= 0; }
    // Moves the matrix to the part's place (turrets turn it as well).
    virtual void applyBaseTransform(MatrixTarget& matrix);
    // The same on the current OpenGL matrix.
    void applyBaseTransform();
    virtual void setTransform(const float matrix[16]);

    std::string getName() const { return typeName; }
    // Remaining over maximum hit points: negative after overkill, 0 for a
    // part without hit points.
    float getHealthFraction() const;
    int getHitPoints() const { return hitPoints; }
    int getMaxHitPoints() const { return maxHitPoints; }
    virtual bool hasDestroyedMesh() { return damagedMesh != nullptr; }
    void drawDestroyedMesh();
    void setWorldPosition(float x, float y, float z) { worldPosition = Vec3(x, y, z); }
    Vec3 getWorldPosition() const { return worldPosition; }
    int getDamageCounter() const { return damageCounter; }
    void resetDamageCounter() { damageCounter = 0; }
    bool isReported() const { return reported; }
    void setReported() { reported = true; }
    Mesh* getIntactMesh() const { return intactMesh; }
    Mesh* getDamagedMesh() const { return damagedMesh; }

protected:
    float transform[16];
    std::string typeName;
    Mesh* intactMesh;
    Mesh* damagedMesh;
    int maxHitPoints;
    int hitPoints;
    Vec3 worldPosition;
    int damageCounter = 0;
    bool reported = false;
};
