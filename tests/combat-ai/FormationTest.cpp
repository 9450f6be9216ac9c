/*
 * Tests for reading formations from XML into a FormationList and for reading slots out of a
 * Formation. Most tests write a file into a TempDir, build a list from it, and check formation
 * counts and slot offsets. Out-of-range indexes are checked both on the list, where they throw,
 * and on a single formation, where they give the zero offset.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Exceptions.h"
#include "tests/support/TestSupport.h"
#include "world/ship/Formation.h"

namespace {

using testsupport::TempDir;

// EXPECT_FLOAT_EQ allows only a few units in the last place, so parsed decimals such as 2.5 must
// come out exact; the slot index goes into each failure message.
void expectSlot(Formation* f, int i, Vec3 v) {
    Vec3 got = f->get(i);
    EXPECT_FLOAT_EQ(got.x, v.x) << "slot " << i;
    EXPECT_FLOAT_EQ(got.y, v.y) << "slot " << i;
    EXPECT_FLOAT_EQ(got.z, v.z) << "slot " << i;
}

TEST(FormationTest, ReadsFormationsInFileOrderKeepingOmittedCoordinates) {
    TempDir dir;
    // CRLF line ends; the second point omits y and z, the third only sets y.
    testsupport::writeFile(dir.file("f.xml"),
                           "<?xml version=\"1.0\"?>\r\n<formations>\r\n"
                           "<formation>\r\n"
                           "<point x=\"-10\" y=\"5\" z=\"-20\"/>\r\n"
                           "<point x=\"10\"/>\r\n"
                           "</formation>\r\n"
                           "<formation>\r\n<point y=\"2.5\"/>\r\n</formation>\r\n"
                           "</formations>\r\n");
    FormationList list(dir.file("f.xml").c_str());
    // Omitted coordinates carry over from the previous point, even into a new formation: the
    // second point reuses y 5 and z -20, and the next formation's only point keeps x 10 and z -20.
    ASSERT_EQ(list.getCount(), 2);
    ASSERT_EQ(list.getFormation(0)->size(), 2);
    expectSlot(list.getFormation(0), 0, Vec3(-10, 5, -20));
    expectSlot(list.getFormation(0), 1, Vec3(10, 5, -20));
    ASSERT_EQ(list.getFormation(1)->size(), 1);
    expectSlot(list.getFormation(1), 0, Vec3(10, 2.5f, -20));
}

TEST(FormationTest, IndexOutsideTheListThrowsTheScriptMessage) {
    TempDir dir;
    testsupport::writeFile(dir.file("f.xml"),
                           "<f><formation><point x=\"1\"/></formation>"
                           "<formation/></f>\n");
    FormationList list(dir.file("f.xml").c_str());
    ASSERT_EQ(list.getCount(), 2);
    // An index past the end (2, with two formations) and a negative index must both throw, with
    // the exception's name field carrying the script message.
    for (int index : {2, -1}) {
        try {
            list.getFormation(index);
            ADD_FAILURE() << "index " << index << " did not throw";
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.name, "Formation index out of bounds in your script.");
        }
    }
}

TEST(FormationTest, SlotsPastTheEndAreTheZeroOffset) {
    Formation f;
    f.add(Vec3(1, 2, 3));
    expectSlot(&f, 0, Vec3(1, 2, 3));
    // get does not throw here: every index outside 0..size-1, including -1, yields the zero
    // vector.
    expectSlot(&f, 1, Vec3(0, 0, 0));
    expectSlot(&f, 7, Vec3(0, 0, 0));
    expectSlot(&f, -1, Vec3(0, 0, 0));
}

TEST(FormationTest, PointsOutsideAFormationAreIgnoredOrJoinTheOneJustClosed) {
    TempDir dir;
    testsupport::writeFile(dir.file("f.xml"),
                           "<f>\n<point x=\"9\"/>\n<formation>\n<point x=\"1\"/>\n</formation>\n"
                           "<point x=\"2\"/>\n<formation>\n<point x=\"3\"/>\n</formation>\n</f>\n");
    FormationList list(dir.file("f.xml").c_str());
    // The point with x 9 comes before any formation and is dropped; the point with x 2 follows the
    // first closing tag and becomes that formation's second slot.
    ASSERT_EQ(list.getCount(), 2);
    ASSERT_EQ(list.getFormation(0)->size(), 2);
    expectSlot(list.getFormation(0), 0, Vec3(1, 0, 0));
    expectSlot(list.getFormation(0), 1, Vec3(2, 0, 0));
    ASSERT_EQ(list.getFormation(1)->size(), 1);
    expectSlot(list.getFormation(1), 0, Vec3(3, 0, 0));
}

TEST(FormationTest, MissingFilePrintsALineAndGivesNoFormations) {
    TempDir dir;
    testing::internal::CaptureStdout();
    FormationList list(dir.file("none.xml").c_str());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("none.xml"), std::string::npos) << out;
    // Exactly one newline means the missing file is reported once; the list stays empty, so index
    // 0 throws.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_THROW(list.getFormation(0), OutOfBoundsException);
}

// The only test here that asks for the game's list: it is read once, from
// the working directory, on first use.
TEST(FormationTest, GameListIsReadOnceFromTheWorkingDirectory) {
    TempDir dir;
    testsupport::writeFile(dir.file("formations.xml"),
                           "<f><formation><point x=\"4\" y=\"5\" z=\"6\"/></formation></f>\n");
    {
        testsupport::ScopedWorkingDir cwd(dir.path());
        FormationList* list = FormationList::instance();
        ASSERT_EQ(list->getCount(), 1);
        expectSlot(list->getFormation(0), 0, Vec3(4, 5, 6));
    }
    // The same pointer comes back twice and the count is still one after the working directory is
    // restored, so the file is not read again.
    EXPECT_EQ(FormationList::instance(), FormationList::instance());
    EXPECT_EQ(FormationList::instance()->getCount(), 1);
}

}  // namespace
