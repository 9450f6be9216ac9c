#pragma once

#include "core/Color.h"
#include "graphics/Light.h"

// The scene's global ambient colour.
class AmbientLight : public Light {
public:
    explicit AmbientLight(const Color& color) : color_(color) {}

    bool isA(const char* name) const override;
    // Sets the light model's ambient colour to (r, g, b, 1).
    void apply() override;

    Color getColor() const { return color_; }

private:
    Color color_;
};
