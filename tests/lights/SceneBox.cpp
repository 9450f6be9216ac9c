#include "tests/lights/SceneBox.h"

#include <GL/gl.h>

namespace {

// One quad per face, counter-clockwise seen from outside, with the face's normal.
struct Face {
    float normal[3];
    float corners[4][3];
};

const Face kFaces[] = {
    {{1, 0, 0}, {{0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}},
    {{-1, 0, 0}, {{-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}}},
    {{0, 1, 0}, {{-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}}},
    {{0, -1, 0}, {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}}},
    {{0, 0, 1}, {{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}}},
    {{0, 0, -1}, {{0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}}},
};

}  // namespace

// Compiled once like a mesh: white, colour material off, normal before each
// corner, one batch of quads.
SceneBox::SceneBox() {
    list_ = glGenLists(1);
    glNewList(list_, GL_COMPILE);
    glDisable(GL_COLOR_MATERIAL);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    for (const Face& face : kFaces) {
        for (const auto& corner : face.corners) {
            glNormal3fv(face.normal);
            glVertex3fv(corner);
        }
    }
    glEnd();
    glEnable(GL_COLOR_MATERIAL);
    glEndList();
}

SceneBox::~SceneBox() { glDeleteLists(list_, 1); }

void SceneBox::draw() {
    glColor3f(1, 1, 1);
    glCallList(list_);
}
