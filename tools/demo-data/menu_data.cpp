// Makes the demo menu from nothing but code:
//   menu_data OUTDIR
// OUTDIR gets the splash picture, the menu cursor, "gameflow.xml" with two
// rooms (the bridge and the hangar deck) and their pictures, and the frames
// of the bridge's beacon. Each room has a console for every menu command;
// the table of consoles feeds both the pictures and "gameflow.xml". Room
// and splash pictures are 1024 x 512 textures whose lower-left 640 x 480 is
// the screen; pure black is the transparent colour of the cursor and the
// beacon. Every value comes from the code below, so every run writes the
// same bytes.
#include "tools/demo-data/DemoPaint.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

using demopaint::Painter;
using demopaint::Rgb;
using demopaint::hash2;
using demopaint::mix;
using demopaint::writeText;

void png(const std::string& path, int w, int h, const Painter& f) { demopaint::writeRgbaPng(path, w, h, f); }
void bmp(const std::string& path, int w, int h, const Painter& f) { demopaint::writeBmp(path, w, h, f); }

// Screen-sized pictures live in the lower-left corner of a power-of-two texture.
constexpr int kTextureWidth = 1024;
constexpr int kTextureHeight = 512;

// A rectangle in window coordinates (origin top left, y down), as the
// hotspots of "gameflow.xml" give them.
struct WindowRect {
    int x, y, w, h;
    // Whether the drawing-coordinate pixel (px, py) lies inside.
    bool holds(int px, int py) const {
        const int wy = 480 - 1 - py;
        return px >= x && px < x + w && wy >= y && wy < y + h;
    }
};

const WindowRect kHangarDoor{60, 180, 140, 240};
const WindowRect kExitConsole{470, 360, 130, 90};
const WindowRect kBridgeArch{260, 150, 120, 180};

// A console of a room: where it stands, what it says under the pointer,
// its lamp's colour, and its command, parameter, sound and animation as
// "gameflow.xml" gives them.
struct Console {
    int room;
    WindowRect rect;
    const char* text;
    Rgb lamp;
    const char* command;
    const char* param;
    const char* sound;
    const char* animation;  // the whole animation element, or empty
};

const Console kConsoles[] = {
    {0, {240, 262, 66, 44}, "Launch the next mission", {0.2f, 0.9f, 0.3f}, "startmission", "", "beep2.wav", ""},
    {0, {316, 262, 66, 44}, "Choose a campaign", {0.3f, 0.5f, 1.0f}, "campaign", "", "beep2.wav", ""},
    {0, {392, 262, 66, 44}, "Load a saved game", {0.9f, 0.9f, 0.3f}, "load", "", "", ""},
    {0, {240, 316, 66, 44}, "Settings", {0.7f, 0.7f, 0.7f}, "settings", "", "", ""},
    {0, {316, 316, 66, 44}, "Save the game", {0.9f, 0.5f, 0.1f}, "save", "", "", ""},
    {0, {392, 316, 66, 44}, "Read your messages", {0.2f, 0.8f, 0.9f}, "email", "", "beep2.wav", ""},
    {0, {240, 370, 66, 44}, "Kill board", {0.1f, 0.6f, 0.2f}, "killboard", "", "",
     "<animation filebase=\"radar\" numframes=\"4\" fps=\"6\" x=\"257\" y=\"72\" loop=\"true\"/>"},
    {1, {40, 290, 220, 80}, "Ship viewer", {0.5f, 0.6f, 0.9f}, "shipviewer", "", "beep2.wav", ""},
    {1, {470, 150, 120, 120}, "Flight simulator", {0.9f, 0.3f, 0.9f}, "simulator", "", "", ""},
    {1, {470, 300, 120, 70}, "Watch the hangar reel", {1.0f, 1.0f, 0.6f}, "playmovie", "hangarReel", "", ""},
};

// The console of that room under the drawing-coordinate pixel, or none.
const Console* consoleAt(int room, int x, int y) {
    for (const Console& c : kConsoles)
        if (c.room == room && c.rect.holds(x, y)) return &c;
    return nullptr;
}

