/*
 * Checks that each data-file reader treats a folder, FIFO or device at its file's path as a
 * missing file. For each kind of node and each reader, a fresh temporary folder becomes the
 * working directory and the node is made under the reader's file name. The reader then runs with
 * stderr captured and its time measured. outcome turns a FileNotFoundException for that exact name
 * into "not found", so each result is compared with the reader's expected string. A second test
 * checks that a symbolic link to a regular file still reads.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "audio/SoundsXmlHandler.h"
#include "core/Constants.h"
#include "core/Exceptions.h"
#include "core/Settings.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/MeshBinFormat.h"
#include "graphics/ObjReader.h"
#include "input/ForceEffectHandle.h"
#include "input/ForceFile.h"
#include "platform/audio/Decoders.h"
#include "tests/support/TestSupport.h"
#include "world/ship/ShipXmlHandler.h"
#include "world/weapons/WeaponsFactory.h"

// A folder, a FIFO or a device where a data file should be is a missing
// file to every reader: the reader's own "not found" (or its default for an
// optional file), never a hang, a stream exception or a read without end.

namespace {

using testsupport::ScopedWorkingDir;
using testsupport::TempDir;

// The result when a reader throws FileNotFoundException naming the file it was given.
const std::string kNotFound = "not found";
// The result for loaders that report a missing file by returning false instead of throwing.
const std::string kRefused = "refused";
// The result for the force file, which signals a missing file with an empty handle.
const std::string kNothingBuilt = "nothing built";

// What a reader made of the file.
std::string outcome(const std::function<std::string()>& read, const std::string& file) {
    try {
        return read();
    } catch (const FileNotFoundException& e) {
        // When the exception names a different file, that name goes into the result, so the failed
        // comparison shows which file was reported.
        return e.getFileName() == file ? kNotFound : "not found, named " + e.getFileName();
    }
}

struct Reader {
    const char* file;
    std::function<std::string()> read;  // throws FileNotFoundException or answers the outcome
    std::string expected;
};

std::vector<Reader> readers() {
    return {
        {"constants.xml", [] { Constants c("constants.xml"); return std::string("read"); }, kNotFound},
        {"settings.xml", [] { SettingsXmlHandler s("settings.xml"); return std::string("read"); }, kNotFound},
        {"sounds.xml", [] { SoundsXmlHandler s("sounds.xml"); return std::string("read"); }, kNotFound},
        {"weapons.xml",
         [] {
             // For weapons.xml, instance() is expected to throw not found; destroy runs only when
             // it did not, so the next pass starts without a factory.
             weaponsfactory::instance();
             weaponsfactory::destroy();
             return std::string("read");
         },
         kNotFound},
        {"hawk.ship.xml", [] { ShipXmlHandler s("hawk.ship.xml"); return std::string("read"); }, kNotFound},
        {"explode.force.xml",
         [] {
             ForceFile f("explode.force.xml", nullptr);
             std::unique_ptr<ForceEffectHandle> handle(f.getHandle());
             // This reader does not throw on a missing file; an empty handle is how it reports
             // that nothing was built.
             return handle->isEmpty() ? kNothingBuilt : std::string("built");
         },
         kNothingBuilt},
        {"hawk.mesh.bin", [] { readMeshBinFile("hawk.mesh.bin"); return std::string("read"); }, kNotFound},
        {"hawk.obj", [] { readObjFile("hawk.obj"); return std::string("read"); }, kNotFound},
        {"fontsans10.dat", [] { FontMetrics m("fontsans10.dat"); return std::string("read"); }, kNotFound},
        {"hull.png", [] { ImageFile i("hull.png", false); return std::string("read"); }, kNotFound},
        {"beep.wav",
         [] {
             audioplatform::PcmData pcm;
             // Returning false is this loader's way of refusing the file.
             return audioplatform::loadPcmFile("beep.wav", pcm) ? std::string("loaded") : kRefused;
         },
         kRefused},
        {"theme.wav", [] { return audioplatform::openStreamDecoder("theme.wav") ? std::string("opened") : kRefused; },
         kRefused},
        {"theme.mp3", [] { return audioplatform::openStreamDecoder("theme.mp3") ? std::string("opened") : kRefused; },
         kRefused},
    };
}

struct Node {
    const char* kind;
    std::function<void(const std::string&)> make;
};

TEST(NotAFile, FoldersFifosAndDevicesAreMissingDataFiles) {
    buildSqrtTables();
    const Node nodes[] = {
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const Node& node : nodes) {
        for (const Reader& reader : readers()) {
            SCOPED_TRACE(testing::Message() << "a " << node.kind << " as " << reader.file);
            // A fresh folder for each pair keeps one pass's node from clashing with the next
            // pass's.
            TempDir dir;
            ScopedWorkingDir inside(dir.path());
            node.make(reader.file);
            // The readers' complaints go to captured stderr, which is discarded after the check.
            testing::internal::CaptureStderr();
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(outcome(reader.read, reader.file), reader.expected);
            // Opening a FIFO for reading blocks until a writer appears, so a reader that opens it
            // blindly would exceed this limit.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
            testing::internal::GetCapturedStderr();
        }
    }
}

// The same readers still read a regular file behind a symbolic link.
TEST(NotAFile, ALinkToARegularFileIsRead) {
    TempDir dir;
    ScopedWorkingDir inside(dir.path());
    testsupport::writeFile("real.xml", "<constants time_factor=\"2\"/>\n");
    // The link target is a relative name, so it resolves inside the same temporary folder.
    std::filesystem::create_symlink("real.xml", "constants.xml");
    Constants c("constants.xml");
    // The value 2 set in real.xml reached through the link shows the regular file was read.
    EXPECT_EQ(c.getTimeFactor(), 2.0f);
}

}  // namespace
