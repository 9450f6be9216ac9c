/*
 * Tests the bitmap font code: FontMetrics reading a binary metrics file, TextureFont drawing and
 * measuring text, and FontSet loading the game's two fonts. FontTest writes a 512x512 BMP whose
 * only white cells are codes 65 and 193, beside a metrics file from metricsBytes. It draws under a
 * pixel projection and reads the frame back through lit(). FontSetTest copies the game's font
 * files into a temporary folder, checks every glyph at several scales, and checks the set's build
 * on first use and after destroy.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/Settings.h"
#include "graphics/Font.h"
#include "graphics/TextureFactory.h"
#include "graphics/TexturePixels.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFile;
using testsupport::kGlWindowHeight;
using testsupport::kGlWindowWidth;

struct Metric {
    int code, lead, width, trail;
};

// A metrics file of count records; the listed codes get their values, the
// rest 0.
std::string metricsBytes(int count, const std::vector<Metric>& metrics) {
    // Each record is 8 bytes: bytes 0-1 stay zero, and lead, width and trail follow as
    // little-endian 16-bit values. For code 65 the lead goes at 65 * 8 + 2 = 522 and 523 and the
    // width at 524. Every listed code must be below count, or the writes fall outside the string.
    std::string out(static_cast<size_t>(count) * 8, '\0');
    for (const Metric& m : metrics) {
        int values[3] = {m.lead, m.width, m.trail};
        for (int f = 0; f < 3; ++f) {
            // Going through int16_t makes negatives wrap to two's complement: -2 becomes 0xFFFE,
            // written as FE then FF.
            uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(values[f]));
            out[m.code * 8 + 2 + f * 2] = static_cast<char>(v & 0xFF);
            out[m.code * 8 + 3 + f * 2] = static_cast<char>(v >> 8);
        }
    }
    return out;
}

// Only whole records count, so a 3-byte tail or a record cut after its lead leaves its code at 0.
// 300 records yield the first 256, so code 299 is never seen. Negative values come back signed, an
// empty file reads as all zeros, and a missing file throws.
TEST(FontMetrics, ReadsRecordsUpToTheFileEndAndAtMost256) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Metric> want;  // every other code must read 0
    } cases[] = {
        {"96 records", metricsBytes(96, {{65, 1, 20, 2}, {95, 3, 4, 5}}), {{65, 1, 20, 2}, {95, 3, 4, 5}}},
        {"a 3-byte tail is ignored", metricsBytes(3, {{2, 7, 8, 9}}) + std::string("\x01\x02\x03", 3),
         {{2, 7, 8, 9}}},
        {"a record cut after its lead is ignored", metricsBytes(2, {{1, 5, 6, 7}}) + metricsBytes(1, {{0, 9, 9, 9}}).substr(0, 4),
         {{1, 5, 6, 7}}},
        {"300 records read 256", metricsBytes(300, {{255, 1, 2, 3}, {299, 4, 5, 6}}), {{255, 1, 2, 3}}},
        {"negative values", metricsBytes(256, {{106, -2, 5, -1}, {0, -32768, 32767, -1}}),
         {{106, -2, 5, -1}, {0, -32768, 32767, -1}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("m.dat"), c.bytes);
        FontMetrics m(dir.file("m.dat").c_str());
        for (int code = 0; code < 256; ++code) {
            // Codes not listed in the case must read 0 in all three arrays.
            Metric want{code, 0, 0, 0};
            for (const Metric& w : c.want)
                if (w.code == code) want = w;
            EXPECT_EQ(m.lead[code], want.lead) << code;
            EXPECT_EQ(m.width[code], want.width) << code;
            EXPECT_EQ(m.trail[code], want.trail) << code;
        }
    }
    EXPECT_THROW(FontMetrics(dir.file("none.dat").c_str()), FileNotFoundException);
}

class FontTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        testsupport::useTestSettings();
        testsupport::setPixelProjection();
        // White cells for "A" (65) and for code 193; everything else black.
        std::vector<uint8_t> rgb(512 * 512 * 3, 0);
        for (int code : {65, 193}) {
            // Cells are 32 pixels in a 16 by 16 grid, with code / 16 giving the row from the top.
            // Code 65 lies in row 4, column 1, which is file rows 352 to 383 and columns 32 to 63;
            // code 193 is in rows 96 to 127.
            int top = 511 - (code / 16) * 32;  // file rows run bottom up, cell rows top down
            for (int y = top - 31; y <= top; ++y)
                for (int x = (code % 16) * 32; x < (code % 16) * 32 + 32; ++x)
                    for (int k = 0; k < 3; ++k) rgb[(static_cast<size_t>(y) * 512 + x) * 3 + k] = 255;
        }
        testsupport::writeBmp(dir.file("font.bmp"), 512, 512, rgb);
        // B gets a full width of 32 but its cell is dark. 'a' and 'b' have unequal leads and
        // trails for the width sums, and code 193 has lead 3 for the high-byte test.
        writeFile(dir.file("font.dat"), metricsBytes(256, {{65, 0, 32, 0},
                                                           {66, 0, 32, 0},
                                                           {97, 1, 10, 2},
                                                           {98, -1, 8, 3},
                                                           {87, 0, 20, 0},
                                                           {193, 3, 20, 5}}));
        font = std::make_unique<TextureFont>(dir.file("font.bmp").c_str(), dir.file("font.dat").c_str());
    }
    void TearDown() override {
        font.reset();
        freeAllTextures();
        GlTest::TearDown();
    }
    TempDir dir;
    std::unique_ptr<TextureFont> font;
};

struct Extent {
    // Minima start high and maxima at -1, so the first lit pixel sets all four; a dark frame
    // leaves them as they are, with count 0.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};
Extent lit() {
    // Only the green channel is tested, so text drawn in a colour without green counts as dark.
    std::vector<uint8_t> px = testsupport::readRegion(0, 0, 640, 480);
    Extent e;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (px[(static_cast<size_t>(y) * 640 + x) * 4 + 1] > 0) {
                e.minX = std::min(e.minX, x);
                e.maxX = std::max(e.maxX, x);
                e.minY = std::min(e.minY, y);
                e.maxY = std::max(e.maxY, y);
                ++e.count;
            }
    return e;
}

TEST_F(FontTest, ALitCellDrawsOneBlockAndADarkOneNothing) {
    font->drawString(100, 100, "A");
    Extent e = lit();
    EXPECT_EQ(e.minX, 100);
    // The 32-pixel block starts 12 below the anchor's y, covering 100 - 12 = 88 to 119.
    EXPECT_EQ(e.minY, 88);
    EXPECT_EQ(e.maxX, 131);
    EXPECT_EQ(e.maxY, 119);
    EXPECT_EQ(e.count, 32 * 32);

    testsupport::resetGlState();
    testsupport::setPixelProjection();
    font->drawString(100, 100, "B");
    // B's metrics give it a full width, but its cell has no white texel, so nothing lights. Empty
    // and null strings draw nothing either.
    EXPECT_EQ(lit().count, 0);
    font->drawString(100, 100, "");
    font->drawString(100, 100, nullptr);
    EXPECT_EQ(lit().count, 0);
}

TEST_F(FontTest, TheAnchorIsRoundedAndTheGlyphsHang12Pixels) {
    font->drawString(10.4f, 20.6f, "A");
    Extent e = lit();
    // 10.4 rounds to 10 and 20.6 to 21, and 21 less the 12-pixel hang gives 9.
    EXPECT_EQ(e.minX, 10);
    EXPECT_EQ(e.minY, 9);
}

TEST_F(FontTest, EachGlyphMovesByItsMetrics) {
    font->drawString(100, 100, "AA");
    Extent e = lit();
    EXPECT_EQ(e.minX, 100);
    // A's advance is lead 0 + width 32 + trail 0, so the second A covers 132 to 163.
    EXPECT_EQ(e.maxX, 163);
    EXPECT_EQ(e.count, 2 * 32 * 32);
}

TEST_F(FontTest, HighBytesUseTheFontsOwnLists) {
    glColor3f(0, 1, 0);
    font->drawString(200, 200, "\xC1");
    Extent e = lit();
    EXPECT_EQ(e.minX, 203) << "code 193's lead";
    EXPECT_EQ(e.minY, 188);
    EXPECT_EQ(e.count, 32 * 32);
    // A string's width drops the last glyph's trail: one code 193 is 3 + 20 = 23, and two are 3 +
    // 20 + 5 + 23 = 51.
    EXPECT_EQ(font->stringWidth("\xC1"), 23);
    EXPECT_EQ(font->stringWidth("\xC1\xC1"), 51);
}

TEST_F(FontTest, DrawingPutsTheStateBack) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glListBase(7);
    font->drawString(0, 0, "A");
    GLint mode = 0, base = -1;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(mode, GL_REPLACE);
    // The list base is not put back to the 7 set above; drawing leaves it at 0.
    EXPECT_EQ(base, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(FontTest, TextTakesTheCurrentColour) {
    glColor3f(1.0f, 0.0f, 0.0f);
    font->drawString(100, 100, "A");
    testsupport::Rgba p = testsupport::readPixel(110, 100);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

TEST_F(FontTest, WidthsAndHeight) {
    // Width adds lead + width + trail for each glyph and drops the last trail. "ab" is 1 + 10 + 2
    // plus -1 + 8 = 20, and "ba" is -1 + 8 + 3 plus 1 + 10 = 21. 'z' has all-zero metrics and
    // measures 0.
    struct Case {
        const char* text;
        int width;
    } cases[] = {
        {"", 0}, {"a", 11}, {"b", 7}, {"ab", 20}, {"ba", 21}, {"aaa", 37}, {"z", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(font->stringWidth(c.text), c.width);
    }
    EXPECT_EQ(font->textHeight("a"), 24);
    EXPECT_EQ(font->textHeight(""), 24);
    EXPECT_EQ(font->textHeight(nullptr), 24);
}

TEST_F(FontTest, PrintfFormatsAndRefusesLongTexts) {
    font->printf(100, 100, "%c", 'A');
    EXPECT_EQ(lit().count, 32 * 32);

    testsupport::resetGlState();
    testsupport::setPixelProjection();
    std::string longText(299, 'B');
    // A plus 299 Bs formats to 300 characters and draws nothing, not even the A; a null format
    // draws nothing too.
    font->printf(100, 100, "A%s", longText.c_str());
    font->printf(100, 100, nullptr);
    EXPECT_EQ(lit().count, 0) << "300 characters draw nothing";

    std::string fits(254, 'B');
    // A plus 254 Bs is 255 characters. At x 0 only the A's cell is lit, so a count of one block
    // shows the text was drawn.
    font->printf(0, 100, "A%s", fits.c_str());
    EXPECT_EQ(lit().count, 32 * 32) << "255 characters still draw";
}

TEST_F(FontTest, MissingFilesThrow) {
    EXPECT_THROW(TextureFont(dir.file("font.bmp").c_str(), dir.file("none.dat").c_str()), FileNotFoundException);
    EXPECT_THROW(TextureFont(dir.file("none.png").c_str(), dir.file("font.dat").c_str()), FileNotFoundException);
}

class FontSetTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        testsupport::useTestSettings();
        // The game's own font files are copied in, so that FontSet, run in this folder, finds them
        // by bare name.
        for (const char* name : {"fontsans10.png", "fontsans10.dat", "fontsans15.png", "fontsans15.dat"})
            writeFile(dir.file(name), testsupport::readFile(std::string(VORANTIS_GAME_DATA_DIR) + "/" + name));
    }
    void TearDown() override {
        FontSet::destroy();
        freeAllTextures();
        GlTest::TearDown();
    }
    TempDir dir;
};

// The box of a glyph cell's lit texels, in texels from the cell's lower-left
// corner; none for an empty cell.
struct InkBox {
    bool inked = false;
    int left = 32, bottom = 32, right = -1, top = -1;
};

InkBox inkOf(const TexturePixels& picture, int code) {
    // Cells are a sixteenth of the picture's width, and pixel rows count from the bottom. In a 512
    // picture, code 65 starts at x 32 and row 512 - 5 * 32 = 352.
    const int cell = picture.width / 16;
    const int cellLeft = code % 16 * cell;
    const int cellBottom = picture.height - (code / 16 + 1) * cell;
    InkBox box;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x)
            if (picture.data[(static_cast<size_t>(cellBottom + y) * picture.width + cellLeft + x) * 4 + 3] != 0) {
                box.inked = true;
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y), box.top = std::max(box.top, y);
            }
    return box;
}

// Every glyph of both game fonts, drawn alone smaller and larger than its
// cell, with mipmaps on and off, lights nothing beyond its own ink (the
// box of its lit texels, grown by how far the filter reaches at that
// scale): nothing of the glyphs beside it in the font picture shows at its
// edges. Every glyph with ink shows.
TEST_F(FontSetTest, EveryGlyphDrawnAloneAtAnyScaleShowsNothingOfItsNeighbours) {
    const float scales[] = {0.5f, 0.75f, 1.5f, 2.0f, 3.0f};
    const bool mipmapsBefore = Settings::instance()->isMipmap();
    for (bool mipmaps : {true, false}) {
        Settings::instance()->setMipmap(mipmaps);
        for (const char* name : {"fontsans10", "fontsans15"}) {
            const std::string png = dir.file(std::string(name) + ".png");
            const TexturePixels picture = prepareTexturePixels(png, TextureKind::ColourKeyed, Color(0, 0, 0));
            ASSERT_EQ(picture.width, 512);
            TextureFont font(png.c_str(), dir.file(std::string(name) + ".dat").c_str());
            const FontMetrics& metrics = font.getMetrics();
            for (float k : scales) {
                SCOPED_TRACE(std::string(name) + " at " + std::to_string(k) + (mipmaps ? ", mipmaps" : ""));
                // Each glyph in a slot of its own, with room for its reach.
                const float reach = std::max(1.0f, k) + 1.0f;
                const int pad = static_cast<int>(std::ceil(reach)) + 2;
                const int slot = static_cast<int>(std::ceil(32.0f * k)) + 2 * pad;
                const int perRow = kGlWindowWidth / slot, perFrame = perRow * (kGlWindowHeight / slot);
                std::vector<int> stray, dark;
                int inked = 0;
                // Code 0 is skipped, since as the first char it would end the string. The rest go
                // in frames of perFrame glyphs, and each frame is read back before the next is
                // drawn.
                for (int first = 1; first < 256; first += perFrame) {
                    testsupport::resetGlState();
                    testsupport::setPixelProjection();
                    glColor3f(1.0f, 1.0f, 1.0f);
                    const int last = std::min(255, first + perFrame - 1);
                    for (int code = first; code <= last; ++code) {
                        const int n = code - first;
                        const char text[2] = {static_cast<char>(code), '\0'};
                        glPushMatrix();
                        glTranslatef(static_cast<float>(n % perRow * slot + pad),
                                     static_cast<float>(n / perRow * slot + pad), 0.0f);
                        glScalef(k, k, 1.0f);
                        // The glyph's quad from the slot's corner, whatever its lead.
                        font.drawString(static_cast<float>(-metrics.lead[code]), 12.0f, text);
                        glPopMatrix();
                    }
                    const std::vector<uint8_t> frame = testsupport::readRegion(0, 0, kGlWindowWidth, kGlWindowHeight);
                    for (int code = first; code <= last; ++code) {
                        const int n = code - first;
                        const int sx = n % perRow * slot, sy = n / perRow * slot;
                        const InkBox ink = inkOf(picture, code);
                        inked += ink.inked;
                        // This is the ink box in window pixels: measured from the padded corner,
                        // scaled by k and grown by reach on every side.
                        const float left = sx + pad + ink.left * k - reach, right = sx + pad + (ink.right + 1) * k + reach;
                        const float bottom = sy + pad + ink.bottom * k - reach, top = sy + pad + (ink.top + 1) * k + reach;
                        bool clean = true;
                        int lit = 0;
                        for (int y = sy; y < sy + slot; ++y)
                            for (int x = sx; x < sx + slot; ++x) {
                                const uint8_t* p = &frame[(static_cast<size_t>(y) * kGlWindowWidth + x) * 4];
                                if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
                                ++lit;
                                // A lit pixel is clean only if the glyph has ink and the pixel
                                // overlaps the grown box; any light in an empty glyph's slot is
                                // stray.
                                clean = clean && ink.inked && x + 1 > left && x < right && y + 1 > bottom && y < top;
                            }
                        if (!clean) stray.push_back(code);
                        if (ink.inked && lit == 0) dark.push_back(code);
                    }
                }
                // Requiring more than 90 inked codes keeps the test from passing on fonts that
                // draw nothing.
                EXPECT_GT(inked, 90);
                std::string codes;
                for (int code : stray) codes += " " + std::to_string(code);
                EXPECT_TRUE(stray.empty()) << stray.size() << " glyphs show pixels beyond their own ink:" << codes;
                EXPECT_TRUE(dark.empty()) << dark.size() << " glyphs with ink show nothing";
            }
        }
    }
    Settings::instance()->setMipmap(mipmapsBefore);
}

TEST_F(FontSetTest, BuiltOnFirstUseAndAgainAfterDestroy) {
    // FontSet opens its files by bare name, so the copied files are found through the working
    // folder.
    testsupport::ScopedWorkingDir cwd(dir.path());
    FontSet* set = FontSet::getInstance();
    ASSERT_NE(set->getSmallFont(), nullptr);
    EXPECT_EQ(FontSet::getInstance(), set);
    int small = set->getSmallFont()->textHeight("");
    int large = set->getLargeFont()->textHeight("");
    EXPECT_GT(small, 0);
    EXPECT_GT(large, small);

    FontSet::destroy();
    freeAllTextures();
    // With the old set destroyed and the textures freed, the next build must read the files again,
    // and it fails on the removed one, named as FontSet asked for it.
    std::remove(dir.file("fontsans15.dat").c_str());
    try {
        FontSet::getInstance();
        ADD_FAILURE() << "no exception";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "fontsans15.dat");
    }
}

}  // namespace
