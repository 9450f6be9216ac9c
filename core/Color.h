#pragma once

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
    bool hasAlpha = false;

    Color() = default;
    Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f), hasAlpha(false) {}
    Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_), hasAlpha(true) {}

    // Sets the current OpenGL colour (alpha only when hasAlpha).
    void apply() const;
    // t weights this colour: t = 1 gives this one. The result has no alpha.
    Color lerp(const Color& o, float t) const {
        return Color(t * r + (1 - t) * o.r, t * g + (1 - t) * o.g, t * b + (1 - t) * o.b);
    }
    Color scaled(float f) const { return Color(r * f, g * f, b * f, a); }
};

extern const Color COLOR_SOFT_RED;
extern const Color COLOR_SOFT_GREEN;
extern const Color COLOR_SOFT_YELLOW;
extern const Color COLOR_RED;
extern const Color COLOR_GREEN;
extern const Color COLOR_BLUE;
extern const Color COLOR_WHITE;
extern const Color COLOR_BLACK;
extern const Color COLOR_GREY;
// The head-up display colour; the cockpit replaces it with its layout's colour.
extern Color hudColor;
