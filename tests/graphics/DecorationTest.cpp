/*
 * Checks where Border and CenterBorder draw their four pieces, and how DecorationFactory caches
 * decorations. The placement tests need no GL: each piece is a FakeImage that appends its name and
 * position to a log the test owns, the fixture fixes the window height query at 600 for the test's
 * span, and logs are compared whole, order included. The factory tests run under GL, write two
 * folders of four 2x2 white BMP pieces for each test, and empty the factory's table and the
 * textures afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "graphics/Decoration.h"
#include "graphics/TextureFactory.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/GlTest.h"
#include "tests/support/TestSupport.h"

namespace {

struct Drawn {
    std::string piece;
    float x, y;
    bool operator==(const Drawn& o) const { return piece == o.piece && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << d.piece << "(" << d.x << ", " << d.y << ")";
}

// A picture that only notes where it was drawn.
class FakeImage : public ScreenImage {
public:
    // The log is held by reference and must outlive the image; every test declares its log before
    // the decoration that draws into it.
    FakeImage(const std::string& piece, int w, int h, std::vector<Drawn>& log)
        : ScreenImage(nullptr, w, h), piece_(piece), log_(log) {}
    void draw(float x, float y) override { log_.push_back({piece_, x, y}); }
    void updateTexture(const unsigned char*, int, int) override {}

private:
    std::string piece_;
    std::vector<Drawn>& log_;
};

int windowHeight600() { return 600; }

class DecorationPlacement : public testing::Test {
protected:
    void SetUp() override { setWindowHeightQuery(&windowHeight600); }
    void TearDown() override { setWindowHeightQuery(nullptr); }
    template <class T>
    std::unique_ptr<Decoration> make(std::vector<Drawn>& log) {
        // Only the top image's size counts, halved as integers: 11x7 gives 5 and 3.
        return std::make_unique<T>(new FakeImage("top", 11, 7, log), new FakeImage("left", 30, 2, log),
                                   new FakeImage("right", 4, 40, log), new FakeImage("bottom", 1, 1, log));
    }
};

TEST_F(DecorationPlacement, PiecesCloseInOnTheTarget) {
    // Locked border: each piece sits on the target's edge or centre less the halved top size (5,
    // 3), so left is 100 - 5 = 95 by 215 - 3 = 212 and top is at y 230 - 3 = 227. At progress 0
    // every piece is 150 further out along its side (left 95 - 150 = -55), and at 0.5 it is 75
    // further out.
    const Rect target(100, 200, 40, 30);  // centre (120, 215)
    struct Case {
        const char* name;
        bool border;
        float progress;
        std::vector<Drawn> want;
    } cases[] = {
        {"border locked", true, 1.0f,
         {{"left", 95, 212}, {"bottom", 115, 197}, {"right", 135, 212}, {"top", 115, 227}}},
        {"border at the start", true, 0.0f,
         {{"left", -55, 212}, {"bottom", 115, 47}, {"right", 285, 212}, {"top", 115, 377}}},
        {"border half way", true, 0.5f,
         {{"left", 20, 212}, {"bottom", 115, 122}, {"right", 210, 212}, {"top", 115, 302}}},
        {"centre locked", false, 1.0f,
         {{"left", 104, 210}, {"bottom", 115, 205}, {"right", 126, 210}, {"top", 115, 219}}},
        {"centre at the start", false, 0.0f,
         {{"left", -46, 210}, {"bottom", 115, 55}, {"right", 276, 210}, {"top", 115, 369}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Drawn> log;
        // A fresh log and decoration for each case, so one case's draws never land in another's
        // expectation.
        auto decoration = c.border ? make<Border>(log) : make<CenterBorder>(log);
        decoration->draw(target, c.progress);
        EXPECT_EQ(log, c.want);
    }
}

TEST_F(DecorationPlacement, CentreStyleIgnoresTheTargetSize) {
    std::vector<Drawn> small, large;
    // Both targets share the centre (120, 215), so equal logs show that only the centre places the
    // pieces.
    make<CenterBorder>(small)->draw(Rect(110, 205, 20, 20), 1.0f);
    make<CenterBorder>(large)->draw(Rect(20, 15, 200, 400), 1.0f);
    EXPECT_EQ(small, large);
}

class DecorationFactoryTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        testsupport::useTestSettings();
        for (const char* sub : {"a/", "b/"}) writePieces(dir.file(sub));
    }
    // The factory's table is emptied before the textures are freed, so no later test is handed a
    // decoration built from this test's folders.
    void TearDown() override {
        DecorationFactory::getInstance()->clear();
        freeAllTextures();
        GlTest::TearDown();
    }
    void writePieces(const std::string& folder) {
        std::filesystem::create_directories(folder);
        for (const char* name : {"left.bmp", "right.bmp", "top.bmp", "bottom.bmp"})
            testsupport::writeBmp(folder + name, 2, 2, std::vector<uint8_t>(12, 255));
    }
    testsupport::TempDir dir;
};

// The first request for a folder fixes its class, and later requests for that folder return the
// same object whatever type they ask for. After clear, every type here except the exact "border"
// gives CenterBorder, so the match is exact and case-sensitive.
TEST_F(DecorationFactoryTest, TheDirectoryAloneIsTheKey) {
    DecorationFactory* f = DecorationFactory::getInstance();
    Decoration* a = f->get("border", dir.file("a/"));
    EXPECT_NE(dynamic_cast<Border*>(a), nullptr);
    EXPECT_EQ(f->get("center", dir.file("a/")), a);
    EXPECT_EQ(f->get("border", dir.file("a/")), a);
    for (const char* type : {"center", "", "Border", "border "}) {
        SCOPED_TRACE(type);
        f->clear();
        EXPECT_NE(dynamic_cast<CenterBorder*>(f->get(type, dir.file("b/"))), nullptr);
    }
}

TEST_F(DecorationFactoryTest, ClearMakesTheNextRequestLoadAgain) {
    DecorationFactory* f = DecorationFactory::getInstance();
    ASSERT_NE(f->get("border", dir.file("a/")), nullptr);
    f->clear();
    freeAllTextures();
    // Textures are freed as well, so the removed top.bmp has to be read from disk and the request
    // fails naming that file.
    std::remove(dir.file("a/top.bmp").c_str());
    try {
        f->get("border", dir.file("a/"));
        ADD_FAILURE() << "no exception";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), dir.file("a/top.bmp"));
    }
    writePieces(dir.file("a/"));
    EXPECT_NE(dynamic_cast<Border*>(f->get("border", dir.file("a/"))), nullptr)
        << "the failed request left nothing in the table";
}

}  // namespace
