/*
 * Implements the Targetable base. Each object owns its own PositionTrail. update scales the shield
 * recharge by the Shields system's fraction and records a trail point behind the centre. In
 * cockpit views, draw refreshes the reticle square and, in debug mode, draws the bounding shapes.
 * The projection helpers read the current OpenGL matrices and viewport and project the eight
 * corners of a box with gluProject.
 */
#include "world/Targetable.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "world/Camera.h"
#include "core/GLError.h"
#include "core/Settings.h"
#include "world/Mission.h"
#include "world/ViewCone.h"

namespace {

// The half space in front of a viewer.
ViewCone& frontCone() {
    // With a 90-degree half angle the cone is the half space ahead of its apex; every isInViewCone
    // call re-aims this one cone.
    static ViewCone cone(90.0f);
    return cone;
}

bool debugDraw() { return Settings::instance()->isDebugDraw(); }

}  // namespace

Targetable::Targetable(Mesh* mesh_, FacingGauge shields_, FacingGauge armor_, float maxSpeed_,
                       float roll_, float pitch_, float yaw_, float acceleration_,
                       float angularAcceleration_, ScreenImage* image_, const std::string& name_)
    : Object3d(mesh_, maxSpeed_, roll_, pitch_, yaw_, acceleration_, angularAcceleration_),
      shields(shields_),
      armor(armor_),
      shieldSystem("Shields", 50),
      image(image_),
      name(name_) {
    createTrail();
}

Targetable::Targetable(Mesh* mesh_, const Vec3& position_, const Vec3& forward_, const Vec3& up_,
                       const Vec3& right_, FacingGauge shields_, FacingGauge armor_,
                       float maxSpeed_, float roll_, float pitch_, float yaw_, float acceleration_,
                       float angularAcceleration_, ScreenImage* image_, const std::string& name_)
    : Object3d(mesh_, position_, forward_, up_, right_, maxSpeed_, roll_, pitch_, yaw_,
               acceleration_, angularAcceleration_),
      shields(shields_),
      armor(armor_),
      shieldSystem("Shields", 50),
      image(image_),
      name(name_) {
    createTrail();
}

Targetable::Targetable(const Targetable& other)
    : Object3d(other),
      shields(other.shields),
      armor(other.armor),
      shieldSystem("Shields", 50),
      image(other.image),
      name(other.name) {
    shields.restore();
    armor.restore();
    createTrail();
}

// The trail is the object's own: it goes with it.
Targetable::~Targetable() { delete trail; }

void Targetable::createTrail() {
    // Deleting first lets this replace an existing trail; on a new object, trail is still null
    // from its initializer.
    delete trail;
    trail = new PositionTrail(1.0f, 100);
}

bool Targetable::isA(const char* className) {
    if (std::strcmp(className, "Targetable") == 0) return true;
    return Object3d::isA(className);
}

// Answers 1 when the mask contains bit 0x1 or 0x2, else 0.
int Targetable::isKind(int mask) { return (mask & 0x3) ? 1 : 0; }

void Targetable::update() {
    shields.recharge(shieldSystem.getFraction());
    Object3d::update();
    // The point lies 0.7 of the object's depth behind the world centre along forward; a depth of
    // 10 puts it 7 units back.
    Vec3 p = getWorldCenter() + forward * (-0.7f * getSize().z);
    trail->add(p);
}

