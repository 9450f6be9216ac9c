/*
 * Supplies the head-up display tests with a font that draws nothing and records each text with the
 * GL colour current at that moment, plus a fixed table of flat-coloured fixture pictures. Lookups
 * in that table stop the program on an unknown name. The pictures can be written to a folder, and
 * a layout XML names the "fx_" pictures and the four fixture layout colours. Recording a text
 * reads GL state, so a current context is needed while drawing.
 */
#include "tests/hud/HudTestSupport.h"

#include <GL/glew.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include "tools/imagewrite/ImageWrite.h"

namespace hudtest {

void RecordingFont::printf(float x, float y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The length pass runs on a copy because the first vsnprintf consumes its va_list, and the
    // original is still needed for the second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length from a formatting error gives an empty string, not a huge allocation.
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    // Passing size + 1 lets vsnprintf write its terminator into the string's own trailing null
    // slot, so the full text fits.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    record(x, y, text, true);
}

// A null text is recorded as an empty string and marked as not formatted.
void RecordingFont::drawString(float x, float y, const char* text) { record(x, y, text ? text : "", false); }

// Width counts bytes at 10 pixels each, so "AB" measures 20.
int RecordingFont::stringWidth(const char* text) { return kCharWidth * static_cast<int>(std::strlen(text)); }

void RecordingFont::record(float x, float y, std::string text, bool formatted) {
    GLfloat c[4];
    // The colour is whatever the caller set before drawing; only red, green and blue are kept, and
    // alpha is dropped.
    glGetFloatv(GL_CURRENT_COLOR, c);
    DrawnText d;
    d.text = std::move(text);
    d.x = x;
    d.y = y;
    d.color = Color(c[0], c[1], c[2]);
    d.formatted = formatted;
    drawn.push_back(std::move(d));
}

// Scans in draw order, so with duplicates the earliest is returned; the pointer is invalidated
// once drawn grows.
const DrawnText* RecordingFont::find(const std::string& text) const {
    for (const DrawnText& d : drawn) {
        if (d.text == text) return &d;
    }
    return nullptr;
}

std::vector<std::string> RecordingFont::texts() const {
    std::vector<std::string> out;
    for (const DrawnText& d : drawn) out.push_back(d.text);
    return out;
}

const std::vector<FixturePicture>& fixturePictures() {
    // A function-local static, built once on the first call and shared by every lookup.
    static const std::vector<FixturePicture> pictures = {
        {"crosshair1.png", 32, 32, 255, 128, 0},
        {"crosshair2.png", 32, 32, 128, 255, 0},
        {"crosshair3.png", 32, 32, 0, 255, 255},
        {"crosshair4.png", 32, 32, 200, 100, 255},
        {"greenarrow.png", 16, 16, 0, 160, 0},
        {"ittsarrow.png", 16, 16, 255, 255, 128},
        {"navindicator.png", 16, 16, 128, 0, 255},
        {"decoy2d.png", 16, 16, 100, 200, 200},
        {"fullguns2d.bmp", 16, 16, 200, 200, 50},
        {"cursor.bmp", 16, 16, 255, 200, 200},
        {"fx_autopilot.png", 32, 16, 60, 120, 200},
        {"fx_lock.png", 32, 16, 200, 60, 120},
        {"fx_oval.png", 64, 32, 40, 40, 120},
        {"fx_eject.png", 32, 16, 120, 200, 60},
        {"fx_left.png", 8, 32, 90, 30, 30},
        {"fx_right.png", 8, 32, 30, 90, 30},
        {"fx_energy.png", 16, 64, 64, 160, 255},
        {"fx_fuel.png", 16, 64, 255, 160, 64},
    };
    return pictures;
}

const FixturePicture& fixturePicture(const std::string& file) {
    for (const FixturePicture& p : fixturePictures()) {
        if (file == p.file) return p;
    }
    // Aborts rather than returning, so callers always get a valid reference.
    std::cerr << "no fixture picture " << file << std::endl;
    std::abort();
}

Color fixtureColor(const std::string& file) {
    const FixturePicture& p = fixturePicture(file);
    // Bytes map to 0–1, so 255, 128, 0 gives 1.0, about 0.502, 0.
    return Color(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f);
}

void writeFixturePictures(const std::string& folder) {
    for (const FixturePicture& p : fixturePictures()) {
        const std::string path = folder + "/" + p.file;
        // Widened to size_t before multiplying, so the product is not computed in int.
        const size_t pixels = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
        bool written = false;
        // The name matches if it contains ".bmp" anywhere; those get 3 bytes per pixel, and the
        // others get RGBA with alpha 255.
        if (std::strstr(p.file, ".bmp")) {
            std::vector<uint8_t> rgb(pixels * 3);
            for (size_t i = 0; i < pixels; ++i) {
                rgb[i * 3] = p.r;
                rgb[i * 3 + 1] = p.g;
                rgb[i * 3 + 2] = p.b;
            }
            written = imagewrite::writeBmp(path, p.width, p.height, rgb.data());
        } else {
            std::vector<uint8_t> rgba(pixels * 4);
            for (size_t i = 0; i < pixels; ++i) {
                rgba[i * 4] = p.r;
                rgba[i * 4 + 1] = p.g;
                rgba[i * 4 + 2] = p.b;
                rgba[i * 4 + 3] = 255;
            }
            written = imagewrite::writePng(path, p.width, p.height, 4, rgba.data());
        }
        // Any failed write ends the program, since the tests rely on every picture existing.
        if (!written) {
            std::cerr << "cannot write " << path << std::endl;
            std::abort();
        }
    }
}

std::string fixtureLayoutXml() {
    // Wraps a color element in the named element; ostringstream prints floats with its default six
    // significant digits.
    auto color = [](const char* element, const Color& c) {
        std::ostringstream out;
        out << "<" << element << "><color r=\"" << c.r << "\" g=\"" << c.g << "\" b=\"" << c.b << "\"/></" << element
            << ">\n";
        return out.str();
    };
    // Starting with std::string makes each + concatenate, and the hud attributes name the fx_
    // entries of the picture table.
    return std::string("<?xml version=\"1.0\"?>\n") +
           "<hud autopilot=\"fx_autopilot.png\" lock=\"fx_lock.png\" oval=\"fx_oval.png\" eject=\"fx_eject.png\" "
           "leftdecoration=\"fx_left.png\" rightdecoration=\"fx_right.png\" energy=\"fx_energy.png\" "
           "fuel=\"fx_fuel.png\">\n" +
           color("text", kFixtureTextColor) + color("radar", kFixtureRadarColor) +
           color("armor", kFixtureArmorColor) + color("shield", kFixtureShieldColor) + "</hud>\n";
}

}  // namespace hudtest
