#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/Screenshot.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

using Rgb = std::array<int, 3>;

// "r,g,b", for failure messages.
inline std::string showRgb(const Rgb& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// A suite over one picture that a scene program draws and saves: the program
// runs once, before the suite's first test, as `program --out shot.png` in a
// folder of the suite's own, and each test reads the saved picture. A test
// starts only when the program exited with 0 and the picture has the size
// Suite names.
//
// Suite (the test's fixture, derived from ShotProgramTest<Suite>) gives
//   static const char* program();        the scene program's path
//   static constexpr int kShotWidth, kShotHeight;
// Each Suite has its own run, folder and picture.
template <class Suite>
class ShotProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        status_ = runProgram({Suite::program(), "--out", dir_->file("shot.png")}, dir_->file("shot.log"), output_);
        readScreenshot(dir_->file("shot.png"), shot_);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(status_, 0) << output_;
        ASSERT_EQ(shot_.width, Suite::kShotWidth);
        ASSERT_EQ(shot_.height, Suite::kShotHeight);
    }

    // The pixel at window point (x, y), y up from the bottom; {-1, -1, -1}
    // outside the picture.
    static Rgb at(int x, int y) {
        if (x < 0 || y < 0 || x >= shot_.width || y >= shot_.height) return {-1, -1, -1};
        const size_t i = (static_cast<size_t>(shot_.height - 1 - y) * shot_.width + x) * 3;
        return {shot_.rgb[i], shot_.rgb[i + 1], shot_.rgb[i + 2]};
    }

    static inline TempDir* dir_ = nullptr;
    static inline int status_ = -1;
    // What the program printed.
    static inline std::string output_;
    static inline Screenshot shot_;
};

}  // namespace testsupport
