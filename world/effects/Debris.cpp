/*
 * Gives wreck pieces a fixed set of poses: a table of nine orientations, each a forward, up and
 * right vector, from which setOrientation picks one by index and hands its three vectors to the
 * Object3d overload. The other members forward to Object3d, apart from the kind test.
 */
#include "world/effects/Debris.h"

namespace {

struct Row {
    Vec3 forward;
    Vec3 up;
    Vec3 right;
};

// Indexed by setOrientation; each row holds forward, up and right in the order the base overload
// takes them.
const Row kRows[Debris::ORIENTATIONS] = {
    {{-0.534337f, 0.694770f, 0.481449f}, {-0.124048f, 0.498957f, -0.857711f}, {0.836128f, 0.518026f, 0.180425f}},
    {{0.447185f, 0.576264f, -0.684075f}, {-0.007435f, -0.762385f, -0.647092f}, {0.894418f, -0.294454f, 0.336640f}},
    {{0.423447f, -0.780424f, -0.460046f}, {0.856155f, 0.510751f, -0.078398f}, {-0.296151f, 0.360671f, -0.884435f}},
    {{-0.742595f, -0.660608f, -0.110276f}, {0.208283f, -0.071297f, -0.975474f}, {-0.636540f, 0.747347f, -0.190538f}},
    {{0.806455f, -0.189096f, 0.560255f}, {-0.567595f, 0.018064f, 0.823120f}, {0.165768f, 0.981800f, 0.092761f}},
    {{-0.360024f, -0.329775f, 0.872721f}, {-0.594613f, 0.801947f, 0.057737f}, {0.718911f, 0.498141f, 0.484805f}},
    {{0.404591f, 0.236387f, 0.883424f}, {-0.594613f, 0.801947f, 0.057737f}, {0.694806f, 0.548652f, -0.465016f}},
    {{-0.560207f, 0.007383f, -0.828327f}, {0.451028f, -0.836027f, -0.312488f}, {0.694806f, 0.548652f, -0.465016f}},
    {{-0.081083f, 0.994513f, -0.066201f}, {-0.973423f, -0.064738f, 0.219715f}, {-0.214222f, -0.082255f, -0.973323f}},
};

}  // namespace

Debris::Debris(Mesh* mesh, float maxSpeed, float roll, float pitch, float yaw)
    : Object3d(mesh, maxSpeed, roll, pitch, yaw, 999999.0f, 0.0f) {}

Debris::Debris(const Debris& other) : Object3d(other) {}

Debris::~Debris() = default;

int Debris::isKind(int mask) { return mask & 0x801; }

void Debris::update() { Object3d::update(); }

void Debris::setOrientation(int n) {
    // Any index outside the table, such as -1 or 9, falls back to row 0 rather than reading past
    // the array.
    if (n < 0 || n >= ORIENTATIONS) n = 0;
    Object3d::setOrientation(kRows[n].forward, kRows[n].up, kRows[n].right);
}
