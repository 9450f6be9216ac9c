/*
 * Test doubles and helpers for the menu tests. RecordingCanvas turns each make and draw call into
 * a named record; a frame's items collect in `current` between beginFrame and endFrame, which
 * moves them into `lastFrame` for lastFrameNames and find. MenuAudio names the samples played by
 * their handles and logs what happens to each stream. The picture writers and a texel-for-pixel
 * model of the small font supply files and expected pixels for the GL tests, and
 * releaseMenuObjects drops the shared panels, audio service and fonts.
 */
#include "tests/shell/MenuTestSupport.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "audio/SoundFactory.h"
#include "core/Exceptions.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "shell/dialogs/Panel.h"
#include "tools/imagewrite/ImageWrite.h"

namespace menutest {

RecordingCanvas::RecordingCanvas() = default;
RecordingCanvas::~RecordingCanvas() = default;

// Every make path ends here: a name in `missing` throws before it is recorded, so `made` lists
// only the pictures created; FakeImage::live counts those not yet deleted.
ScreenImage* RecordingCanvas::make(const std::string& fileName, int w, int h) {
    if (std::find(missing.begin(), missing.end(), fileName) != missing.end()) throw FileNotFoundException(fileName);
    made.push_back(fileName);
    return new FakeImage(fileName, w, h);
}

// A name found in `sizes` gets that width and height; any other gets 32 x 32.
ScreenImage* RecordingCanvas::makeImage(const std::string& fileName) {
    auto it = sizes.find(fileName);
    return it == sizes.end() ? make(fileName, 32, 32) : make(fileName, it->second.first, it->second.second);
}

// An explicit size overrides `sizes`.
ScreenImage* RecordingCanvas::makeSizedImage(const std::string& fileName, int w, int h) { return make(fileName, w, h); }

// The colour key is ignored: keyed pictures are made and sized like plain ones.
ScreenImage* RecordingCanvas::makeKeyedImage(const std::string& fileName, const Color&) {
    return makeImage(fileName);
}

// Clearing here throws away the items of a frame that never ended.
void RecordingCanvas::beginFrame() {
    inFrame = true;
    current.clear();
}

// Only an ended frame becomes lastFrame, so tests always read a complete frame; the source is
// ignored.
void RecordingCanvas::endFrame(const char*) {
    inFrame = false;
    ++frames;
    lastFrame = current;
    current.clear();
}

void RecordingCanvas::drawImage(ScreenImage* image, float x, float y) {
    // Pictures this canvas did not make show up as "?" with scale 1.
    auto* fake = dynamic_cast<FakeImage*>(image);
    Drawn d;
    d.what = fake ? fake->name : std::string("?");
    d.x = x;
    d.y = y;
    d.scale = fake ? fake->scale() : 1.0f;
    d.blended = blending;
    current.push_back(d);
}

// Only the last object's view is kept; its record carries the name alone, at position 0.
void RecordingCanvas::drawObject(Object3d* drawn, const Vec3& from, const Vec3& at, const Vec3& upward) {
    object = drawn;
    eye = from;
    lookAt = at;
    up = upward;
    Drawn d;
    d.what = "object";
    current.push_back(d);
}

// The font is ignored; the colour is whatever setColor set last, which is how per-text colours
// (red and white rows) get checked.
void RecordingCanvas::drawText(Font*, float x, float y, const std::string& text) {
    Drawn d;
    d.what = "text:" + text;
    d.x = x;
    d.y = y;
    d.color = color;
    d.blended = blending;
    current.push_back(d);
}

std::vector<std::string> RecordingCanvas::lastFrameNames() const {
    std::vector<std::string> names;
    for (const Drawn& d : lastFrame) names.push_back(d.what);
    return names;
}

// The pointer points into lastFrame and may be invalidated when the next endFrame replaces it.
const Drawn* RecordingCanvas::find(const std::string& what) const {
    for (const Drawn& d : lastFrame)
        if (d.what == what) return &d;
    return nullptr;
}

// Sample handles are 1-based positions in `loaded`, so handle 2 names loaded[1]; a handle out of
// range is still passed on to the backend but is not named.
MenuAudio::ChannelHandle MenuAudio::playSample(SampleHandle sample, int volume, bool loop) {
    if (sample >= 1 && sample <= loaded.size()) played.push_back(loaded[sample - 1]);
    return CountingBackend::playSample(sample, volume, loop);
}

// The first stream made gets handle 1, so 0 never names a stream.
MenuAudio::StreamHandle MenuAudio::createStream(const std::string& file) {
    ++calls;
    streams.push_back(file);
    return static_cast<StreamHandle>(streams.size());
}

// An unknown handle reads as "?", so its events are still logged.
std::string MenuAudio::streamName(StreamHandle stream) const {
    return stream >= 1 && stream <= streams.size() ? streams[stream - 1] : std::string("?");
}

// A played stream reads as playing only while streamsKeepPlaying is set; otherwise streamState
// reports Stopped at once. The loop flag is ignored.
bool MenuAudio::playStream(StreamHandle stream, bool loop) {
    ++calls;
    streamEvents.push_back("play " + streamName(stream));
    playing[stream] = streamsKeepPlaying;
    return true;
}

void MenuAudio::stopStream(StreamHandle stream) {
    ++calls;
    streamEvents.push_back("stop " + streamName(stream));
    playing[stream] = false;
}

// A handle that was never played reads as Stopped.
MenuAudio::ChannelState MenuAudio::streamState(StreamHandle stream) {
    ++calls;
    auto it = playing.find(stream);
    return it != playing.end() && it->second ? ChannelState::Playing : ChannelState::Stopped;
}

// Freeing only stops the stream; its name stays, so later events still name it.
void MenuAudio::freeStream(StreamHandle stream) {
    ++calls;
    streamEvents.push_back("free " + streamName(stream));
    playing[stream] = false;
}

// ASSERT_TRUE inside a void helper ends only this function on failure; the test is marked failed,
// but the caller goes on.
void writePlainPng(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
    ASSERT_TRUE(imagewrite::writePng(path, w, h, 3, rgb.data()));
}

void writeCursor(const std::string& path) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A 3 x 3 black block in each corner (x and y in 0..2 or 13..15); every other pixel is
            // red.
            const bool corner = (x < 3 || x > 12) && (y < 3 || y > 12);
            rgb.insert(rgb.end(), {static_cast<uint8_t>(corner ? 0 : 255), 0, 0});
        }
    ASSERT_TRUE(imagewrite::writeBmp(path, 16, 16, rgb.data()));
}

