/*
 * Draws the background of space around the eye: a sky box of two textured cubes when nebulae are
 * on, and points for stars and dust. Star positions are scattered once at construction, and update
 * drifts the first getDustCount points against the camera target's motion. draw renders both with
 * the view's translation removed, so the sky turns with the camera but never moves with it. At the
 * end it enables lighting, depth test and texturing, whatever they were before.
 */
#include "world/effects/StarField.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "world/Camera.h"
#include "core/GLError.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/TextureFactory.h"
#include "world/effects/StarPoints.h"

namespace {

struct Corner {
    float x, y, z;
    float s, t;
};

// One face, then the same face with its corners reversed, so it shows from
// both sides whatever the face culling.
void face(const Corner (&c)[4]) {
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(c[i].s, c[i].t);
        glVertex3f(c[i].x, c[i].y, c[i].z);
    }
    for (int i = 3; i >= 0; --i) {
        glTexCoord2f(c[i].s, c[i].t);
        glVertex3f(c[i].x, c[i].y, c[i].z);
    }
}

}  // namespace

// 30 points per density step; a negative density yields an empty vector here and a count clamped
// to 0 in the body.
StarField::StarField(int density, Texture* background_, bool showStars_)
    : Object3d(3.0f, 3.0f, 3.0f),
      showStars(showStars_),
      starCount(30 * density),
      stars(static_cast<size_t>(starCount > 0 ? starCount : 0)),
      background(background_),
      sidesTexture(loadTexture("stars_sides.png")),
      topTexture(loadTexture("stars_top.png")),
      bottomTexture(loadTexture("stars_bottom.png")) {
    if (starCount < 0) starCount = 0;
    scatterStars();
}

float StarField::getPointScale() const {
    // Scales points by the shown mode's width against 800: at 1600 pixels the factor is 2 and a
    // point is 5.5 across.
    return static_cast<float>(Settings::instance()->getShownMode().width) / 800.0f;
}

void StarField::scatterStars() { starpoints::scatter(stars.data(), starCount, size); }

void StarField::update() {
    Object3d* target = Camera::getTarget();
    if (!target) return;
    // Frame seconds times the target's speed over 6: 0.02 s at speed 300 moves the dust 1 unit,
    // backwards along the target's forward.
    dustStep = Timer::frameSeconds() * target->getSpeed() / 6.0f;
    starpoints::drift(stars.data(), getDustCount(), target->getForward() * -dustStep, size);
}

void StarField::draw() {
    const int dust = getDustCount();
    const bool nebula = Settings::instance()->isNebula();
    Camera* camera = Camera::getCurrent();

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glLoadIdentity();
    Vec3 direction = camera->getDirection();
    const float length = direction.length();
    // A zero direction is left as it is rather than divided by zero.
    if (length > 0.0f) direction = direction * (1.0f / length);
    const Vec3 up = camera->getUp();
    gluLookAt(0.0, 0.0, 0.0, direction.x * size / 2.0f, direction.y * size / 2.0f, direction.z * size / 2.0f, up.x,
              up.y, up.z);

    if (nebula) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        drawSkyCube(0, 0, 0, 50, 50, 50, sidesTexture, topTexture, bottomTexture);
        glColor4f(0.85f, 0.85f, 0.85f, 0.75f);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_BLEND);
        // The second cube adds the background texture over the sides only; with no top or bottom
        // passed, those faces keep the first cube's pictures.
        drawSkyCube(0, 0, 0, 50, 50, 50, background, nullptr, nullptr);
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

    if (showStars) {
        glEnable(GL_BLEND);
        const bool pointParameters = GLEW_EXT_point_parameters;
        if (pointParameters) {
            const GLfloat attenuation[3] = {0.0f, 0.2f, 0.0f};
            glPointParameterfvEXT(GL_DISTANCE_ATTENUATION_EXT, attenuation);
            glPointSize(2.75f * getPointScale());
        } else {
            glPointSize(2.0f);
        }
        // With the sky box on, it shows the stars: only the dust is drawn.
        const int count = nebula ? dust : starCount;
        const bool showsDust = camera->showsDust();
        glBegin(GL_POINTS);
        for (int i = 0; i < count; ++i) {
            Color c;
            // The colour is set before the dust test, so a band colour set on a skipped dust point
            // still applies to the points after it.
            if (starpoints::bandColor(i, dust, c)) glColor3f(c.r, c.g, c.b);
            if (i < dust && !showsDust) continue;
            glVertex3f(stars[i].x, stars[i].y, stars[i].z);
        }
        glEnd();
        glDisable(GL_BLEND);
        if (pointParameters) {
            // A constant factor of 1 with no distance terms puts the point size back to plain,
            // unattenuated.
            const GLfloat plain[3] = {1.0f, 0.0f, 0.0f};
            glPointParameterfvEXT(GL_DISTANCE_ATTENUATION_EXT, plain);
        }
    }

    glPopMatrix();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    checkGLError(__LINE__, "StarField");
}

void StarField::drawSkyCube(float x, float y, float z, float sx, float sy, float sz, Texture* sides, Texture* top,
                            Texture* bottom) {
    // A box centred on (x, y, z): a size of 50 spans -25 to 25 on that axis.
    const float x0 = x - sx / 2, x1 = x0 + sx;
    const float y0 = y - sy / 2, y1 = y0 + sy;
    const float z0 = z - sz / 2, z1 = z0 + sz;
    if (sides) {
        sides->bind();
        glBegin(GL_QUADS);
        face({{x0, y0, z0, 0, 0}, {x0, y1, z0, 0, 1}, {x1, y1, z0, 1, 1}, {x1, y0, z0, 1, 0}});
        face({{x0, y0, z1, 1, 0}, {x0, y1, z1, 1, 1}, {x1, y1, z1, 0, 1}, {x1, y0, z1, 0, 0}});
        face({{x0, y0, z0, 1, 0}, {x0, y0, z1, 0, 0}, {x0, y1, z1, 0, 1}, {x0, y1, z0, 1, 1}});
        face({{x1, y0, z0, 0, 0}, {x1, y0, z1, 1, 0}, {x1, y1, z1, 1, 1}, {x1, y1, z0, 0, 1}});
        glEnd();
    }
    if (top) {
        top->bind();
        glBegin(GL_QUADS);
        face({{x0, y0, z0, 1, 0}, {x0, y0, z1, 1, 1}, {x1, y0, z1, 0, 1}, {x1, y0, z0, 0, 0}});
        glEnd();
    }
    // The bottom argument only switches this face on.
    if (bottom && bottomTexture) {
        // The upper face always shows the field's own bottom picture.
        bottomTexture->bind();
        glBegin(GL_QUADS);
        face({{x1, y1, z0, 0, 1}, {x1, y1, z1, 0, 0}, {x0, y1, z1, 1, 0}, {x0, y1, z0, 1, 1}});
        glEnd();
    }
}
