/*
 * Tests the mission reader, mostly through dumpMission's text. Fixture XML is written into a
 * temporary working directory, and the dump is checked for ordered fragments or for the exact
 * error. Further tests cover missing files, the one-time hand-over of records, each per-file count
 * limit at and one past its value, and a flooding file that must be refused under a memory
 * ceiling. MISSION_TEST_ASAN marks AddressSanitizer builds, found by GCC's macro or by Clang's
 * __has_feature, and picks how that last test measures memory.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <new>
#include <sstream>

#include "core/Exceptions.h"
#include "mission/MissionFile.h"
#include "tests/mission/MissionDump.h"
#include "tests/mission/MissionFixtures.h"
#include "tests/support/LimitedRun.h"
#include "tests/support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define MISSION_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MISSION_TEST_ASAN 1
#endif
#endif

namespace {

using missiontest::MissionFixture;

class MissionFileTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // Members are built in declaration order, so the temporary directory exists before it becomes
    // the working directory.
    testsupport::ScopedWorkingDir cwd{dir.path()};
};

// Each fixture read from a file: the dump holds its fragments in order (and
// none of its '!' fragments), or the output is exactly the error.
TEST_F(MissionFileTest, Fixtures) {
    for (const MissionFixture& f : missiontest::missionFixtures()) {
        SCOPED_TRACE(f.name);
        testsupport::writeFile(missiontest::FIXTURE_FILE, f.xml);
        std::ostringstream out;
        const int status = missiontest::dumpMission(missiontest::FIXTURE_FILE, out);
        const std::string text = out.str();
        EXPECT_EQ(status, f.fails ? 1 : 0) << text;
        if (f.fails) {
            // A failing fixture carries exactly one string, the whole expected output.
            ASSERT_EQ(f.expected.size(), 1u);
            EXPECT_EQ(text, f.expected[0]);
            continue;
        }
        size_t from = 0;
        for (const std::string& fragment : f.expected) {
            // A fragment starting with '!' must be absent anywhere in the dump, and it does not
            // move the search position.
            if (fragment[0] == '!') {
                EXPECT_EQ(text.find(fragment.substr(1)), std::string::npos) << fragment << " in\n" << text;
                continue;
            }
            const size_t at = text.find(fragment, from);
            EXPECT_NE(at, std::string::npos) << "missing after offset " << from << ": " << fragment << "\nin\n" << text;
            // Each fragment is searched for only after the end of the previous match, which
            // enforces their order. A missing fragment leaves the position where it was, so later
            // fragments are still checked.
            if (at != std::string::npos) from = at + fragment.size();
        }
    }
}

TEST_F(MissionFileTest, AMissingFileIsNotFound) {
    try {
        MissionFile file("absent.mission.xml");
        FAIL() << "read a missing file";
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.getFileName(), "absent.mission.xml");
    }
}

// The points and objectives pass to the caller once.
TEST_F(MissionFileTest, GettersHandTheRecordsOver) {
    testsupport::writeFile("two.mission.xml",
                           missiontest::missionXml("<navpoints number=\"2\">\n<navpoint name=\"A\"/>\n<navpoint name=\"B\"/>\n"
                                                   "</navpoints>\n<objective name=\"O\" category=\"primary\"/>\n"));
    MissionFile file("two.mission.xml");
    auto navpoints = file.getNavpoints();
    ASSERT_EQ(navpoints.size(), 2u);
    EXPECT_EQ(navpoints[1]->getName(), "B");
    auto objectives = file.getObjectives();
    ASSERT_EQ(objectives.size(), 1u);
    EXPECT_TRUE(objectives[0]->isPrimary());
    // A second request for objectives gives an empty list, but a second request for navigation
    // points throws with the nav elements name.
    EXPECT_TRUE(file.getObjectives().empty());
    try {
        file.getNavpoints();
        FAIL() << "handed the points over twice";
    } catch (const OutOfBoundsException& e) {
        EXPECT_EQ(e.name, "*.mission.xml (nav elements)");
    }
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// What one file may hold: up to each budget it reads, one past it the
// reader refuses the file with the error of that element.
TEST_F(MissionFileTest, FileBudgets) {
    const int points = MissionFile::MAX_NAVPOINTS;
    const int ships = MissionFile::MAX_SHIP_RECORDS;
    const int perPoint = MissionFile::MAX_WAVES;
    // This many points, each declaring the most waves one point may have, fill the file's wave
    // budget exactly; one more point goes past it.
    const int wavePoints = MissionFile::MAX_FILE_WAVES / perPoint;
    auto pointList = [](int count, const std::string& point) {
        return missiontest::missionXml("<navpoints number=\"" + std::to_string(count) + "\">\n" + repeat(point, count) +
                                       "</navpoints>\n");
    };
    auto shipList = [](int count) {
        return missiontest::oneNavpoint("<navpoint numships=\"1\">\n" + repeat("<ship name=\"a\"/>\n", count) +
                                        "</navpoint>\n");
    };
    const std::string waves = "<navpoint numwaves=\"" + std::to_string(perPoint) + "\"/>\n";
    struct Case {
        const char* name;
        std::string xml;
        std::string expected;  // a fragment of the dump, or the whole error
        bool fails;
    } cases[] = {
        {"points at the budget", pointList(points, "<navpoint/>\n"), "navpoint " + std::to_string(points - 1) + " ", false},
        {"one point more", pointList(points + 1, "<navpoint/>\n"), missiontest::outOfBounds("*.mission.xml (nav elements)"),
         true},
        {"ships at the budget", shipList(ships), "wave 0 ship " + std::to_string(ships - 1) + " ", false},
        {"one ship more", shipList(ships + 1), missiontest::outOfBounds("*.mission.xml (ship elements)"), true},
        {"waves at the budget", pointList(wavePoints, waves),
         "navpoint " + std::to_string(wavePoints - 1) + " \"\" at (0, 0, 0) waves " + std::to_string(perPoint), false},
        {"one point of waves more", pointList(wavePoints + 1, waves),
         "Bad data in test.mission.xml: the navigation points may declare at most " +
             std::to_string(MissionFile::MAX_FILE_WAVES) + " waves in all\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(missiontest::FIXTURE_FILE, c.xml);
        std::ostringstream out;
        const int status = missiontest::dumpMission(missiontest::FIXTURE_FILE, out);
        const std::string text = out.str();
        EXPECT_EQ(status, c.fails ? 1 : 0);
        // For refused files only the first line, up to and including its newline, is compared.
        if (c.fails) EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.expected);
        else EXPECT_NE(text.find(c.expected), std::string::npos) << c.expected;
    }
}

// A file of about 560 KB that declares -1 points and then gives thousands,
// each with 1,000 waves, asked some 520 MB of the reader before it was
// bounded. It is now refused at its first point, well within 64 MB. The
// child runs under an address-space limit ("ulimit -v"); AddressSanitizer
// reserves terabytes of address space up front and cannot run under one,
// so there the child's peak resident memory is compared instead.
TEST_F(MissionFileTest, APointFloodIsRefusedWithinASmallMemoryCeiling) {
    const std::string point = "<navpoint numwaves=\"1000\"/>\n";
    // The -1 count is followed by 21500 points of 1000 waves each, which is more than 550 KB of
    // XML.
    const std::string xml = missiontest::missionXml("<navpoints number=\"-1\">\n" + repeat(point, 21500) + "</navpoints>\n");
    ASSERT_GT(xml.size(), 550u * 1024);
    testsupport::writeFile("flood.mission.xml", xml);
    // 64 << 20 is 67,108,864 bytes.
    constexpr size_t kCeiling = 64u << 20;
    auto read = [] {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        try {
            MissionFile file("flood.mission.xml");
            std::cout << "read without a word" << std::endl;
            return false;
        } catch (const OutOfBoundsException& e) {
            std::cout << e.name << std::endl;
        } catch (const std::bad_alloc&) {
            std::cout << "out of memory" << std::endl;
            return false;
        }
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is counted in kilobytes, hence the factor 1024. Its difference is the growth
        // of the peak during this read alone.
        const size_t grown = static_cast<size_t>(after.ru_maxrss - before.ru_maxrss) * 1024;
        std::cout << "grew " << grown << " bytes" << std::endl;
        // True only when the file is refused with an out-of-bounds error and the peak grew by less
        // than the ceiling. A silent read or a failed allocation gives false.
        return grown < kCeiling;
    };
#if defined(MISSION_TEST_ASAN)
    const testsupport::ChildEnd end = testsupport::runInChild(0, [] {}, read);
#else
    const testsupport::ChildEnd end = testsupport::runWithinAddressSpace(kCeiling, read);
#endif
    // The child must not die by a signal, must end with code 0, and its first output line must be
    // the nav elements error.
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.code, 0) << end.out;
    EXPECT_EQ(end.out.substr(0, end.out.find('\n')), "*.mission.xml (nav elements)");
}

}  // namespace
