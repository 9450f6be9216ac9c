#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/NameTable.h"
#include "core/Rect.h"
#include "graphics/ScreenImage.h"

// A missile-lock reticle: four pieces that start a quarter of the window
// height away from the target and close in as the lock goes from 0 to 1.
class Decoration {
public:
    virtual void draw(const Rect& target, float progress) = 0;
    virtual ~Decoration() = default;
};

// Where the reticles ask for the window height; the window toolkit's by
// default. Tests put their own in.
using WindowHeightQuery = int (*)();
void setWindowHeightQuery(WindowHeightQuery query);

// The four images of a reticle, owned. The directory form loads
// "left.bmp", "right.bmp", "top.bmp" and "bottom.bmp" from the directory
// (which ends with its separator), black as the colour key.
struct DecorationPieces {
    explicit DecorationPieces(const std::string& directory);
    DecorationPieces(ScreenImage* top, ScreenImage* left, ScreenImage* right, ScreenImage* bottom);
    std::unique_ptr<ScreenImage> top;
    std::unique_ptr<ScreenImage> left;
    std::unique_ptr<ScreenImage> right;
    std::unique_ptr<ScreenImage> bottom;
};

// Frames the target rectangle: one piece at the middle of each side.
class Border : public Decoration {
public:
    explicit Border(const std::string& directory) : pieces_(directory) {}
    // Takes the images.
    Border(ScreenImage* top, ScreenImage* left, ScreenImage* right, ScreenImage* bottom)
        : pieces_(top, left, right, bottom) {}
    void draw(const Rect& target, float progress) override;

private:
    DecorationPieces pieces_;
};

// A small cross of pieces around the target's centre, whatever its size.
class CenterBorder : public Decoration {
public:
    explicit CenterBorder(const std::string& directory) : pieces_(directory) {}
    // Takes the images.
    CenterBorder(ScreenImage* top, ScreenImage* left, ScreenImage* right, ScreenImage* bottom)
        : pieces_(top, left, right, bottom) {}
    void draw(const Rect& target, float progress) override;

private:
    DecorationPieces pieces_;
};

// The reticles by image directory. The factory owns them: clear destroys
// them, so pointers handed out before it are stale afterwards.
class DecorationFactory {
public:
    static DecorationFactory* getInstance();
    virtual ~DecorationFactory();

    // The reticle made for the directory before, whatever its type; else a
    // new Border for exactly "border" and a CenterBorder for any other type.
    Decoration* get(std::string type, std::string directory);
    void clear();

private:
    DecorationFactory();
    NameTable table_;
    std::vector<std::unique_ptr<Decoration>> owned_;
};