// A dark desk with a lamp of the console's colour in its middle.
Rgb consoleColour(const Console& c, int x, int y) {
    const float dx = x - (c.rect.x + c.rect.w / 2.0f);
    const float dy = (480 - 1 - y) - (c.rect.y + c.rect.h / 2.0f);
    if (dx * dx + dy * dy < 81.0f) return c.lamp;
    const bool edge = x == c.rect.x || x == c.rect.x + c.rect.w - 1 || (480 - 1 - y) == c.rect.y ||
                      (480 - 1 - y) == c.rect.y + c.rect.h - 1;
    return edge ? mix(c.lamp, Rgb{0, 0, 0}, 0.4f) : Rgb{0.10f, 0.11f, 0.14f};
}

// Stars over a dark sky.
Rgb space(int x, int y, int seed) {
    Rgb c = mix(Rgb{0.01f, 0.01f, 0.05f}, Rgb{0.04f, 0.02f, 0.10f}, static_cast<float>(y) / 480.0f);
    const float s = hash2(x, y, seed);
    if (s > 0.997f) {
        const float k = (s - 0.997f) / 0.003f;
        c = mix(c, Rgb{0.9f, 0.9f, 1.0f}, 0.4f + 0.6f * k);
    }
    return c;
}

// A lit sphere of radius r about (cx, cy), or false outside it.
bool planet(int x, int y, float cx, float cy, float r, Rgb base, Rgb& out) {
    const float dx = (x - cx) / r, dy = (y - cy) / r;
    const float d2 = dx * dx + dy * dy;
    if (d2 > 1.0f) return false;
    const float dz = std::sqrt(1.0f - d2);
    const float light = std::max(0.0f, -0.5f * dx + 0.4f * dy + 0.75f * dz);
    const float bands = 0.85f + 0.15f * std::sin(dy * 9.0f + dx * 2.0f);
    out = {base.r * light * bands + 0.02f, base.g * light * bands + 0.02f, base.b * light * bands + 0.02f};
    return true;
}

// Block letters, 5 x 7, for the splash title.
const char* glyph(char c) {
    switch (c) {
    case 'V': return "10001100011000110001100010101000100";
    case 'O': return "01110100011000110001100011000101110";
    case 'R': return "11110100011000111110101001001010001";
    case 'A': return "01110100011000111111100011000110001";
    case 'N': return "10001110011010110011100011000110001";
    case 'T': return "11111001000010000100001000010000100";
    case 'I': return "01110001000010000100001000010001110";
    case 'S': return "01111100001000001110000010000111110";
    default: return "00000000000000000000000000000000000";
    }
}

// Whether (x, y) lies on the title "VORANTIS", each glyph cell scale pixels,
// its lower-left corner at (left, bottom).
bool onTitle(int x, int y, int left, int bottom, int scale) {
    const std::string title = "VORANTIS";
    const int advance = 6 * scale;
    if (x < left || y < bottom || y >= bottom + 7 * scale) return false;
    const int index = (x - left) / advance;
    if (index >= static_cast<int>(title.size())) return false;
    const int col = ((x - left) % advance) / scale;
    const int row = 6 - (y - bottom) / scale;  // rows from the top
    if (col >= 5) return false;
    return glyph(title[static_cast<size_t>(index)])[row * 5 + col] == '1';
}

Rgb splash(int x, int y) {
    if (x >= 640 || y >= 480) return {0, 0, 0};
    Rgb c = space(x, y, 3);
    Rgb p;
    if (planet(x, y, 470.0f, 60.0f, 260.0f, Rgb{0.35f, 0.55f, 0.85f}, p)) c = p;
    // A thin ring around the planet.
    const float rx = (x - 470.0f) / 380.0f, ry = (y - 60.0f) / 90.0f;
    const float ring = std::fabs(std::sqrt(rx * rx + ry * ry) - 1.0f);
    if (ring < 0.015f && !(y < 60 && planet(x, y, 470.0f, 60.0f, 260.0f, Rgb{1, 1, 1}, p)))
        c = mix(c, Rgb{0.8f, 0.75f, 0.6f}, 0.7f);
    if (onTitle(x, y, 80, 330, 10)) c = Rgb{0.95f, 0.78f, 0.30f};
    else if (onTitle(x + 3, y + 3, 80, 330, 10)) c = Rgb{0.25f, 0.15f, 0.05f};  // the title's shadow
    return c;
}

