/*
 * Tests safeWriteFile, which passes a writer a stream and replaces the target only when the stream
 * stays good and the writer returns. A failure returns false, keeps the old contents and leaves no
 * extra file, and an exception from the writer passes through. Symbolic links are followed to the
 * file they lead to and stay links. Leftover temporaries named after the target go at the next
 * successful write. filesIn counts directory entries, so a stray temporary shows up as one more.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/SafeWrite.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

// Files and folders alike are counted.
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
    // A single entry means nothing was left beside the replaced target.
    EXPECT_EQ(filesIn(dir.path()), 1);
    // A target that does not exist yet is simply created.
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
        // Setting badbit stands for a write error midway, so the call must return false instead of
        // replacing the target.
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
    // The parent folders do not exist, so nothing can be written there and the call returns false.
    EXPECT_FALSE(safeWriteFile(dir.file("no/such/folder/file.xml"), [](std::ostream& out) { out << "x"; }));
    // The target is a folder: the rename fails, the folder stays.
    std::filesystem::create_directory(dir.file("taken"));
    writeFile(dir.file("taken/inside"), "keep");
    // A file cannot replace a directory, so the call fails. The folder keeps its contents, and the
    // count of 1 is that folder alone.
    EXPECT_FALSE(safeWriteFile(dir.file("taken"), [](std::ostream& out) { out << "x"; }));
    EXPECT_EQ(readFile(dir.file("taken/inside")), "keep");
    EXPECT_EQ(filesIn(dir.path()), 1);
}

TEST(SafeWrite, ALinkedFileIsWrittenWhereTheLinkLeadsAndTheLinkStays) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("profile"));
    const std::string real = dir.file("profile/settings.xml");
    writeFile(real, "old settings");
    struct Case {
        const char* name;
        std::string link;
        std::string leadsTo;
    } cases[] = {
        {"absolute link", dir.file("settings.xml"), real},
        {"relative link", dir.file("relative.xml"), "profile/settings.xml"},
        {"link to a link", dir.file("second.xml"), dir.file("settings.xml")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // create_symlink stores leadsTo as given. The relative case therefore resolves from the
        // link's folder, and the third case chains through the first link to the real file.
        std::filesystem::create_symlink(c.leadsTo, c.link);
        const std::string text = std::string("written through the ") + c.name;
        EXPECT_TRUE(safeWriteFile(c.link, [&](std::ostream& out) { out << text; }));
        EXPECT_TRUE(std::filesystem::is_symlink(c.link));
        // read_symlink must return the exact stored text, which shows the link was not replaced by
        // a regular file.
        EXPECT_EQ(std::filesystem::read_symlink(c.link), c.leadsTo);
        EXPECT_EQ(readFile(real), text);
        EXPECT_EQ(filesIn(dir.file("profile")), 1) << "no temporary file is left";
    }
    // A link that leads nowhere yet makes the file it names.
    std::filesystem::create_symlink("profile/new.xml", dir.file("dangling.xml"));
    // profile/new.xml does not exist yet, and the write through the link creates it.
    EXPECT_TRUE(safeWriteFile(dir.file("dangling.xml"), [](std::ostream& out) { out << "new"; }));
    EXPECT_EQ(readFile(dir.file("profile/new.xml")), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.xml")));
    // A loop of links is refused and changes nothing.
    std::filesystem::create_symlink("loop-b.xml", dir.file("loop-a.xml"));
    std::filesystem::create_symlink("loop-a.xml", dir.file("loop-b.xml"));
    // Each link leads to the other, so the chain never reaches a file and the call must return
    // false.
    EXPECT_FALSE(safeWriteFile(dir.file("loop-a.xml"), [](std::ostream& out) { out << "x"; }));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("loop-a.xml")));
}

TEST(SafeWrite, TemporaryFilesOfKilledWritesGoAtTheNextSuccessfulWrite) {
    TempDir dir;
    const std::string target = dir.file("savegames.xml");
    writeFile(target, "saves");
    // What killed writes leave behind, and names that only look alike.
    const char* leftovers[] = {"savegames.xml.tmpAb12Cd", "savegames.xml.tmpzzzzzz"};
    // A leftover is the target's name plus .tmp plus exactly six letters or digits. Five or seven
    // characters, a dash, another file's name or another suffix are all kept.
    const char* others[] = {"savegames.xml.tmpAb12C", "savegames.xml.tmpAb12Cde", "savegames.xml.tmp-b12Cd",
                            "settings.xml.tmpAb12Cd", "savegames.xml.bak"};
    for (const char* name : leftovers) writeFile(dir.file(name), "half a save");
    for (const char* name : others) writeFile(dir.file(name), "keep");
    // "Folder" has six letters, so the name alone matches the leftover pattern; this entry checks
    // that a folder is kept even so.
    std::filesystem::create_directory(dir.file("savegames.xml.tmpFolder"));

    // A failed write removes nothing but its own file.
    EXPECT_FALSE(safeWriteFile(target, [](std::ostream& out) { out.setstate(std::ios::badbit); }));
    for (const char* name : leftovers) EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;

    // This success must replace the target and also remove both leftovers.
    EXPECT_TRUE(safeWriteFile(target, [](std::ostream& out) { out << "new saves"; }));
    EXPECT_EQ(readFile(target), "new saves");
    for (const char* name : leftovers) EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    for (const char* name : others) EXPECT_EQ(readFile(dir.file(name)), "keep") << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("savegames.xml.tmpFolder")));
}

}  // namespace
