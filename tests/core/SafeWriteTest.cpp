#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/SafeWrite.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

int filesIn(const std::string& dir) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++n;
    }
    return n;
}

TEST(SafeWrite, ReplacesTheTargetOnSuccess) {
    TempDir dir;
    std::string target = dir.file("settings.xml");
    writeFile(target, "old contents");
    EXPECT_TRUE(safeWriteFile(target, [](std::ostream& out) { out << "new contents"; }));
    EXPECT_EQ(readFile(target), "new contents");
    EXPECT_EQ(filesIn(dir.path()), 1);
    EXPECT_TRUE(safeWriteFile(dir.file("fresh.xml"), [](std::ostream& out) { out << "x"; }));
    EXPECT_EQ(readFile(dir.file("fresh.xml")), "x");
}

TEST(SafeWrite, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    std::string target = dir.file("savegames.xml");
    const std::string old = "<?xml version=\"1.0\"?>\n<saves/>\n";
    writeFile(target, old);

    // The writer's stream goes bad half way.
    EXPECT_FALSE(safeWriteFile(target, [](std::ostream& out) {
        out << "half a fi";
        out.setstate(std::ios::badbit);
    }));
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(filesIn(dir.path()), 1) << "the temporary file must be gone";

    // The writer throws: the exception comes through, nothing is lost.
    EXPECT_THROW(safeWriteFile(target,
                               [](std::ostream& out) {
                                   out << "partial";
                                   throw std::runtime_error("crash");
                               }),
                 std::runtime_error);
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(filesIn(dir.path()), 1);
}

TEST(SafeWrite, AnUnwritableFolderReportsFailure) {
    TempDir dir;
    EXPECT_FALSE(safeWriteFile(dir.file("no/such/folder/file.xml"), [](std::ostream& out) { out << "x"; }));
    // The target is a folder: the rename fails, the folder stays.
    std::filesystem::create_directory(dir.file("taken"));
    writeFile(dir.file("taken/inside"), "keep");
    EXPECT_FALSE(safeWriteFile(dir.file("taken"), [](std::ostream& out) { out << "x"; }));
    EXPECT_EQ(readFile(dir.file("taken/inside")), "keep");
    EXPECT_EQ(filesIn(dir.path()), 1);
}

}  // namespace
