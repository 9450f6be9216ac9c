/*
 * Checks pixel by pixel how the text overlay draws into a real GL window that stays 600 pixels
 * high, where a width above 800 selects the large font and 800 or less the small one. Each test
 * sizes the window with useWindow, clears it to black, calls the overlay's draw and reads the
 * whole window back as RGBA bytes. The expected picture for text is the overlay drawn with no
 * text, followed by the font's own drawString calls at computed places. A byte-for-byte match
 * therefore means the overlay places, colours and draws its lines the same way. The fixture
 * switches the shared overlay on with empty text before each test, and switches it off and frees
 * fonts and textures after.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/TextOverlay.h"
#include "graphics/Font.h"
#include "graphics/TextureFactory.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace {

// Fixed window height, so the vertical margin my is 5% of it: 0.05 * 600 = 30 pixels.
constexpr int kHeight = 600;

// Makes the window width x kHeight and draws over all of it.
void useWindow(int width) {
    // glutReshapeWindow only requests a size. The loop pumps GLUT events, at most 500 times with 2
    // ms sleeps, until the reported size matches. If it never matches, the asserts below fail the
    // test.
    glutReshapeWindow(width, kHeight);
    for (int i = 0; i < 500 && (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != kHeight); ++i) {
        glutMainLoopEvent();
        usleep(2000);
    }
    ASSERT_EQ(glutGet(GLUT_WINDOW_WIDTH), width);
    ASSERT_EQ(glutGet(GLUT_WINDOW_HEIGHT), kHeight);
    // The overlay draws over the whole window, so the viewport must cover the new size before
    // anything is drawn.
    glViewport(0, 0, width, kHeight);
}

using Pixels = std::vector<uint8_t>;

// pixelOf below reads this buffer as 4 bytes per pixel, in rows of width pixels.
Pixels readWindow(int width) { return testsupport::readRegion(0, 0, width, kHeight); }

// Offset of pixel (x, y): width 801 and (400, 31) give (31 * 801 + 400) * 4 = 100924.
const uint8_t* pixelOf(const Pixels& p, int width, int x, int y) { return &p[(static_cast<size_t>(y) * width + x) * 4]; }

// Band colour is matched within small per-channel ranges rather than exactly. Cleared black and
// white text pixels can never pass.
bool isBand(const uint8_t* p) { return p[0] >= 24 && p[0] <= 27 && p[1] == 0 && p[2] >= 100 && p[2] <= 104; }
bool isBlack(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

class OverlayDrawTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Changes the working directory for the test's life; reset() in TearDown undoes it.
        cwd = std::make_unique<testsupport::ScopedWorkingDir>(VORANTIS_GAME_DATA_DIR);
        overlay->setEnabled(true);
        // The overlay is one shared instance, so text left by an earlier test would otherwise be
        // drawn here.
        overlay->setText("");
    }
    void TearDown() override {
        // Fonts and textures are released before GlTest::TearDown runs, and the working directory
        // is restored just before it.
        overlay->setEnabled(false);
        FontSet::destroy();
        freeAllTextures();
        cwd.reset();
        GlTest::TearDown();
    }

    void clear() {
        // Opaque black, so isBlack holds for every pixel the overlay leaves untouched.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // What the overlay must look like: its band (the overlay without text),
    // then the font's own drawString of each line at its place, bottom-up
    // from line 2, in white.
    Pixels expectedPicture(int width, const char* const lines[3]) {
        // The text is emptied first, so this draw leaves only the band.
        clear();
        overlay->setText("");
        overlay->draw();
        // Same threshold as the overlay's font choice: 801 takes the large font, 800 the small
        // one.
        Font* font = width > 800 ? FontSet::getInstance()->getLargeFont() : FontSet::getInstance()->getSmallFont();
        // lh is one line's height. cw is the width of a "W", used as the text's left indent.
        const float lh = static_cast<float>(font->textHeight(""));
        const float cw = static_cast<float>(font->stringWidth("W"));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Pixel-space projection with y up: x spans the window width with 0.01 of slack on each
        // side, and y runs from 0 to kHeight.
        glOrtho(-0.01, width + 0.01, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The overlay draws its lines with these off.
        for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING}) glDisable(cap);
        glColor3f(1, 1, 1);
        for (int i = 0; i < 3; ++i) font->drawString(0.05f * width + cw, 0.05f * kHeight + (2.5f - i) * lh, lines[i]);
        // Both matrices are left as identity, so the next draw starts from a known state.
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        return readWindow(width);
    }

    Pixels overlayPicture(int width, const std::string& text) {
        clear();
        overlay->setText(text);
        overlay->draw();
        return readWindow(width);
    }

    // getInstance returns the same object every time, so each test here works on the one overlay.
    TextOverlay* overlay = TextOverlay::getInstance();
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd;
};

TEST_F(OverlayDrawTest, TheBandRunsFromTheMarginsToFiveAndAHalfLinesOfTheFontTheWidthChooses) {
    struct Case {
        int width;
        bool large;
    } cases[] = {{801, true}, {800, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        useWindow(c.width);
        clear();
        overlay->draw();
        const Pixels p = readWindow(c.width);
        Font* font = c.large ? FontSet::getInstance()->getLargeFont() : FontSet::getInstance()->getSmallFont();
        // The band's top is 5.5 font lines, truncated to a whole pixel.
        const int top = static_cast<int>(5.5f * font->textHeight(""));
        // At width 801, mx = int(40.05) = 40 and my = 30.
        const int mx = static_cast<int>(0.05f * c.width), my = static_cast<int>(0.05f * kHeight);
        const int mid = c.width / 2;
        // Each probe is a pixel or two inside or outside an edge. At width 801 the side checks
        // fall at x = 42 and 38 on the left and 759 and 763 on the right.
        EXPECT_TRUE(isBand(pixelOf(p, c.width, mid, my + 1)));
        EXPECT_TRUE(isBand(pixelOf(p, c.width, mid, top - 2)));
        EXPECT_TRUE(isBlack(pixelOf(p, c.width, mid, top + 1)));
        EXPECT_TRUE(isBlack(pixelOf(p, c.width, mid, my - 2)));
        EXPECT_TRUE(isBand(pixelOf(p, c.width, mx + 2, my + 5)));
        EXPECT_TRUE(isBlack(pixelOf(p, c.width, mx - 2, my + 5)));
        EXPECT_TRUE(isBand(pixelOf(p, c.width, c.width - mx - 2, my + 5)));
        EXPECT_TRUE(isBlack(pixelOf(p, c.width, c.width - mx + 2, my + 5)));
    }
    // The two fonts' bands differ, so the choice shows.
    EXPECT_NE(FontSet::getInstance()->getLargeFont()->textHeight(""),
              FontSet::getInstance()->getSmallFont()->textHeight(""));
}

TEST_F(OverlayDrawTest, LinesAreDrawnBottomUpAsTheFontDrawsThem) {
    const char* const lines[3] = {"ONE", "TWO TWO", "THREE THREE THREE"};
    for (int width : {801, 800}) {
        SCOPED_TRACE(width);
        useWindow(width);
        const Pixels seen = overlayPicture(width, "ONE\nTWO TWO\nTHREE THREE THREE");
        // Whole-window equality: any shift, colour change or different glyph makes the pictures
        // differ.
        EXPECT_TRUE(seen == expectedPicture(width, lines));
        int white = 0;
        // Counts pure white pixels, so the equality above cannot pass on two blank bands.
        for (size_t i = 0; i < seen.size(); i += 4) white += seen[i] == 255 && seen[i + 1] == 255 && seen[i + 2] == 255;
        EXPECT_GT(white, 100);
    }
}

TEST_F(OverlayDrawTest, APercentSignIsDrawnAsWritten) {
    useWindow(801);
    // Format-like sequences must come out exactly as the font draws the same string. The third
    // line stays empty.
    const char* const lines[3] = {"100%s", "%d%n", ""};
    const Pixels seen = overlayPicture(801, "100%s\n%d%n");
    EXPECT_TRUE(seen == expectedPicture(801, lines));
}

TEST_F(OverlayDrawTest, DisabledItDrawsNothingAndKeepsItsLines) {
    useWindow(801);
    // The text is set while the overlay is on. Switching it off must hide the lines but keep them.
    overlay->setText("kept\nlines");
    overlay->setEnabled(false);
    clear();
    overlay->draw();
    const Pixels off = readWindow(801);
    // Stops at the first non-black pixel and reports its index.
    for (size_t i = 0; i < off.size(); i += 4) ASSERT_TRUE(isBlack(&off[i])) << i / 4;
    EXPECT_EQ(overlay->getLine(0), "kept");
    EXPECT_EQ(overlay->getLine(1), "lines");

    // Re-enabling without calling setText again must draw the kept lines.
    overlay->setEnabled(true);
    const char* const lines[3] = {"kept", "lines", ""};
    clear();
    overlay->draw();
    const Pixels on = readWindow(801);
    EXPECT_TRUE(on == expectedPicture(801, lines));
}

TEST_F(OverlayDrawTest, TheCallersMatricesAndSwitchesComeBack) {
    useWindow(801);
    glMatrixMode(GL_PROJECTION);
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(4, 5, 6);
    overlay->draw();
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // Matrices are column-major, so element 12 is the x translation and element 14 the z
    // translation set above.
    EXPECT_EQ(projection[12], 1.0f);
    EXPECT_EQ(modelview[14], 6.0f);
    // The four switches the overlay turns off while drawing must be on again afterwards, and
    // blending must be off.
    for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING}) EXPECT_TRUE(glIsEnabled(cap)) << cap;
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::GlEnvironment(801, kHeight));
    return RUN_ALL_TESTS();
}
