/*
 * Lays out a lens flare from a fixed table of fifteen rows, each naming a picture, its place t on
 * the sun-to-centre line, a scale and a colour. lensFlareElements turns the rows into elements
 * with window-pixel centres. It cuts the list to the first three without cockpit details and gives
 * the sun-coloured rows a brightened sun colour.
 */
#include "world/effects/FlareElements.h"

#include <iterator>

namespace {

struct Row {
    FlarePicture picture;
    float t;
    float size;
    Color color;  // unused by the rows that take the sun's colour
    bool sunColored;
};

// The first three rows are drawn always; the rest with cockpit details.
constexpr int kAlwaysDrawn = 3;

// A function-local table, built on first call; count receives its length, fifteen.
const Row* rows(int& count) {
    static const Row table[] = {
        {FlarePicture::BigGlow, 0.0f, 8.0f, Color(), true},
        {FlarePicture::Streaks, 0.0f, 8.0f, Color(), true},
        {FlarePicture::HardGlow, 0.0f, 1.25f, Color(0.8f, 0.8f, 1.0f, 0.5f), false},
        {FlarePicture::BigGlow, 0.2f, 0.6f, Color(0.9f, 0.6f, 0.4f, 0.5f), false},
        {FlarePicture::Halo, 0.3f, 1.7f, Color(0.8f, 0.5f, 0.6f, 0.5f), false},
        {FlarePicture::Halo, 0.35f, 0.83f, Color(0.9f, 0.2f, 0.1f, 0.5f), false},
        {FlarePicture::Halo, 0.57f, 0.83f, Color(0.7f, 0.7f, 0.4f, 0.5f), false},
        {FlarePicture::BigGlow, 0.551f, 0.8f, Color(0.9f, 0.9f, 0.2f, 0.5f), false},
        {FlarePicture::BigGlow, 0.95f, 1.0f, Color(0.93f, 0.82f, 0.73f, 0.5f), false},
        {FlarePicture::Halo, 0.98f, 1.4f, Color(0.7f, 0.6f, 0.5f, 0.5f), false},
        {FlarePicture::BigGlow, 1.3f, 1.8f, Color(0.7f, 0.8f, 0.3f, 0.5f), false},
        {FlarePicture::BigGlow, 1.26f, 1.4f, Color(0.4f, 0.3f, 0.2f, 0.5f), false},
        {FlarePicture::Halo, 1.6f, 1.4f, Color(0.7f, 0.5f, 0.5f, 0.5f), false},
        {FlarePicture::BigGlow, 1.56f, 0.6f, Color(0.8f, 0.5f, 0.1f, 0.5f), false},
        {FlarePicture::Halo, 2.0f, 1.7f, Color(0.5f, 0.5f, 0.7f, 0.5f), false},
    };
    count = static_cast<int>(std::size(table));
    return table;
}

}  // namespace

std::vector<FlareElement> lensFlareElements(const Vec3& screenCentre, const Vec3& sun, const Color& sunColor,
                                            bool cockpitDetails) {
    int count = 0;
    const Row* table = rows(count);
    if (!cockpitDetails) count = kAlwaysDrawn;
    // Each of r, g and b is multiplied by 1.05: 0.8 becomes 0.84 and 1.0 becomes 1.05, since
    // nothing here clamps it.
    const Color brightSun(sunColor.r * 1.05f, sunColor.g * 1.05f, sunColor.b * 1.05f, sunColor.a);
    std::vector<FlareElement> elements;
    elements.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Row& row = table[i];
        // With the sun at (100, 100) and the centre at (400, 300), t = 2 places the element at
        // (700, 500), the sun mirrored through the centre.
        elements.push_back(
            {row.picture, row.t, row.size, row.sunColored ? brightSun : row.color, flarePoint(screenCentre, sun, row.t)});
    }
    return elements;
}
