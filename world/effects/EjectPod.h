#pragma once

#include <string>

#include "world/Targetable.h"

// The capsule a pilot ejects in: flies straight on at 50 x the distance
// factor from where it was released, cannot turn and cannot be damaged.
// Whoever adds a pod to the world also records it with World::addDropped,
// so that it is deleted at the end of the mission.
class EjectPod : public Targetable {
public:
    EjectPod(const std::string& name, const Vec3& position, const Vec3& forward, const Vec3& up,
             const Vec3& right);
    ~EjectPod() override;
    EjectPod(const EjectPod&) = delete;
    EjectPod& operator=(const EjectPod&) = delete;

    int isKind(int mask) override;
    void clearTarget() override;
    Targetable* getTarget() override;
    Color getIffColor(Targetable* viewer) override;

    // The mesh all pods share ("ejectpod.mesh.bin"), loaded on first use.
    static Mesh* getMesh();
    // The next pod loads the mesh again; called beside Mesh::deleteAll.
    static void releaseMesh();
};
