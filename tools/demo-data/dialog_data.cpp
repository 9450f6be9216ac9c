// Makes the pictures of the menu dialogs and an empty save-game file from
// nothing but code:
//   dialog_data OUTDIR
// OUTDIR gets "console.jpg" (the list panels), "computerscreen.jpg" (the
// text screens), "callsignlogin.png", "killboard.png", "debriefpanel.png"
// and "savegames.xml" with no saves. The dialogs stretch their pictures
// over the 640 x 480 screen, so each picture is a 1024 x 512 texture
// holding the whole screen stretched; their buttons and fields stand where
// the dialogs take presses and draw their texts.
// Every value comes from the code below, so every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "tools/demo-data/DemoPaint.h"

namespace {

using demopaint::Painter;
using demopaint::Rgb;
using demopaint::mix;
using demopaint::writeText;

// Textures must have power-of-two sides.
constexpr int kTextureWidth = 1024;
constexpr int kTextureHeight = 512;

// The screen painter sampled over the texture.
Painter stretched(const Painter& screen) {
    return [screen](int x, int y) { return screen(x * 640 / kTextureWidth, y * 480 / kTextureHeight); };
}

void png(const std::string& out, const std::string& name, const Painter& f) {
    demopaint::writeRgbPng(out + "/" + name, kTextureWidth, kTextureHeight, stretched(f));
}

void jpeg(const std::string& out, const std::string& name, const Painter& f) {
    demopaint::writeJpeg(out + "/" + name, kTextureWidth, kTextureHeight, stretched(f), 90);
}

// A rectangle in window coordinates (origin top left, y down), as the
// dialogs take their presses.
struct WindowRect {
    int x, y, w, h;
    bool holds(int px, int py) const {
        const int wy = 480 - 1 - py;
        return px >= x && px <= x + w && wy >= y && wy <= y + h;
    }
};

// A rectangle in drawing coordinates (origin bottom left, y up).
struct DrawRect {
    int x, y, w, h;
    bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

const Rgb kFrame{0.05f, 0.07f, 0.10f};
const Rgb kButton{0.30f, 0.36f, 0.44f};
const Rgb kPaper{0.78f, 0.80f, 0.76f};

// Each dialog's own metal and wells, so that no two dialogs look alike.
struct Palette {
    Rgb plate;
    Rgb well;
};
const Palette kConsole{{0.16f, 0.20f, 0.26f}, {0.03f, 0.05f, 0.08f}};
const Palette kCallsign{{0.16f, 0.30f, 0.16f}, {0.03f, 0.12f, 0.04f}};
const Palette kKillBoard{{0.34f, 0.22f, 0.10f}, {0.16f, 0.08f, 0.03f}};
const Palette kDebriefing{{0.08f, 0.14f, 0.40f}, {0.02f, 0.04f, 0.22f}};
const Palette kComputer{{0.26f, 0.24f, 0.20f}, {0.03f, 0.05f, 0.08f}};

// A brushed metal plate with a faint line every four rows.
Rgb plate(const Palette& palette, int x, int y) {
    const float shade = 0.04f * std::sin(static_cast<float>(x) * 0.05f) + ((y % 4) == 0 ? -0.02f : 0.0f);
    return {palette.plate.r + shade, palette.plate.g + shade, palette.plate.b + shade};
}

// A raised button: lighter top and left edges, darker bottom and right.
Rgb button(const WindowRect& r, int x, int y) {
    const int wy = 480 - 1 - y;
    if (x == r.x || wy == r.y) return mix(kButton, Rgb{1, 1, 1}, 0.4f);
    if (x == r.x + r.w || wy == r.y + r.h) return mix(kButton, Rgb{0, 0, 0}, 0.5f);
    return kButton;
}

// The list panels: a well for the lines (x 75 to 380 from window y 50 down
// to 440), a strip for the title and one for the status line, the labelled
// button at the top right and the back button at the bottom right.
Rgb console(int x, int y) {
    const WindowRect back{502, 399, 66, 21};
    const WindowRect labelled{502, 70, 66, 21};
    if (back.holds(x, y)) return button(back, x, y);
    if (labelled.holds(x, y)) return button(labelled, x, y);
    if (DrawRect{68, 40, 318, 392}.holds(x, y)) return kConsole.well;   // the lines
    if (DrawRect{226, 428, 300, 30}.holds(x, y)) return kConsole.well;  // the title
    if (DrawRect{68, 52, 318, 26}.holds(x, y)) return kConsole.well;    // the status line
    if (x < 12 || x > 627 || y < 12 || y > 467) return kFrame;
    return plate(kConsole, x, y);
}

// The call-sign dialog: a light card for the black prompt at (94, 325), a
// well for the call sign at (108, 153) and the OK button.
Rgb callsignLogin(int x, int y) {
    const WindowRect ok{519, 391, 60, 28};
    if (ok.holds(x, y)) return button(ok, x, y);
    if (DrawRect{84, 300, 472, 60}.holds(x, y)) return kPaper;
    if (DrawRect{98, 138, 420, 40}.holds(x, y)) return kCallsign.well;
    if (x < 12 || x > 627 || y < 12 || y > 467) return kFrame;
    return plate(kCallsign, x, y);
}

// The kill board: three columns (call sign at 40, state at 281, kills at
// 468) with faint row lines, a field for the total and the OK bar.
Rgb killBoard(int x, int y) {
    const WindowRect ok{308, 437, 258, 25};
    if (ok.holds(x, y)) return button(ok, x, y);
    const Palette& p = kKillBoard;
    if (DrawRect{458, 50, 80, 28}.holds(x, y)) return p.well;
    if (DrawRect{30, 90, 580, 340}.holds(x, y)) {
        if (x == 270 || x == 458) return p.plate;
        return (y % 20) == 0 ? mix(p.well, p.plate, 0.5f) : p.well;
    }
    if (x < 12 || x > 627 || y < 12 || y > 467) return kFrame;
    return plate(p, x, y);
}

// The debriefing: a strip for the mission's name, a well for the objectives
// (from y 360 down), one for the performance table (y 120 up, columns to
// x 556) and one for the overall status line at y 75.
Rgb debriefPanel(int x, int y) {
    const Palette& p = kDebriefing;
    if (DrawRect{70, 390, 500, 30}.holds(x, y)) return p.well;   // the name
    if (DrawRect{70, 250, 500, 130}.holds(x, y)) return p.well;  // the objectives
    if (DrawRect{70, 112, 500, 135}.holds(x, y)) {               // the table
        if (x == 360 || x == 458 || x == 511) return p.plate;
        return p.well;
    }
    if (DrawRect{70, 66, 500, 30}.holds(x, y)) return p.well;    // the status
    if (x < 12 || x > 627 || y < 12 || y > 467) return kFrame;
    return plate(p, x, y);
}

// The computer-screen dialogs (mail, simulator, ship viewer, debriefing):
// a dark screen for the title and the lines, select at the top right, OK
// at the bottom right, previous and next arrows side by side at the bottom
// left.
Rgb computerScreen(int x, int y) {
    const WindowRect ok{567, 436, 54, 29};
    const WindowRect select{567, 23, 54, 29};
    const WindowRect next{41, 447, 17, 17};
    const WindowRect previous{22, 447, 16, 16};
    const Rgb glass{0.02f, 0.18f, 0.08f};
    const int wy = 480 - 1 - y;
    for (const WindowRect* arrow : {&next, &previous}) {
        if (!arrow->holds(x, y)) continue;
        // A triangle pointing right for next, left for previous.
        const int dx = arrow == &next ? x - arrow->x : arrow->x + arrow->w - x;
        const int half = arrow->h / 2;
        const int dy = std::abs(wy - (arrow->y + half));
        const bool inside = dx >= 3 && dx <= arrow->w - 3 && dy <= (arrow->w - 3 - dx) * half / arrow->w;
        return inside ? kPaper : button(*arrow, x, y);
    }
    if (ok.holds(x, y)) return button(ok, x, y);
    if (select.holds(x, y)) return button(select, x, y);
    if (DrawRect{15, 48, 545, 417}.holds(x, y)) {
        // Faint scan lines.
        return (y % 3) == 0 ? mix(glass, Rgb{0, 0, 0}, 0.5f) : glass;
    }
    if (DrawRect{56, 8, 300, 30}.holds(x, y)) return kComputer.well;  // the title
    if (x < 8 || x > 631 || y < 8 || y > 471) return kFrame;
    return plate(kComputer, x, y);
}

const char* const kNoSaves = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<savegames>\n</savegames>\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cout << "usage: dialog_data OUTDIR" << std::endl;
        return 2;
    }
    const std::string out = argv[1];
    jpeg(out, "console.jpg", console);
    jpeg(out, "computerscreen.jpg", computerScreen);
    png(out, "callsignlogin.png", callsignLogin);
    png(out, "killboard.png", killBoard);
    png(out, "debriefpanel.png", debriefPanel);
    writeText(out + "/savegames.xml", kNoSaves);
    return demopaint::anyFailed() ? 1 : 0;
}
