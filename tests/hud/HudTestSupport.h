#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Color.h"
#include "graphics/Font.h"

// What the head-up display tests and the scene program share.
namespace hudtest {

// One text a display asked a font to draw, with the colour current then.
struct DrawnText {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    Color color;
    // Drawn through printf (which stops at 255 characters) rather than
    // drawString.
    bool formatted = false;
};

// A fixed-width font that draws nothing and records every text: each
// character is 10 pixels wide, a line 12 pixels high. Reading the colour
// needs a current GL context.
class RecordingFont : public Font {
public:
    static constexpr int kCharWidth = 10;
    static constexpr int kLineHeight = 12;

    void printf(float x, float y, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    void drawString(float x, float y, const char* text) override;
    int stringWidth(const char* text) override;
    int textHeight(const char* text) override { return kLineHeight; }

    // The first text equal to `text`, or null.
    const DrawnText* find(const std::string& text) const;
    std::vector<std::string> texts() const;

    std::vector<DrawnText> drawn;

private:
    void record(float x, float y, std::string text, bool formatted);
};

// A flat-coloured picture of the fixture folders: a file name, its size
// and its colour (opaque; the rest of a file with its own alpha is clear).
struct FixturePicture {
    const char* file;
    int width;
    int height;
    uint8_t r, g, b;
};

// The cockpit's own pictures and those of the fixture layout, each in a
// colour of its own.
const std::vector<FixturePicture>& fixturePictures();
// The fixture picture of that file (stops the test program when unknown).
const FixturePicture& fixturePicture(const std::string& file);
// The colour of a fixture picture as a Color.
Color fixtureColor(const std::string& file);

// Writes the pictures into the folder, each filled with its colour:
// ".bmp" files as 24-bit BMPs, the rest as opaque RGBA PNGs.
void writeFixturePictures(const std::string& folder);

// The layout file "fixture.hud.xml" naming the fixture pictures.
std::string fixtureLayoutXml();

// Layout colours of the fixture layout.
const Color kFixtureTextColor(0.9f, 0.9f, 0.2f);
const Color kFixtureRadarColor(0.3f, 0.85f, 0.4f);
const Color kFixtureArmorColor(1.0f, 0.55f, 0.2f);
const Color kFixtureShieldColor(0.35f, 0.7f, 1.0f);

}  // namespace hudtest
