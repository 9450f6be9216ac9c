#pragma once

#include "core/Vec3.h"

class Object3d;

// The view point through which the next frame is drawn. Two values are
// class-wide: the current camera (never null; the cockpit camera until
// another is made current) and the followed object every object-bound
// camera places itself relative to (none at start).
//
// The camera kinds live with the cockpit; the cockpit library installs its
// cockpit camera as the default one (installDefault) when the program starts.
class Camera {
public:
    Camera() = default;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Eye position in world units.
    virtual Vec3 getPosition() = 0;
    // By default minus getDirection x getUp.
    virtual Vec3 getRight();
    // By default the followed object's up; zero when nothing is followed.
    virtual Vec3 getUp();
    // Called only by setCurrent.
    virtual void update();
    virtual bool showsDust();
    virtual bool showsCockpit();
    virtual Vec3 getDirection() = 0;
    // Loads this camera's view into the current OpenGL matrix.
    virtual void apply() = 0;
    // A camera bound to objects of its own lets go of them and keeps its
    // last view; by default there is nothing to let go.
    virtual void forgetObjects() {}
    virtual ~Camera();

    static Camera* getCurrent();
    // The camera that stands in for "none": getCurrent answers it until
    // another camera is made current, and setCurrent(nullptr) selects it.
    static void installDefault(Camera* (*maker)());
    // Stores the camera, then calls its update (null: the cockpit camera).
    static void setCurrent(Camera* camera);
    static void setTarget(Object3d* target);
    static Object3d* getTarget();

    // The objects the cameras look at are about to go: nothing is followed
    // any more and every camera that asked to be told (watchObjects)
    // forgets its objects.
    static void releaseObjects();
    // The camera is told by releaseObjects from now on (once is enough; it
    // must live as long as the program).
    static void watchObjects(Camera* camera);
};
