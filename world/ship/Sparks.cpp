/*
 * Empties both the image name and the smoke points.
 */
#include "world/ship/Sparks.h"

void Sparks::clear() {
    image_.clear();
    points_.clear();
}
