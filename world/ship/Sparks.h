#pragma once

#include <string>
#include <vector>

#include "core/Vec3.h"

// Damage smoke of a ship type: the image and the points (ship coordinates)
// it comes out of. Copies are deep.
class Sparks {
public:
    Sparks() = default;
    virtual ~Sparks() = default;
    Sparks(const Sparks&) = default;
    Sparks& operator=(const Sparks&) = default;

    void clear();
    void setImage(const std::string& image) { image_ = image; }
    const std::string& getImage() const { return image_; }
    void addPoint(const Vec3& p) { points_.push_back(p); }
    const std::vector<Vec3>& getPoints() const { return points_; }

private:
    std::string image_;
    std::vector<Vec3> points_;
};