void Targetable::draw() {
    // Wrecks of capital ships stay in view.
    if (isDead() && !isKind(0x20)) return;
    Object3d::draw();
    // Without a running mission, the cockpit overlay and the GL error check are skipped.
    if (!Mission::getInstance()) return;
    if (Camera::getCurrent()->showsCockpit()) {
        bool debug = debugDraw();
        glPushMatrix();
        Vec3 p = getPosition();
        glTranslatef(p.x, p.y, p.z);
        applyBasis(forward, up);
        if (debug) {
            glColor3f(1.0f, 1.0f, 1.0f);
            glDisable(GL_LIGHTING);
            drawBoundingBox();
            glEnable(GL_LIGHTING);
        }
        // This must run inside the model transform, because projectBounds reads the matrices
        // current at the call and the box is in model space.
        projectToScreen();
        glPopMatrix();
        if (debug) {
            // The sphere is drawn outside the model transform, translated to the world centre, so
            // it needs no rotation.
            glPushMatrix();
            glColor3f(1.0f, 1.0f, 1.0f);
            glDisable(GL_LIGHTING);
            Vec3 c = getWorldCenter();
            glTranslatef(c.x, c.y, c.z);
            drawBoundingSphere();
            glPopMatrix();
            glEnable(GL_LIGHTING);
        }
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    checkGLError(__LINE__, "Targetable");
    if (debugDraw()) drawSteeringLine();
}

int Targetable::getIff() { return -1; }

void Targetable::setTarget(Targetable* t) { target = t; }

void Targetable::projectToScreen() { reticle = projectBounds(getCenter(), getSize()); }

int Targetable::getSubTarget() {
    if (!target || !target->isKind(0x20)) return -1;
    return subTarget;
}

namespace {

// The OpenGL matrices and viewport current when made.
struct CurrentView {
    double modelView[16];
    double projection[16];
    int viewport[4];
    // The matrices are read at construction, so each projection uses the transform in force at
    // that call.
    CurrentView() {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
};

}  // namespace

ReticleSquare Targetable::projectBounds(const Vec3& centre, const Vec3& size) {
    const CurrentView view;
    return projectBounds(centre, size, view.modelView, view.projection, view.viewport);
}

bool Targetable::projectToWindow(const Vec3& p, Vec3* window) {
    const CurrentView view;
    double x, y, z;
    if (gluProject(p.x, p.y, p.z, view.modelView, view.projection, view.viewport, &x, &y, &z) != GL_TRUE)
        return false;
    *window = Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

ReticleSquare Targetable::projectBounds(const Vec3& centre, const Vec3& size,
                                        const double modelView[16], const double projection[16],
                                        const int viewport[4]) {
    ReticleSquare square;
    Vec3 h = size * 0.5f;
    double cx, cy, cz;
    // A failed projection of the centre or of any corner returns a default square.
    if (gluProject(centre.x, centre.y, centre.z, modelView, projection, viewport, &cx, &cy,
                   &cz) != GL_TRUE) {
        return square;
    }
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the plus or minus half size on x, y and z; for example, i =
        // 5 gives (+x, −y, +z).
        Vec3 corner(centre.x + ((i & 1) ? h.x : -h.x), centre.y + ((i & 2) ? h.y : -h.y),
                    centre.z + ((i & 4) ? h.z : -h.z));
        double wx, wy, wz;
        if (gluProject(corner.x, corner.y, corner.z, modelView, projection, viewport, &wx, &wy,
                       &wz) != GL_TRUE) {
            return square;
        }
        // i == 0 seeds the extents, so the zero starting values never count.
        if (i == 0 || wx < minX) minX = wx;
        if (i == 0 || wx > maxX) maxX = wx;
        if (i == 0 || wy < minY) minY = wy;
        if (i == 0 || wy > maxY) maxY = wy;
    }
    // Beyond the far plane or behind the eye.
    if (cz > 1.0) return square;
    // The square is centred on the projected centre and its size is cut to whole pixels; a span of
    // 10.7 by 4.2 gives 10 by 4.
    square.set(static_cast<float>(cx), static_cast<float>(cy),
               static_cast<float>(static_cast<int>(maxX - minX)),
               static_cast<float>(static_cast<int>(maxY - minY)));
    return square;
}

bool Targetable::isInViewCone(Object3d* other) {
    ViewCone& cone = frontCone();
    cone.set(getPosition(), forward);
    return cone.containsSphere(other->getWorldCenter(), other->getRadius(),
                               other->getRadiusSquared());
}

void Targetable::drawBoundingBox() {
    Mission* mission = Mission::getInstance();
    Targetable* player = mission ? mission->getPlayer() : nullptr;
    // Without a mission or a player there is no viewer to colour the box for, so it is not drawn.
    if (!player) return;
    getIffColor(player).apply();
    Vec3 c = getCenter();
    Vec3 h = getSize() * 0.5f;
    Vec3 lo = c - h;
    Vec3 hi = c + h;
    const float xs[2] = {lo.x, hi.x};
    const float ys[2] = {lo.y, hi.y};
    const float zs[2] = {lo.z, hi.z};
    glBegin(GL_LINES);
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            // Each (a, b) pair emits one edge along each axis, so the four passes give all twelve
            // edges of the box.
            glVertex3f(xs[0], ys[a], zs[b]);
            glVertex3f(xs[1], ys[a], zs[b]);
            glVertex3f(xs[a], ys[0], zs[b]);
            glVertex3f(xs[a], ys[1], zs[b]);
            glVertex3f(xs[a], ys[b], zs[0]);
            glVertex3f(xs[a], ys[b], zs[1]);
        }
    }
    glEnd();
    // Resets the colour left by the IFF colour.
    glColor3f(1.0f, 1.0f, 1.0f);
}

void Targetable::drawBoundingSphere() { glutWireSphere(getRadius(), 10, 10); }

void Targetable::drawSteeringLine() {
    glDisable(GL_LIGHTING);
    glColor3f(0.0f, 1.0f, 0.0f);
    Vec3 a = getPosition();
    Vec3 b = a + lastTurnVector;
    glBegin(GL_LINE_STRIP);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glEnd();
    glEnable(GL_LIGHTING);
}

void Targetable::drawTrail() {
    // Lighting is off while the line is drawn so that glColor3f sets its colour directly, and it
    // is turned back on after.
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_STRIP);
    // Points go oldest first, so the strip ends at the newest position.
    for (int i = 0; i < trail->count(); ++i) {
        Vec3 p = trail->get(i);
        glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}
