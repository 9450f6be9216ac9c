// tools/run-folder.sh fills the folder the game runs in: links to the data,
// copies of what the game writes back, and the speech folder briefingspeech
// as a real folder of the run folder, never a link into data/, whatever an
// earlier game or an earlier fill left (a data/briefingspeech from when the
// game ran in data/, a link to it in the run folder). A copy of the script
// runs over a small data folder of its own, so the project's data/ is
// never touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The files of a folder, name to contents.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = testsupport::readFile(entry.path().string());
    return files;
}

TEST(RunFolder, TheSpeechFolderIsTheRunFoldersOwn) {
    testsupport::TempDir dir;
    const fs::path root = dir.path();
    const fs::path data = root / "data";
    const fs::path run = root / "run";
    fs::create_directories(root / "tools");
    fs::copy_file(fs::path(VORANTIS_SOURCE_DIR) / "tools/run-folder.sh", root / "tools/run-folder.sh");
    fs::create_directories(data / "briefingspeech");
    testsupport::writeFile((data / "gameflow.xml").string(), "gameflow");
    testsupport::writeFile((data / "settings.xml").string(), "settings");
    testsupport::writeFile((data / "briefingspeech/1.wav").string(), "old speech");
    const std::map<std::string, std::string> dataSpeech = filesIn(data / "briefingspeech");

    struct Case {
        const char* name;
        std::function<void()> before;
        std::map<std::string, std::string> speech;
    };
    const Case cases[] = {
        {"a new run folder", [] {}, {}},
        {"a link to data/ left by an earlier fill",
         [&] {
             fs::create_directory(run);
             fs::create_directory_symlink(data / "briefingspeech", run / "briefingspeech");
         },
         {}},
        {"the game's own speech folder",
         [&] {
             fs::create_directories(run / "briefingspeech");
             testsupport::writeFile((run / "briefingspeech/2.wav").string(), "spoken");
         },
         {{"2.wav", "spoken"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(run);
        c.before();
        ASSERT_EQ(std::system(("bash '" + (root / "tools/run-folder.sh").string() + "' '" + run.string() +
                               "' '" + (root / "no-narrato").string() + "'")
                                  .c_str()),
                  0);
        EXPECT_FALSE(fs::is_symlink(run / "briefingspeech"));
        ASSERT_TRUE(fs::is_directory(run / "briefingspeech"));
        EXPECT_EQ(filesIn(run / "briefingspeech"), c.speech);
        EXPECT_EQ(filesIn(data / "briefingspeech"), dataSpeech);
        EXPECT_TRUE(fs::is_symlink(run / "gameflow.xml"));
        EXPECT_FALSE(fs::is_symlink(run / "settings.xml"));
        EXPECT_EQ(testsupport::readFile((run / "settings.xml").string()), "settings");
    }
}

}  // namespace