// Riveted wall panels.
Rgb wall(int x, int y, Rgb base) {
    const int pu = x / 80, pv = y / 60;
    const float shade = 0.85f + 0.25f * hash2(pu, pv, 11);
    const bool seam = x % 80 < 2 || y % 60 < 2;
    const float k = seam ? 0.5f : shade;
    return {base.r * k, base.g * k, base.b * k};
}

// A frame around a window rectangle, two pixels wide.
bool onFrame(const WindowRect& r, int x, int y) {
    const WindowRect outer{r.x - 3, r.y - 3, r.w + 6, r.h + 6};
    return outer.holds(x, y) && !WindowRect{r.x - 1, r.y - 1, r.w + 2, r.h + 2}.holds(x, y);
}

Rgb bridge(int x, int y) {
    if (x >= 640 || y >= 480) return {0, 0, 0};
    // The great window over the stars, a planet low in it.
    const WindowRect view{240, 30, 370, 200};
    if (view.holds(x, y)) {
        Rgb c = space(x, y, 5);
        Rgb p;
        if (planet(x, y, 520.0f, 250.0f, 90.0f, Rgb{0.8f, 0.45f, 0.25f}, p)) c = p;
        return c;
    }
    if (onFrame(view, x, y)) return {0.55f, 0.58f, 0.62f};
    // The door to the hangar: two leaves and a lit seam.
    if (kHangarDoor.holds(x, y)) {
        const int mid = kHangarDoor.x + kHangarDoor.w / 2;
        if (std::abs(x - mid) < 2) return {0.9f, 0.7f, 0.2f};
        return wall(x, y, Rgb{0.30f, 0.33f, 0.38f});
    }
    if (onFrame(kHangarDoor, x, y)) return {0.9f, 0.7f, 0.2f};
    // The console that ends the game: a red button on a dark desk.
    if (kExitConsole.holds(x, y)) {
        const float dx = x - (kExitConsole.x + kExitConsole.w / 2.0f);
        const float dy = (480 - 1 - y) - (kExitConsole.y + kExitConsole.h / 2.0f);
        if (dx * dx + dy * dy < 22.0f * 22.0f) return {0.85f, 0.1f, 0.08f};
        return {0.12f, 0.12f, 0.15f};
    }
    if (onFrame(kExitConsole, x, y)) return {0.6f, 0.15f, 0.1f};
    if (const Console* c = consoleAt(0, x, y)) return consoleColour(*c, x, y);
    // Floor below the console's top, wall above.
    if (y < 110) return mix(Rgb{0.10f, 0.10f, 0.12f}, Rgb{0.18f, 0.18f, 0.20f}, y / 110.0f);
    return wall(x, y, Rgb{0.20f, 0.24f, 0.30f});
}

Rgb hangar(int x, int y) {
    if (x >= 640 || y >= 480) return {0, 0, 0};
    // The arch back to the bridge, lit from inside.
    if (kBridgeArch.holds(x, y)) {
        const float t = static_cast<float>((480 - 1 - y) - kBridgeArch.y) / kBridgeArch.h;
        return mix(Rgb{0.95f, 0.85f, 0.55f}, Rgb{0.55f, 0.45f, 0.25f}, t);
    }
    if (onFrame(kBridgeArch, x, y)) return {0.9f, 0.7f, 0.2f};
    // The ship viewer is the fighter on the deck, framed; the other
    // consoles stand on the wall.
    for (const Console& c : kConsoles)
        if (c.room == 1 && c.rect.w > 200 && onFrame(c.rect, x, y)) return c.lamp;
    if (const Console* c = consoleAt(1, x, y))
        if (c->rect.w <= 200) return consoleColour(*c, x, y);
    // A fighter on the deck: a dark wedge seen nose on.
    const float fx = std::fabs(x - 150.0f), fy = y - 120.0f;
    if (fy > 0 && fy < 60 - fx * 0.5f && fx < 110) return {0.15f, 0.17f, 0.2f};
    if (y < 120) {
        // Deck plates with guide lines running toward the arch.
        const int u = (x - 320) * 60 / (130 - y);
        const bool line = ((u % 64) + 64) % 64 < 3;
        return line ? Rgb{0.6f, 0.55f, 0.2f} : wall(x, y, Rgb{0.28f, 0.28f, 0.30f});
    }
    return wall(x, y, Rgb{0.32f, 0.34f, 0.36f});
}

