#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "graphics/Font.h"
#include "graphics/ScreenImage.h"
#include "shell/menus/MenuCanvas.h"
#include "tests/audio/AudioTestSupport.h"

// What the menu tests share: a canvas that records what is drawn, a font of
// fixed metrics, an audio backend that names what plays.
namespace menutest {

// A picture that knows the file it stands for and draws nothing.
class FakeImage : public ScreenImage {
public:
    FakeImage(const std::string& name, int width, int height) : ScreenImage(nullptr, width, height), name(name) {
        ++live;
    }
    ~FakeImage() override { --live; }
    void draw(float, float) override {}
    void updateTexture(const unsigned char*, int, int) override {}
    float scale() const { return scale_; }
    std::string name;
    // Pictures made and not yet deleted.
    static inline int live = 0;
};

// Every glyph 10 pixels wide; every line 18 high.
class FakeFont : public Font {
public:
    void printf(float, float, const char*, ...) override { ++printfCalls; }
    void drawString(float, float, const char*) override {}
    int stringWidth(const char* text) override { return 10 * static_cast<int>(std::string(text).size()); }
    int textHeight(const char*) override { return kLineHeight; }
    static constexpr int kLineHeight = 18;
    int printfCalls = 0;
};

struct Drawn {
    std::string what;  // a picture's file name, or "text:" and the text
    float x = 0;
    float y = 0;
    Color color;       // the colour set when a text was drawn
    float scale = 1;   // a picture's scale
    bool blended = false;
};

// Records frames, pictures, texts, warps and the cursor instead of drawing.
// Pictures are made as FakeImage of the size given for their name
// (32 x 32 by default); a name in `missing` throws FileNotFoundException.
class RecordingCanvas : public MenuCanvas {
public:
    RecordingCanvas();
    ~RecordingCanvas() override;

    ScreenImage* makeImage(const std::string& fileName) override;
    ScreenImage* makeSizedImage(const std::string& fileName, int width, int height) override;
    ScreenImage* makeKeyedImage(const std::string& fileName, const Color& key) override;
    Font* smallFont() override { return &font; }
    void flatState(bool keepDepthWrites) override { ++flatStates; }
    void menuState() override { ++menuStates; }
    void reportErrors(const char*) override {}
    void reshape(int width, int height) override { reshapes.push_back({width, height}); }
    void beginFrame() override;
    void endFrame(const char* source) override;
    void setBlending(bool on) override { blending = on; }
    void drawImage(ScreenImage* image, float x, float y) override;
    void setColor(const Color& c) override { color = c; }
    void drawText(Font* font, float x, float y, const std::string& text) override;
    // Recorded as "object", with the view kept in the fields below.
    void drawObject(Object3d* object, const Vec3& eye, const Vec3& lookAt, const Vec3& up) override;
    int windowWidth() override { return width; }
    int windowHeight() override { return height; }
    void warpPointer(int x, int y) override { warps.push_back({x, y}); }
    void showSystemCursor(bool show) override { cursorShown = show; }

    // The names of what the last complete frame drew, in order.
    std::vector<std::string> lastFrameNames() const;
    // The first item of the last frame with that name; null when none.
    const Drawn* find(const std::string& what) const;

    FakeFont font;
    Object3d* object = nullptr;  // the last object drawn, seen from eye
    Vec3 eye, lookAt, up;
    std::map<std::string, std::pair<int, int>> sizes;
    std::vector<std::string> missing;
    std::vector<std::string> made;  // every picture made, in order
    int width = 640;
    int height = 480;
    int frames = 0;
    int flatStates = 0;
    int menuStates = 0;
    bool inFrame = false;
    bool blending = false;
    bool cursorShown = true;
    Color color;
    std::vector<std::pair<int, int>> reshapes;
    std::vector<std::pair<int, int>> warps;
    std::vector<Drawn> current;    // the frame being drawn
    std::vector<Drawn> lastFrame;  // the last frame ended

private:
    ScreenImage* make(const std::string& fileName, int width, int height);
};

// The OpenGL canvas, keeping each frame in the back buffer to be read.
class KeptFrameCanvas : public GlMenuCanvas {
protected:
    void showFrame() override {}
};

// A picture of one colour, as PNG; a 16 x 16 red square with black (the
// colour key) corners, as BMP. Both fail the test when they cannot be
// written.
void writePlainPng(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b);
void writeCursor(const std::string& path);

// The colours of a picture's four quarters, as RGB.
struct Quarters {
    static constexpr uint8_t kTopLeft[3] = {200, 0, 0};
    static constexpr uint8_t kTopRight[3] = {0, 200, 0};
    static constexpr uint8_t kBottomLeft[3] = {0, 0, 200};
    static constexpr uint8_t kBottomRight[3] = {200, 200, 0};
    // The colour of the quarter holding (x, y) of a w x h area, y from the top.
    static const uint8_t* at(int x, int y, int w, int h);
};
// A 1024 x 512 PNG whose lower-left width x height pixels are the four
// quarters; the rest, if any, is white.
void writeQuarters(const std::string& path, int width, int height);

// Writes a picture of four quarters to the path, 1024 x 512 all quartered,
// and draws it through the canvas stretched over the whole menu, as a
// dialog's background is, in a frame of its own.
void drawStretchedQuarters(MenuCanvas& canvas, const std::string& path);

// Texts as the settings list and the call sign dialog show them, each
// ending on a glyph whose neighbour in the font picture has ink along its
// left edge; anchors in menu pixels.
struct MenuText {
    const char* text;
    int x;
    int y;
};
extern const MenuText kEdgeTexts[3];
// Draws them in white through the canvas in its small font, in a frame of
// their own over black.
void drawEdgeTexts(MenuCanvas& canvas);
// The 640 x 480 menu (grey values, rows bottom up) that those texts make
// when every glyph's cell of the small font's picture is copied texel for
// pixel: its black texels transparent, every other one showing its grey.
std::vector<uint8_t> edgeTextsTexelForPixel();

// Lets go of what the menus hold that a GL test made: the panels' picture,
// the audio service and the fonts (the caller frees the textures after
// whatever else still refers to them).
void releaseMenuObjects();

// Installs a canvas for the scope.
class ScopedCanvas {
public:
    explicit ScopedCanvas(MenuCanvas* canvas) { setMenuCanvas(canvas); }
    ~ScopedCanvas() { setMenuCanvas(nullptr); }
    ScopedCanvas(const ScopedCanvas&) = delete;
    ScopedCanvas& operator=(const ScopedCanvas&) = delete;
};

// The counting backend, naming the samples that play and the streams made
// and played.
class MenuAudio : public audiotest::CountingBackend {
public:
    ChannelHandle playSample(SampleHandle sample, int volume, bool loop) override;
    StreamHandle createStream(const std::string& file) override;
    bool playStream(StreamHandle stream, bool loop) override;
    void stopStream(StreamHandle stream) override;
    ChannelState streamState(StreamHandle stream) override;
    void freeStream(StreamHandle stream) override;

    // Names of the samples played, in order, since the last clear.
    std::vector<std::string> played;
    // Stream files by handle, and what happened to them in order:
    // "play NAME", "stop NAME", "free NAME".
    std::vector<std::string> streams;
    std::vector<std::string> streamEvents;
    // Streams that read as playing.
    std::map<StreamHandle, bool> playing;
    // Streams that read as playing once played (false: they end at once).
    bool streamsKeepPlaying = true;

    std::string streamName(StreamHandle stream) const;
};

}  // namespace menutest