const uint8_t* Quarters::at(int x, int y, int w, int h) {
    // Splits at w / 2 and h / 2 with y from the top: in 640 x 480, (320, 240) is bottom right.
    if (y < h / 2) return x < w / 2 ? kTopLeft : kTopRight;
    return x < w / 2 ? kBottomLeft : kBottomRight;
}

void writeQuarters(const std::string& path, int width, int height) {
    std::vector<uint8_t> rgb;
    for (int row = 0; row < 512; ++row)
        for (int x = 0; x < 1024; ++x) {
            // The PNG's rows run top down, so the first 512 - height rows give a negative y and
            // are white; for height 480, rows 0..31 are white and row 32 is the quartered area's
            // top.
            const int y = row - (512 - height);  // row of the quartered area, top down
            static constexpr uint8_t kWhite[3] = {255, 255, 255};
            const uint8_t* c = x < width && y >= 0 ? Quarters::at(x, y, width, height) : kWhite;
            rgb.insert(rgb.end(), c, c + 3);
        }
    ASSERT_TRUE(imagewrite::writePng(path, 1024, 512, 3, rgb.data()));
}

void drawStretchedQuarters(MenuCanvas& canvas, const std::string& path) {
    // Quartered over the full 1024 x 512, then stretched to kWidth x kHeight; any blending across
    // a quarter's border shows up as a misplaced pixel.
    writeQuarters(path, 1024, 512);
    std::unique_ptr<ScreenImage> picture(canvas.makeSizedImage(path, MenuCanvas::kWidth, MenuCanvas::kHeight));
    canvas.beginFrame();
    canvas.drawImage(picture.get(), 0, 0);
    canvas.endFrame("test");
}

const MenuText kEdgeTexts[3] = {{"Nebula on", 100, 400}, {"Cockpit details on", 100, 300}, {"Lieutenant", 300, 200}};

void drawEdgeTexts(MenuCanvas& canvas) {
    canvas.beginFrame();
    canvas.setColor(Color(1.0f, 1.0f, 1.0f));
    for (const MenuText& t : kEdgeTexts) canvas.drawText(canvas.smallFont(), t.x, t.y, t.text);
    canvas.endFrame("test");
}

std::vector<uint8_t> edgeTextsTexelForPixel() {
    ImageFile picture("fontsans10.png", false);
    FontMetrics metrics("fontsans10.dat");
    // Glyphs lie in a 16 x 16 grid of cells: code 65 is in column 65 % 16 = 1 and row 65 / 16 = 4
    // counted from the top.
    const int cell = picture.getWidth() / 16;
    std::vector<uint8_t> menu(640 * 480, 0);
    for (const MenuText& t : kEdgeTexts) {
        int origin = t.x;
        // The bottom row of each glyph's cell lies 12 menu pixels below the text's anchor.
        const int bottom = t.y - 12;
        for (const char* c = t.text; *c; ++c) {
            const int code = static_cast<unsigned char>(*c);
            // The pen moves by lead before a glyph and by width plus trail after it.
            origin += metrics.lead[code];
            // The cell's rows from its bottom, as the picture's rows run.
            const int cellX = code % 16 * cell;
            const int cellY = picture.getHeight() - (code / 16 + 1) * cell;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    // Only the first byte of each texel is read as its grey.
                    const uint8_t grey = picture.getData()[((cellY + y) * picture.getWidth() + cellX + x) * 3];
                    // Black texels are skipped, so a glyph's empty texels never erase its
                    // neighbour's ink.
                    if (grey != 0) menu[(bottom + y) * 640 + origin + x] = grey;
                }
            origin += metrics.width[code] + metrics.trail[code];
        }
    }
    return menu;
}

// Textures stay alive here; MenuFolderGlTest::TearDown frees them after this call.
void releaseMenuObjects() {
    Panel::releaseShared();
    SoundFactory::destroyInstance();
    FontSet::destroy();
}

}  // namespace menutest
