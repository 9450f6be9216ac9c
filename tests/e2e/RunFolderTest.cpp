// tools/run-folder.sh fills the folder the game runs in: links to the data,
// copies of what the game writes back, and nothing through which the game
// would write into data/, whatever an earlier game or an earlier fill left:
// the speech folder briefingspeech is a real folder of the run folder (a
// data/briefingspeech from when the game ran in data/, a link to it in the
// run folder), and the files the game speaks into its folder get no link
// (a data/nav0_at.wav left by a game run in data/, a link to it in the run
// folder, one leading nowhere), nor do the files it writes back. A copy of
// the script runs over a small data folder of its own, so the project's
// data/ is never touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

class RunFolder : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    const fs::path root = dir.path();
    const fs::path data = root / "data";
    const fs::path run = root / "run";

    void SetUp() override {
        fs::create_directories(root / "tools");
        fs::copy_file(fs::path(VORANTIS_SOURCE_DIR) / "tools/run-folder.sh", root / "tools/run-folder.sh");
        fs::create_directories(data);
        testsupport::writeFile((data / "gameflow.xml").string(), "gameflow");
        testsupport::writeFile((data / "settings.xml").string(), "settings");
    }

    void fill() {
        ASSERT_EQ(std::system(("bash '" + (root / "tools/run-folder.sh").string() + "' '" + run.string() + "' '" +
                               (root / "no-narrato").string() + "'")
                                  .c_str()),
                  0);
        EXPECT_TRUE(fs::is_symlink(run / "gameflow.xml"));
        EXPECT_FALSE(fs::is_symlink(run / "settings.xml"));
        EXPECT_EQ(testsupport::readFile((run / "settings.xml").string()), "settings");
    }

    // What an earlier fill or an earlier game left, and what the run folder
    // holds afterwards under the names a row looks at.
    struct Start {
        const char* name;
        std::function<void()> make;
        std::map<std::string, std::string> expected;
    };

    // Fills the run folder over what that start left.
    void fillFrom(const Start& start) {
        fs::remove_all(run);
        start.make();
        fill();
    }
};

TEST_F(RunFolder, TheSpeechFolderIsTheRunFoldersOwn) {
    fs::create_directories(data / "briefingspeech");
    testsupport::writeFile((data / "briefingspeech/1.wav").string(), "old speech");
    const std::map<std::string, std::string> dataSpeech = filesIn(data / "briefingspeech");

    const Start starts[] = {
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
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        fillFrom(start);
        EXPECT_FALSE(fs::is_symlink(run / "briefingspeech"));
        ASSERT_TRUE(fs::is_directory(run / "briefingspeech"));
        EXPECT_EQ(filesIn(run / "briefingspeech"), start.expected);
        EXPECT_EQ(filesIn(data / "briefingspeech"), dataSpeech);
    }
}

// The files the game speaks into its own folder, left in data/ by a game
// that ran there, beside data files whose names are near theirs; and links
// an older fill left under names the game writes, leading to files data/
// no longer has.
TEST_F(RunFolder, NoFileTheGameWritesIsALink) {
    const char* const spoken[] = {"nav0_at.wav", "nav12_leaving.wav", "temp.wav", "speechout.wav"};
    for (const char* name : spoken) testsupport::writeFile((data / name).string(), "old speech");
    const char* const dataFiles[] = {"navindicator.png", "nav0_at.wav.txt", "navx_at.wav"};
    for (const char* name : dataFiles) testsupport::writeFile((data / name).string(), "data");
    const std::map<std::string, std::string> dataBefore = filesIn(data);
    // Names the game writes whose files data/ no longer has.
    const char* const gone[] = {"nav3_at.wav", "demo.highscores.xml", "savegames.xml"};
    std::vector<std::string> written(std::begin(spoken), std::end(spoken));
    written.insert(written.end(), std::begin(gone), std::end(gone));

    const Start starts[] = {
        {"a new run folder", [] {}, {}},
        {"links to data/ left by an earlier fill",
         [&] {
             fs::create_directory(run);
             for (const char* name : spoken) fs::create_symlink(data / name, run / name);
         },
         {}},
        {"links to files data/ no longer has",
         [&] {
             fs::create_directory(run);
             for (const char* name : gone) fs::create_symlink(data / name, run / name);
         },
         {}},
        {"the game's own speech",
         [&] {
             fs::create_directory(run);
             testsupport::writeFile((run / "nav0_at.wav").string(), "spoken here");
         },
         {{"nav0_at.wav", "spoken here"}}},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        fillFrom(start);
        std::map<std::string, std::string> kept;
        for (const std::string& name : written) {
            const fs::file_status status = fs::symlink_status(run / name);
            EXPECT_FALSE(fs::is_symlink(status)) << name;
            if (fs::exists(status)) kept[name] = testsupport::readFile((run / name).string());
        }
        EXPECT_EQ(kept, start.expected);
        for (const char* name : dataFiles) EXPECT_TRUE(fs::is_symlink(run / name)) << name;
        // The game speaks into the run folder; data/ stays as it was.
        for (const std::string& name : written) testsupport::writeFile((run / name).string(), "spoken now");
        EXPECT_EQ(filesIn(data), dataBefore);
    }
}

}  // namespace
