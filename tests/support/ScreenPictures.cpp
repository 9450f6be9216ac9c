/*
 * Builds the 640 x 480 screens the game would show for each picture and movie frame, and reduces
 * each one to a Thumbnail of per-cell mean colours. Thumbnails are compared by a trimmed mean of
 * per-cell channel differences. A Catalogue holds the named entries made by addPicture and
 * addMovie. recognise thumbnails a box of a grab and names the nearest entry only when it lies
 * within kTolerance.
 */
#include "tests/support/ScreenPictures.h"

#include <algorithm>
#include <cmath>

#include "platform/picture/PictureDecoder.h"
#include "platform/video/AviFrameSource.h"
#include "tests/support/TestSupport.h"

namespace screenpictures {

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The movie room's drawing: a frame centred on a 512 x 256 canvas, drawn
// twice its size with the canvas's lower left at (-192, 0) of the screen.
constexpr int kCanvasWidth = 512;
constexpr int kCanvasHeight = 256;
constexpr int kMovieScale = 2;
constexpr int kCanvasLeft = -192;

// All black, so any part of the screen a picture or frame does not cover stays black.
Image blankScreen() {
    Image screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.rgb.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight * 3, 0);
    return screen;
}

uint8_t* pixelAt(Image& image, int x, int y) { return &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3]; }

}  // namespace

Image menuPicture(const std::string& path, Fit fit) {
    const std::string bytes = testsupport::readFile(path);
    picture::Picture pic;
    if (bytes.empty() || !picture::decodePicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                                 path, 4096, false, pic))
        return Image();
    // Corner reads the picture's own pixels at screen coordinates, so a picture smaller than 640 x
    // 480 in either direction would be read out of range; it is refused instead.
    if (fit == Fit::Corner && (pic.width < kScreenWidth || pic.height < kScreenHeight)) return Image();
    Image screen = blankScreen();
    for (int y = 0; y < kScreenHeight; ++y) {
        // up counts from the screen's bottom row and is used as the picture row, so picture row 0
        // lands on the screen's bottom row.
        const int up = kScreenHeight - 1 - y;
        for (int x = 0; x < kScreenWidth; ++x) {
            int px = x;
            int py = up;
            if (fit == Fit::Stretched) {
                // Nearest sample at each screen pixel's centre, e.g. for a 1024-wide picture x =
                // 639 gives 1279 * 1024 / 1280 = 1023; the 2LL keeps the product in 64 bits.
                px = static_cast<int>((2LL * x + 1) * pic.width / (2 * kScreenWidth));
                py = static_cast<int>((2LL * up + 1) * pic.height / (2 * kScreenHeight));
            }
            const uint8_t* p = &pic.pixels[(static_cast<size_t>(py) * pic.width + px) * pic.channels];
            std::copy(p, p + 3, pixelAt(screen, x, y));
        }
    }
    return screen;
}

std::vector<Image> movieScreens(const std::string& path) {
    std::vector<Image> screens;
    AviFrameSource movie;
    if (!movie.open(path.c_str()) || !movie.openDecoder()) return screens;
    const int w = movie.width();
    const int h = movie.height();
    // Centres the frame on the canvas, e.g. a 320 x 240 frame gives left 96 and bottom 8.
    const int left = (kCanvasWidth - w) / 2;
    const int bottom = (kCanvasHeight - h) / 2;
    for (int frame = 0; frame < movie.length(); ++frame) {
        // One unreadable frame throws away every frame read so far, so a movie is never partly
        // catalogued.
        if (!movie.readFrame(frame)) return {};
        const std::vector<unsigned char>& bgr = movie.frameData();  // bottom row first
        Image screen = blankScreen();
        for (int y = 0; y < kScreenHeight; ++y) {
            // Screen row y maps to canvas row (479 - y) / 2, then to frame row by subtracting
            // bottom; with bottom 8, screen row 0 gives 239 - 8 = 231.
            const int row = (kScreenHeight - 1 - y) / kMovieScale - bottom;
            if (row < 0 || row >= h) continue;
            for (int x = 0; x < kScreenWidth; ++x) {
                // Canvas column is (x + 192) / 2, e.g. x = 0 gives 96, which is frame column 0
                // when left is 96.
                const int column = (x - kCanvasLeft) / kMovieScale - left;
                if (column < 0 || column >= w) continue;
                const unsigned char* p = &bgr[(static_cast<size_t>(row) * w + column) * 3];
                uint8_t* d = pixelAt(screen, x, y);
                // Frame bytes are BGR; they are swapped into the screen's RGB order.
                d[0] = p[2], d[1] = p[1], d[2] = p[0];
            }
        }
        screens.push_back(std::move(screen));
    }
    return screens;
}

