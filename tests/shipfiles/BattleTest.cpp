/*
 * Runs the battle program as a child process and checks its combined output. One seed must give
 * the same kill log in two headless runs and in a drawn run. The kill totals must match the number
 * of log lines. The drawn screenshot must show something other than sky at the pixel reported for
 * the capital ship. Bad arguments must end with a non-zero status and the usage text.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

struct BattleRun {
    int status = -1;
    std::string out;
};

// The program and data paths are quoted with single quotes, and stderr is merged into stdout so
// error text is checked too. The status stays -1 if popen fails. Otherwise it holds pclose's wait
// status, where 0 means a clean exit.
BattleRun battle(const std::string& arguments) {
    const std::string command = std::string("'") + BATTLE_PROGRAM + "' --data '" + VORANTIS_DATA_DIR +
                                "' " + arguments + " 2>&1";
    BattleRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    r.status = pclose(pipe);
    return r;
}

// The kill log: one line per loss, "<time> s  <ship> side <n> <how>".
std::vector<std::string> killLog(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find(" s  ") != std::string::npos && line.find(" side ") != std::string::npos) lines.push_back(line);
    return lines;
}

bool kills(const std::string& out, int& side1, int& side2) {
    const auto at = out.find("kills: side 1: ");
    // Both numbers must be parsed. A missing or partial summary returns false, and the test stops
    // there.
    return at != std::string::npos && std::sscanf(out.c_str() + at, "kills: side 1: %d, side -1: %d", &side1, &side2) == 2;
}

const char* kBattle = "--seed 7 --ships 10v10 --capital --frames 400";

TEST(Battle, OneSeedOneKillLogHeadlessOrDrawn) {
    const BattleRun first = battle(kBattle);
    const BattleRun second = battle(kBattle);
    testsupport::TempDir dir;
    const std::string shot = dir.file("shot.png");
    const BattleRun drawn = battle(std::string(kBattle) + " --draw --screenshot '" + shot + "'");
    for (const BattleRun* r : {&first, &second, &drawn}) {
        EXPECT_EQ(r->status, 0) << r->out;
        EXPECT_EQ(r->out.find("GL error"), std::string::npos) << r->out;
    }
    int a = 0, b = 0;
    ASSERT_TRUE(kills(first.out, a, b)) << first.out;
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    const auto log = killLog(first.out);
    // Each loss is one log line, so the line count must equal the two sides' kills added together.
    EXPECT_EQ(static_cast<int>(log.size()), a + b);
    EXPECT_EQ(killLog(second.out), log);
    EXPECT_EQ(killLog(drawn.out), log);

    // The drawn frame shows the capital ship where it projects.
    long x = -1, y = -1;
    const auto at = drawn.out.find("capital ship centre at pixel ");
    ASSERT_NE(at, std::string::npos) << drawn.out;
    ASSERT_EQ(std::sscanf(drawn.out.c_str() + at, "capital ship centre at pixel %ld %ld", &x, &y), 2);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, shot.c_str()), 0) << shot;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 480u);
    ASSERT_TRUE(x >= 0 && x < 640 && y >= 0 && y < 480) << x << " " << y;
    // PNG rows run top down, GL window rows bottom up.
    const unsigned char* p = &pixels[(static_cast<size_t>(479 - y) * 640 + static_cast<size_t>(x)) * 3];
    // The sky is red 0, green 0, blue 26.
    const bool sky = p[0] == 0 && p[1] == 0 && p[2] == 26;
    EXPECT_FALSE(sky) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    // And the sky is what the corners show.
    EXPECT_EQ(pixels[2], 26);
}

TEST(Battle, RefusesBadArguments) {
    // Each argument list must be refused on its own, with no other options added.
    for (const char* args : {"--ships ten", "--screenshot x.png", "--frames 0", "--bogus"}) {
        const BattleRun r = battle(args);
        EXPECT_NE(r.status, 0) << args;
        EXPECT_NE(r.out.find("usage: battle"), std::string::npos) << args;
    }
}

}  // namespace
