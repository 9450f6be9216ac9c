#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Telling the game's full-screen pictures and movies apart on the screen by
// their own content. What the 640 x 480 menu screen shows of a picture or of
// each frame of a movie is reduced to a grid of mean colours, and so is the
// part of a screen grab where the menu screen lies (at any scale); the
// screen shows the known picture nearest to it when that is near enough.
// Texts, the pointer, a hover animation and the filtering of a scaled
// picture change few cells of the grid, another picture most of them.
namespace screenpictures {

// RGB pixels, rows top down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    bool empty() const { return rgb.empty(); }
};

// How the menus draw a picture file: at its own size from the screen's
// bottom left (the rooms and the splash screen show the lower-left
// 640 x 480 of their textures), or stretched over the screen (dialogs).
enum class Fit { Corner, Stretched };

// The 640 x 480 menu screen showing the picture; empty when the file cannot
// be read.
Image menuPicture(const std::string& path, Fit fit);
// The 640 x 480 menu screen as a movie room shows each frame of the movie:
// twice its size on a black canvas, its top 8 rows above the screen; empty
// when the file cannot be read.
std::vector<Image> movieScreens(const std::string& path);

// The mean colours of a box of an image in a grid of kColumns x kRows cells.
class Thumbnail {
public:
    static constexpr int kColumns = 40;
    static constexpr int kRows = 30;

    Thumbnail() = default;
    // The box (x, y, width, height), rows top down, must lie in the image.
    Thumbnail(const Image& image, int x, int y, int width, int height);
    bool empty() const { return means_.empty(); }
    // The mean over the cells of the largest difference of a channel's
    // means, leaving out the cells that differ most: 0 for the same
    // picture, up to 255.
    float distance(const Thumbnail& other) const;
    static constexpr int kKeptPercent = 80;

private:
    std::vector<float> means_;  // r, g, b per cell, rows top down
};

// The known screens by name: a picture has one thumbnail, a movie one per
// frame.
class Catalogue {
public:
    // Two screens nearer than this to each other could be taken for one
    // another; a part of a grab farther than this from every known screen
    // shows none of them.
    static constexpr float kTolerance = 10.0f;

    // False when the file cannot be read.
    bool addPicture(const std::string& name, const std::string& path, Fit fit);
    bool addMovie(const std::string& name, const std::string& path);

    struct Match {
        std::string name;  // empty when no screen lies within the tolerance
        float distance = 1e9f;
    };
    // The known screen nearest to the box of the grab, where the menu screen
    // lies at whatever scale.
    Match recognise(const Image& shot, int x, int y, int width, int height) const;
    // The least distance between a thumbnail of one screen and one of the
    // other.
    float separation(const std::string& a, const std::string& b) const;
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        std::vector<Thumbnail> thumbnails;
    };
    const Entry* find(const std::string& name) const;
    std::vector<Entry> entries_;
};

// The demo's full-screen pictures (the splash screen, the rooms, the
// dialogs) and its movies in the data folder, each named by its file; the
// names of those that cannot be read go to `missing`.
Catalogue demoScreens(const std::string& dataDir, std::vector<std::string>* missing = nullptr);

}  // namespace screenpictures
