/*
 * Checks the settings panel against a settings.xml written before each test: the 18 line texts it
 * shows, how a press on each line toggles or steps its value within the GL capabilities given, how
 * the resolution line walks the display mode list, and what OK and Back do to the Settings object
 * and to the file. Each test reads a Settings from the file with read(), builds a SettingsPanel
 * over it, and presses lines through onLine or mouse clicks. It then compares the lines, the
 * in-memory Settings and the file read back from disk. Capabilities come from driver(), so one
 * test can run one line against several drivers.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GlCapabilities.h"
#include "core/Settings.h"
#include "shell/dialogs/SettingsPanel.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/support/LimitedRun.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// The stored values every test starts from. The volumes 90, 95 and 5 let the cycling cases reach
// 100 and wrap, and texture compression 1 with anisotropy 4 start those lines mid-range.
const char* const kFile =
    "<settings resolution=\"800x600:32\" smooth=\"true\" music=\"true\" sound=\"true\" mipmap=\"false\" "
    "nebula=\"true\" cockpitdetails=\"false\" dynamiclights=\"true\" texturecompression=\"1\" anisotropy=\"4\" "
    "vsync=\"false\" reflections=\"true\" shadows=\"false\" commvolume=\"90\" effectsvolume=\"95\" "
    "musicvolume=\"5\" mouse=\"true\" captions=\"false\"/>\n";

// Compression level 0 means none, 1 basic only, 2 basic plus s3tc; anisotropic filtering counts as
// present only when the maximum is above 1, so a maximum of 1 gives a driver without it.
GlCapabilities driver(int compression, int maxAnisotropy, bool cubeMap, bool swapControl) {
    GlCapabilities caps;
    caps.textureCompression = compression >= 1;
    caps.s3tc = compression >= 2;
    caps.anisotropicFilter = maxAnisotropy > 1;
    caps.maxAnisotropy = maxAnisotropy;
    caps.cubeMap = cubeMap;
    caps.swapControl = swapControl;
    return caps;
}

// Every feature present: s3tc, anisotropy up to 16, cube maps and swap control.
const GlCapabilities kFull = driver(2, 16, true, true);

// Builds display modes from texts such as "800x600:32", in the given order, which the resolution
// line keeps.
std::vector<DisplayMode> modes(std::initializer_list<const char*> texts) {
    std::vector<DisplayMode> out;
    for (const char* t : texts) out.emplace_back(t);
    return out;
}

class SettingsPanelTest : public menutest::DialogTest {
protected:
    // The capabilities are handed to Settings as well as to the panel, so a missing feature can
    // change what is read, as the vsync and reflections cases show.
    Settings read(const GlCapabilities& caps) { return Settings(SettingsXmlHandler("settings.xml"), caps); }
    // The texts line shows after each of presses clicks on it.
    static std::vector<std::string> cycle(SettingsPanel& panel, int line, int presses) {
        // The first entry is the text before any press, so the result holds presses + 1 texts.
        std::vector<std::string> texts{panel.getLine(line)};
        for (int i = 0; i < presses; ++i) {
            panel.onLine(line);
            texts.push_back(panel.getLine(line));
        }
        return texts;
    }
    void SetUp() override {
        DialogTest::SetUp();
        // Written after the base SetUp so each test starts from the same file, whatever an earlier
        // test saved.
        writeFile("settings.xml", kFile);
    }
};

TEST_F(SettingsPanelTest, TheLinesShowTheSettings) {
    Settings settings = read(kFull);
    SettingsPanel panel(settings, kFull, modes({"640x480:16", "800x600:32"}));
    EXPECT_EQ(panel.getTitle(), "Settings");
    // Asserted so the loop below never asks for a line the panel lacks.
    ASSERT_EQ(panel.getLineCount(), 18);
    std::vector<std::string> lines;
    for (int i = 0; i < 18; ++i) lines.push_back(panel.getLine(i));
    EXPECT_EQ(lines, (std::vector<std::string>{"800x600:32",
                                                "Nebula on",
                                                "Cockpit details off",
                                                "Dynamic lights on",
                                                "Reflections on",
                                                "Shadows off",
                                                "Smooth lines (nicer but slower)",
                                                "Mip-mapping off (faster)",
                                                "Basic texture compression on (faster)",
                                                "Texture sharpness 4",
                                                "Vertical sync disabled (faster)",
                                                "Music on",
                                                "Sound on",
                                                "Comm Volume: 90",
                                                "Effects Volume: 95",
                                                "Music Volume: 5",
                                                "Mouse on",
                                                "Captions off"}));
    // Every toggle shows its other text, and a line never closes the panel.
    const std::vector<std::pair<int, const char*>> toggled = {
        {1, "Nebula off"},         {2, "Cockpit details on"},
        {3, "Dynamic lights off"}, {4, "Reflections off"},
        {5, "Shadows on"},         {6, "Jagged lines (faster)"},
        {7, "Mip-mapping on (nicer but slower)"}, {10, "Vertical sync enabled (slower)"},
        {11, "Music off"},         {12, "Sound off"},
        {16, "Mouse off"},         {17, "Captions on"}};
    // Only the two-state lines are listed; the resolution, compression, sharpness and volume lines
    // step through more values and are covered by CyclingLines and ResolutionLine.
    for (const auto& [line, text] : toggled) {
        EXPECT_FALSE(panel.mouse(0, 0, Panel::kLineX + 10, static_cast<int>(Panel::kFirstLine) + line * 22 - 4))
            << line;
        EXPECT_EQ(panel.getLine(line), text) << line;
    }
}

// Each case reads the file with its own driver, so a line can be held in place by a missing
// capability even though the file asks for it.
TEST_F(SettingsPanelTest, CyclingLines) {
    struct Case {
        const char* name;
        GlCapabilities caps;
        int line;
        int presses;
        // The start text followed by the text after each press.
        std::vector<std::string> texts;
    } cases[] = {
        {"compression, no compression", driver(0, 1, false, false), 8, 2,
         {"Texture compression off (nicer but slower)", "Texture compression off (nicer but slower)",
          "Texture compression off (nicer but slower)"}},
        {"compression, basic", driver(1, 1, false, false), 8, 3,
         {"Basic texture compression on (faster)", "Texture compression off (nicer but slower)",
          "Basic texture compression on (faster)", "Texture compression off (nicer but slower)"}},
        {"compression, advanced", kFull, 8, 3,
         {"Basic texture compression on (faster)", "Advanced texture compression on (faster)",
          "Texture compression off (nicer but slower)", "Basic texture compression on (faster)"}},
        {"sharpness, maximum 1", driver(0, 1, false, false), 9, 2,
         {"Texture sharpness 1 (fastest, least nice)", "Texture sharpness 1 (fastest, least nice)",
          "Texture sharpness 1 (fastest, least nice)"}},
        {"sharpness, maximum 12", driver(0, 12, false, false), 9, 3,
         {"Texture sharpness 4", "Texture sharpness 8", "Texture sharpness 1 (fastest, least nice)",
          "Texture sharpness 2"}},
        {"sharpness, maximum 16", kFull, 9, 3,
         {"Texture sharpness 4", "Texture sharpness 8", "Texture sharpness 16 (slowest, nicest)",
          "Texture sharpness 1 (fastest, least nice)"}},
        {"comm volume from 90", kFull, 13, 2, {"Comm Volume: 90", "Comm Volume: 100", "Comm Volume: 0"}},
        {"effects volume from 95", kFull, 14, 2, {"Effects Volume: 95", "Effects Volume: 0", "Effects Volume: 10"}},
        {"music volume from 5", kFull, 15, 2, {"Music Volume: 5", "Music Volume: 15", "Music Volume: 25"}},
        {"reflections without cube maps", driver(2, 16, false, true), 4, 1, {"Reflections off", "Reflections off"}},
        {"vsync without swap control", driver(2, 16, true, false), 10, 1,
         {"Vertical sync enabled (slower)", "Vertical sync enabled (slower)"}},
    };
    // SCOPED_TRACE names the case in any failure, since all cases share one test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings = read(c.caps);
        SettingsPanel panel(settings, c.caps, modes({"800x600:32"}));
        EXPECT_EQ(cycle(panel, c.line, c.presses), c.texts);
    }
}

// The shown mode is the last equal one of the list, else the first; a
// press moves on round the list; no modes leave the line as it is.
TEST_F(SettingsPanelTest, ResolutionLine) {
    struct Case {
        const char* name;
        std::vector<DisplayMode> list;
        std::vector<std::string> texts;
    } cases[] = {
        {"one mode", modes({"800x600:32"}), {"800x600:32", "800x600:32", "800x600:32"}},
        {"listed twice, the last counts", modes({"800x600:32", "1024x768:32", "800x600:32", "640x480:16"}),
         {"800x600:32", "640x480:16", "800x600:32"}},
        {"not in the list", modes({"640x480:16", "1024x768:32", "1280x1024:24"}),
         {"800x600:32", "1024x768:32", "1280x1024:24"}},
        {"no modes", {}, {"800x600:32", "800x600:32", "800x600:32"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings = read(kFull);
        SettingsPanel panel(settings, kFull, c.list);
        EXPECT_EQ(cycle(panel, 0, 2), c.texts);
    }
}

// OK stores every value, changed or not, and writes the file once.
TEST_F(SettingsPanelTest, OkWritesEveryValue) {
    Settings settings = read(kFull);
    SettingsPanel panel(settings, kFull, modes({"800x600:32", "1024x768:32"}));
    // One press each on resolution (800x600 to 1024x768), nebula (on to off), sharpness (4 to 8),
    // comm volume (90 to 100) and captions (off to on).
    for (int line : {0, 1, 9, 13, 17}) panel.onLine(line);
    // With the file gone, every value read back below can only come from the write OK makes.
    std::filesystem::remove("settings.xml");
    // Cleared so the OK click's sound is the only one counted.
    audio.played.clear();
    // A true return means the click closed the panel.
    EXPECT_TRUE(panel.mouse(0, 0, Panel::kButtonRect.x + 1, Panel::kButtonRect.y + 1));
    EXPECT_EQ(audio.played, std::vector<std::string>{"beep.wav"});

    Settings stored = read(kFull);
    EXPECT_EQ(stored.getResolution(), "1024x768:32");
    EXPECT_FALSE(stored.isNebula());
    EXPECT_EQ(stored.getAnisotropy(), 8);
    EXPECT_EQ(stored.getCommVolume(), 100);
    EXPECT_TRUE(stored.isCaptions());
    // Unchanged values are written too.
    EXPECT_TRUE(stored.isSmooth());
    EXPECT_TRUE(stored.isDynamicLights());
    EXPECT_TRUE(stored.isReflections());
    EXPECT_EQ(stored.getTextureCompression(), 1);
    EXPECT_EQ(stored.getEffectsVolume(), 95);
    EXPECT_EQ(stored.getMusicVolume(), 5);
    EXPECT_TRUE(stored.isMouse());
    EXPECT_FALSE(stored.isVsync());
    // OK also updates the display mode held in memory, not only the file.
    EXPECT_EQ(settings.getDisplayMode(), DisplayMode(1024, 768, 32));
}

// Back shows the stored values again and writes nothing.
TEST_F(SettingsPanelTest, BackThrowsTheChangesAway) {
    Settings settings = read(kFull);
    SettingsPanel panel(settings, kFull, modes({"800x600:32", "1024x768:32"}));
    std::vector<std::string> before;
    for (int i = 0; i < 18; ++i) before.push_back(panel.getLine(i));
    // One press on each line changes every value the full driver lets change, so Back has
    // something to throw away on every line.
    for (int line = 0; line < 18; ++line) panel.onLine(line);
    // The modification time is taken as well as the bytes, so even a rewrite of identical content
    // is caught at the nanosecond comparison below.
    struct stat old {};
    ASSERT_EQ(stat("settings.xml", &old), 0);
    const std::string bytes = readFile("settings.xml");
    EXPECT_TRUE(panel.mouse(0, 0, Panel::kBackRect.x + 1, Panel::kBackRect.y + 1));
    std::vector<std::string> after;
    for (int i = 0; i < 18; ++i) after.push_back(panel.getLine(i));
    EXPECT_EQ(after, before);
    struct stat now {};
    ASSERT_EQ(stat("settings.xml", &now), 0);
    EXPECT_EQ(readFile("settings.xml"), bytes);
    EXPECT_EQ(now.st_mtim.tv_sec, old.st_mtim.tv_sec);
    EXPECT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
}

// Without swap control a fresh panel shows vsync on and OK stores it on;
// the back button then shows what is stored.
TEST_F(SettingsPanelTest, VsyncWithoutSwapControl) {
    // The driver has no swap control but is otherwise full.
    const GlCapabilities noSwap = driver(2, 16, true, false);
    Settings settings = read(noSwap);
    SettingsPanel panel(settings, noSwap, modes({"800x600:32"}));
    EXPECT_EQ(panel.getLine(10), "Vertical sync enabled (slower)");
    panel.onButton();
    EXPECT_TRUE(settings.isVsync());
    EXPECT_TRUE(read(noSwap).isVsync());

    // Only the in-memory Settings changes here, so the line after onBack shows the panel re-reads
    // that object rather than the file or the forced on value.
    settings.setVsync(false);
    panel.onBack();
    EXPECT_EQ(panel.getLine(10), "Vertical sync disabled (faster)");
}

// With the sound system off, music and sound read off and are stored off.
TEST_F(SettingsPanelTest, DisabledAudioShowsAndStoresOff) {
    Settings settings = read(kFull);
    // Turned off before the panel is built, so the panel reads off from the start.
    settings.disableAudio();
    SettingsPanel panel(settings, kFull, modes({"800x600:32"}));
    EXPECT_EQ(panel.getLine(11), "Music off");
    EXPECT_EQ(panel.getLine(12), "Sound off");
    panel.onButton();
    const Settings stored = read(kFull);
    EXPECT_FALSE(stored.isMusicOn());
    EXPECT_FALSE(stored.isSoundOn());
}

// Clicking the nebula line, then OK, changes only nebula in the file.
TEST_F(SettingsPanelTest, OneChangeChangesOneAttribute) {
    Settings settings = read(kFull);
    // Saving first puts the file in the panel's own output form, so the byte comparison below
    // differs only where the press changed a value.
    settings.save();
    const std::string before = readFile("settings.xml");
    SettingsPanel panel(settings, kFull, modes({"800x600:32"}));
    panel.onLine(1);
    panel.onButton();
    std::string expected = before;
    // The saved form puts spaces around "=", unlike kFile.
    const size_t at = expected.find("nebula = \"true\"");
    ASSERT_NE(at, std::string::npos);
    // 15 is the length of the text found, nebula = "true".
    expected.replace(at, 15, "nebula = \"false\"");
    EXPECT_EQ(readFile("settings.xml"), expected);
}

// A write that fails prints one line and keeps the old file; no temporary
// file is left.
TEST_F(SettingsPanelTest, AFailedSaveKeepsTheOldFile) {
    Settings settings = read(kFull);
    SettingsPanel panel(settings, kFull, modes({"800x600:32"}));
    const std::string before = readFile("settings.xml");
    // The OK press runs under testsupport::runLimited with half the current file's size as its
    // limit, so the full settings file is not expected to fit; the run's exit code and output are
    // checked after.
    const testsupport::ChildEnd end = testsupport::runLimited(before.size() / 2, true, [&] {
        panel.onButton();
        return true;
    });
    // Exit code 0: a failed write does not end the run with an error.
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.out, "Could not write settings.xml, the old settings are kept\n");
    EXPECT_EQ(readFile("settings.xml"), before);
    std::vector<std::string> names;
    // The directory must hold exactly these two names, so a temporary file left by the failed
    // write would show up here.
    for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.xml", "sounds.xml"}));
}

}  // namespace