// The menu cursor: a ring with four ticks about its centre, which the menu
// puts on the pointer.
Rgb cursor(int x, int y) {
    const float dx = x - 15.5f, dy = y - 15.5f;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (std::fabs(d - 9.0f) < 1.2f) return {0.55f, 1.0f, 0.65f};
    const bool tick = (std::fabs(dx) < 1.0f || std::fabs(dy) < 1.0f) && d > 11.0f && d < 15.5f;
    if (tick) return {0.55f, 1.0f, 0.65f};
    return {0, 0, 0};
}

// The beacon over the hangar door, frame i of 4: a light swelling as the
// pointer comes.
Painter beacon(int frame) {
    return [frame](int x, int y) {
        const float dx = x - 15.5f, dy = y - 15.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float radius = 4.0f + 3.5f * frame;
        if (d > radius) return Rgb{0, 0, 0};
        const float k = 1.0f - d / radius;
        return Rgb{0.3f + 0.7f * k, 0.2f + 0.6f * k, 0.02f + 0.2f * k};
    };
}

std::string hotspotXml(const char* text, const WindowRect& r, const std::string& extra, const std::string& command) {
    return "      <hotspot mouseovertext=\"" + std::string(text) + "\"" + extra + ">\n" + "         <rect x=\"" +
           std::to_string(r.x) + "\" y=\"" + std::to_string(r.y) + "\" width=\"" + std::to_string(r.w) +
           "\" height=\"" + std::to_string(r.h) + "\"/>\n" + command + "      </hotspot>\n";
}

// Every tag on one line: the game's reader joins lines without a separator.
std::string gameflowXml() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gameflow>\n"
        "   <music debriefing_good_music=\"debriefgood.mp3\" debriefing_bad_music=\"debriefbad.mp3\" "
        "background_sound=\"ambience.mp3\" default_music=\"menu.mp3\"/>\n"
        "   <color r=\"0.95\" g=\"0.78\" b=\"0.3\"/>\n";
    auto consoles = [&](int room) {
        for (const Console& c : kConsoles) {
            if (c.room != room) continue;
            std::string extra = c.sound[0] ? " sound=\"" + std::string(c.sound) + "\"" : "";
            std::string body;
            if (c.animation[0]) body += "         " + std::string(c.animation) + "\n";
            body += "         <command id=\"" + std::string(c.command) + "\"" +
                    (c.param[0] ? " param=\"" + std::string(c.param) + "\"" : "") + "/>\n";
            xml += hotspotXml(c.text, c.rect, extra, body);
        }
    };
    xml += "   <room background=\"bridge.png\">\n";
    xml += hotspotXml("Hangar deck", kHangarDoor, " sound=\"beep2.wav\"",
                      "         <animation filebase=\"beacon\" numframes=\"4\" fps=\"12\" x=\"114\" y=\"306\"/>\n"
                      "         <command id=\"changeroom\" param=\"1\"/>\n");
    xml += hotspotXml("Leave Vorantis", kExitConsole, "", "         <command id=\"exit\"/>\n");
    consoles(0);
    xml += "   </room>\n   <room background=\"hangar.png\">\n";
    xml += hotspotXml("Back to the bridge", kBridgeArch, "", "         <command id=\"changeroom\" param=\"0\"/>\n");
    consoles(1);
    xml += "   </room>\n</gameflow>\n";
    return xml;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cout << "usage: menu_data OUTDIR" << std::endl;
        return 2;
    }
    const std::string out = argv[1];
    png(out + "/splashscreen2.png", kTextureWidth, kTextureHeight, splash);
    png(out + "/bridge.png", kTextureWidth, kTextureHeight, bridge);
    png(out + "/hangar.png", kTextureWidth, kTextureHeight, hangar);
    bmp(out + "/cursor.bmp", 32, 32, cursor);
    for (int i = 0; i < 4; ++i) png(out + "/beacon" + std::to_string(i) + ".png", 32, 32, beacon(i));
    writeText(out + "/gameflow.xml", gameflowXml());
    return demopaint::anyFailed() ? 1 : 0;
}
