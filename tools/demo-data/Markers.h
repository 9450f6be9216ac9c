#pragma once

// The marker patches of the demo's full-screen pictures and movies: each
// picture and movie carries a square of its own colour, so a picture of the
// screen tells which one is showing. The generators paint them and the
// tests look for them.
namespace demomarkers {

struct Marker {
    const char* file;
    unsigned char r, g, b;
};

// Full-screen pictures: a patch at window x 620..631, y 4..15 (y downward),
// a corner no dialog draws over.
constexpr int kScreenLeft = 620;
constexpr int kScreenTop = 4;
constexpr int kSize = 12;

constexpr Marker kScreens[] = {
    {"splashscreen2.png", 255, 0, 200}, {"bridge.png", 0, 255, 220},     {"hangar.png", 255, 140, 0},
    {"callsignlogin.png", 120, 0, 255}, {"debriefpanel.png", 0, 120, 255}, {"killboard.png", 200, 255, 0},
    {"computerscreen.jpg", 255, 40, 60}, {"console.jpg", 40, 255, 60},
};

// Movie frames (320 x 240): a patch in each top corner, 4 pixels in from
// the side and 12 rows down, below the 8 rows a shown frame loses.
constexpr int kMovieInset = 4;
constexpr int kMovieTop = 12;
constexpr int kMovieWidth = 320;
constexpr int kMovieHeight = 240;

constexpr Marker kMovies[] = {
    {"intro.avi", 255, 255, 0},
    {"outro.avi", 0, 255, 255},
    {"cinder.avi", 255, 0, 255},
    {"hangarreel.avi", 255, 255, 255},
};

}  // namespace demomarkers