Thumbnail::Thumbnail(const Image& image, int x, int y, int width, int height) {
    // A box outside the image, or smaller than the grid in either direction, leaves the thumbnail
    // empty, so every cell below covers at least one pixel and n is never 0.
    if (image.empty() || width < kColumns || height < kRows || x < 0 || y < 0 || x + width > image.width ||
        y + height > image.height)
        return;
    means_.assign(static_cast<size_t>(kColumns) * kRows * 3, 0.0f);
    for (int r = 0; r < kRows; ++r) {
        // Integer division spreads the cell edges so the cells cover the box with no gap, e.g.
        // height 100 over 30 rows gives edges 0, 3, 6, 10, and so on.
        const int y0 = y + r * height / kRows, y1 = y + (r + 1) * height / kRows;
        for (int c = 0; c < kColumns; ++c) {
            const int x0 = x + c * width / kColumns, x1 = x + (c + 1) * width / kColumns;
            double sum[3] = {0, 0, 0};
            for (int py = y0; py < y1; ++py)
                for (int px = x0; px < x1; ++px) {
                    const uint8_t* p = &image.rgb[(static_cast<size_t>(py) * image.width + px) * 3];
                    for (int k = 0; k < 3; ++k) sum[k] += p[k];
                }
            const double n = static_cast<double>(x1 - x0) * (y1 - y0);
            for (int k = 0; k < 3; ++k)
                means_[(static_cast<size_t>(r) * kColumns + c) * 3 + k] = static_cast<float>(sum[k] / n);
        }
    }
}

float Thumbnail::distance(const Thumbnail& other) const {
    // 255 is the largest possible channel difference, so an empty side counts as far from
    // everything.
    if (empty() || other.empty()) return 255.0f;
    const size_t cells = means_.size() / 3;
    std::vector<float> differences(cells);
    for (size_t i = 0; i < cells; ++i) {
        float most = 0.0f;
        for (int k = 0; k < 3; ++k) most = std::max(most, std::fabs(means_[i * 3 + k] - other.means_[i * 3 + k]));
        differences[i] = most;
    }
    // The cells that differ most are left out: what a screen draws over
    // its picture (texts, the pointer) covers no more than them.
    const size_t kept = cells * kKeptPercent / 100;
    // With 1200 cells and 80 percent, the 960 smallest differences (in any order) come before
    // position kept and are averaged, and the 240 largest are ignored.
    std::nth_element(differences.begin(), differences.begin() + static_cast<std::ptrdiff_t>(kept), differences.end());
    double total = 0.0;
    for (size_t i = 0; i < kept; ++i) total += differences[i];
    return static_cast<float>(total / static_cast<double>(kept));
}

bool Catalogue::addPicture(const std::string& name, const std::string& path, Fit fit) {
    const Image screen = menuPicture(path, fit);
    if (screen.empty()) return false;
    entries_.push_back({name, {Thumbnail(screen, 0, 0, screen.width, screen.height)}});
    return true;
}

bool Catalogue::addMovie(const std::string& name, const std::string& path) {
    Entry entry{name, {}};
    for (const Image& screen : movieScreens(path))
        entry.thumbnails.emplace_back(screen, 0, 0, screen.width, screen.height);
    if (entry.thumbnails.empty()) return false;
    entries_.push_back(std::move(entry));
    return true;
}

Catalogue::Match Catalogue::recognise(const Image& shot, int x, int y, int width, int height) const {
    const Thumbnail shown(shot, x, y, width, height);
    Match best;
    if (shown.empty()) return best;
    std::string nearest;
    for (const Entry& entry : entries_)
        for (const Thumbnail& t : entry.thumbnails) {
            const float d = shown.distance(t);
            // Strictly less, so among equal distances the entry added first wins.
            if (d < best.distance) {
                best.distance = d;
                nearest = entry.name;
            }
        }
    // best.distance is kept even when no entry is near enough and name stays empty.
    if (best.distance <= kTolerance) best.name = nearest;
    return best;
}

const Catalogue::Entry* Catalogue::find(const std::string& name) const {
    for (const Entry& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

float Catalogue::separation(const std::string& a, const std::string& b) const {
    const Entry* first = find(a);
    const Entry* second = find(b);
    // 255 when either name is unknown, the same as for an empty thumbnail.
    float least = 255.0f;
    if (!first || !second) return least;
    for (const Thumbnail& s : first->thumbnails)
        for (const Thumbnail& t : second->thumbnails) least = std::min(least, s.distance(t));
    return least;
}

std::vector<std::string> Catalogue::names() const {
    std::vector<std::string> out;
    for (const Entry& entry : entries_) out.push_back(entry.name);
    return out;
}

Catalogue demoScreens(const std::string& dataDir, std::vector<std::string>* missing) {
    struct Picture {
        const char* file;
        Fit fit;
    };
    static const Picture pictures[] = {
        {"splashscreen2.png", Fit::Corner},       {"bridge.png", Fit::Corner},
        {"hangar.png", Fit::Corner},              {"console.jpg", Fit::Stretched},
        {"computerscreen.jpg", Fit::Stretched},   {"callsignlogin.png", Fit::Stretched},
        {"killboard.png", Fit::Stretched},        {"debriefpanel.png", Fit::Stretched},
    };
    static const char* const movies[] = {"intro.avi", "outro.avi", "cinder.avi", "hangarreel.avi"};
    Catalogue catalogue;
    for (const Picture& p : pictures)
        if (!catalogue.addPicture(p.file, dataDir + "/" + p.file, p.fit) && missing) missing->push_back(p.file);
    for (const char* movie : movies)
        if (!catalogue.addMovie(movie, dataDir + "/" + movie) && missing) missing->push_back(movie);
    return catalogue;
}

}  // namespace screenpictures
