/*
 * Tests Settings, built from a SettingsXmlHandler and a GlCapabilities record of what the driver
 * offers. Texture compression, anisotropy and reflections are clamped to those capabilities.
 * readSettings writes a settings.xml in a temporary folder and builds a Settings from it. save and
 * Settings::instance use the current directory, so those cases move into a temporary one with
 * ScopedWorkingDir. Other cases cover defaults for missing keys, the exact saved text, a full
 * round trip, disabled audio, a failed save, the installed capabilities reader, and DisplayMode
 * parsing, ordering and selection.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/Settings.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::writeFile;

// A driver offering every feature the settings look at, with anisotropy up to 16, so values read
// in pass through unless a case asks for more.
GlCapabilities everything() {
    GlCapabilities caps;
    caps.textureCompression = true;
    caps.s3tc = true;
    caps.anisotropicFilter = true;
    caps.maxAnisotropy = 16;
    caps.generateMipmap = true;
    caps.cubeMap = true;
    return caps;
}

std::string settingsFile(const std::string& attributes) {
    // CRLF line ends check that the reader accepts them. The attributes are inserted verbatim, so
    // callers supply the quoting.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<settings " + attributes + "/>\r\n";
}

Settings readSettings(const std::string& attributes, const GlCapabilities& caps) {
    TempDir dir;
    writeFile(dir.file("settings.xml"), settingsFile(attributes));
    // The handler opens the file when constructed, as the missing-file case shows by throwing
    // there. The Settings is built before the TempDir is removed at return.
    SettingsXmlHandler file(dir.file("settings.xml").c_str());
    return Settings(file, caps);
}

TEST(Settings, ValuesAreBoundedByTheDriver) {
    GlCapabilities none;
    GlCapabilities generic;
    generic.textureCompression = true;
    GlCapabilities s3tcOnly;  // S3TC without generic compression counts for nothing
    s3tcOnly.s3tc = true;
    GlCapabilities aniso8 = everything();
    aniso8.maxAnisotropy = 8;
    GlCapabilities noCube = everything();
    noCube.cubeMap = false;

    // Compression mode 2 needs generic compression and S3TC, mode 1 needs generic compression
    // alone, and anything asked above the offered mode drops to it. Anisotropy becomes 1 without
    // the filter or when 0 or negative, and is capped at maxAnisotropy. Reflections need cube
    // maps.
    struct Case {
        const char* name;
        GlCapabilities caps;
        int compression, anisotropy;
        bool reflections;
        int wantCompression, wantAnisotropy;
        bool wantReflections;
    } cases[] = {
        {"all offered", everything(), 2, 4, true, 2, 4, true},
        {"generic compression only", generic, 2, 4, true, 1, 1, false},
        {"s3tc without generic", s3tcOnly, 2, 4, false, 0, 1, false},
        {"no extensions", none, 1, 16, true, 0, 1, false},
        {"anisotropy above the maximum", aniso8, 0, 16, false, 0, 8, false},
        {"anisotropy zero", everything(), 0, 0, false, 0, 1, false},
        {"anisotropy negative", everything(), 0, -3, false, 0, 1, false},
        {"no cube maps", noCube, 1, 2, true, 1, 2, false},
        {"lower than offered stays", everything(), 1, 2, true, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its three keys into a fresh file and reads them against its own
        // capabilities.
        Settings s = readSettings("texturecompression=\"" + std::to_string(c.compression) +
                                      "\" anisotropy=\"" + std::to_string(c.anisotropy) + "\" reflections=\"" +
                                      (c.reflections ? "true" : "false") + "\"",
                                  c.caps);
        EXPECT_EQ(s.getTextureCompression(), c.wantCompression);
        EXPECT_EQ(s.getAnisotropy(), c.wantAnisotropy);
        EXPECT_EQ(s.isReflections(), c.wantReflections);
    }
}

TEST(Settings, MissingKeysDefaultSmoothAndNebulaOn) {
    // Only music is given. Smooth and nebula come back true and the other flags false, with
    // anisotropy 1, an empty resolution and the display mode 640x480:16.
    Settings s = readSettings("music=\"true\"", everything());
    EXPECT_TRUE(s.isSmooth());
    EXPECT_TRUE(s.isNebula());
    EXPECT_TRUE(s.isMusicOn());
    EXPECT_FALSE(s.isSoundOn());
    EXPECT_FALSE(s.isMipmap());
    EXPECT_EQ(s.getAnisotropy(), 1);
    EXPECT_EQ(s.getResolution(), "");
    EXPECT_EQ(s.getDisplayMode(), DisplayMode(640, 480, 16));
    EXPECT_FALSE(s.isDebugDraw());

    Settings off = readSettings("smooth=\"false\" nebula=\"TRUE\"", everything());
    EXPECT_FALSE(off.isSmooth());
    EXPECT_FALSE(off.isNebula()) << "only the exact text true counts";
}

// The installed reader is asked until a driver answers (a GL context is
// current); its first answer is kept and the reader is not asked again.
TEST(Settings, DriverCapabilitiesAreReadOnceAContextIsCurrent) {
    // Static, so the lambda can reach them without capturing anything.
    static int asked = 0;
    static bool contextCurrent = false;
    installGlCapabilitiesReader([](GlCapabilities& out) {
        ++asked;
        if (!contextCurrent) return false;
        out = everything();
        out.maxAnisotropy = 8;
        return true;
    });
    ASSERT_FALSE(glCapabilitiesInstalled());
    // With no current context the reader returns false. glCapabilities then answers as a driver
    // offering nothing (compression mode 0, anisotropy 1), and nothing is kept.
    EXPECT_EQ(compressionModeOf(glCapabilities()), 0) << "no context: a driver offering nothing";
    EXPECT_EQ(maxAnisotropyOf(glCapabilities()), 1);
    EXPECT_FALSE(glCapabilitiesInstalled());
    contextCurrent = true;
    EXPECT_EQ(compressionModeOf(glCapabilities()), 2);
    EXPECT_EQ(maxAnisotropyOf(glCapabilities()), 8);
    EXPECT_TRUE(glCapabilitiesInstalled());
    contextCurrent = false;
    EXPECT_TRUE(glCapabilities().cubeMap);
    // The reader was asked twice while no context was current and once when one was. Every later
    // call used the kept answer, even after contextCurrent went back to false.
    EXPECT_EQ(asked, 3);
    // Installing nullptr removes the counting reader so later code does not call it.
    installGlCapabilitiesReader(nullptr);
}

TEST(Settings, MissingFileThrows) {
    TempDir dir;
    // Constructing the handler alone is enough to throw when the file is missing.
    EXPECT_THROW(SettingsXmlHandler(dir.file("settings.xml").c_str()), FileNotFoundException);
}

TEST(Settings, InstanceReadsTheWorkingDirectoryOnce) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.path());
    // With no settings.xml the first call throws and keeps no instance, so the next call reads the
    // file written afterwards.
    EXPECT_THROW(Settings::instance(), FileNotFoundException);
    writeFile(dir.file("settings.xml"), settingsFile("resolution=\"800x600:32\" sound=\"true\""));
    Settings* first = Settings::instance();
    EXPECT_EQ(first->getResolution(), "800x600:32");
    EXPECT_TRUE(first->isSoundOn());
    first->setSound(false);
    // Later calls return the same object without rereading the file, so the change made through
    // setSound is seen.
    EXPECT_EQ(Settings::instance(), first);
    EXPECT_FALSE(Settings::instance()->isSoundOn());
}

TEST(Settings, ResolutionParsesOnlyWhenComplete) {
    // setResolution stores the text as given. The display mode changes only when the text starts
    // with a complete widthxheight:depth: trailing text is ignored and negative numbers are
    // accepted. Otherwise the mode read from the file, 1280x1024:24, stays, as it does for a width
    // too large to parse.
    struct Case {
        const char* text;
        DisplayMode want;
    } cases[] = {
        {"1024x768:32", DisplayMode(1024, 768, 32)},
        {"800x600:16 trailing", DisplayMode(800, 600, 16)},
        {"-1x-2:-3", DisplayMode(-1, -2, -3)},
        {"1024x768", DisplayMode(1280, 1024, 24)},
        {"1024x768:", DisplayMode(1280, 1024, 24)},
        {"1024:768:32", DisplayMode(1280, 1024, 24)},
        {"99999999999x768:32", DisplayMode(1280, 1024, 24)},
        {"", DisplayMode(1280, 1024, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s = readSettings("resolution=\"1280x1024:24\"", everything());
        s.setResolution(c.text);
        EXPECT_EQ(s.getResolution(), c.text);
        EXPECT_EQ(s.getDisplayMode(), c.want);
    }
    // DisplayMode built from text that does not parse falls back to the default 640x480:16.
    EXPECT_EQ(DisplayMode("1024x768").toString(), "640x480:16");
    EXPECT_EQ(DisplayMode("1152x864:24").toString(), "1152x864:24");
}

TEST(Settings, SaveWritesTheGoldenLine) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.path());
    Settings s = readSettings(
        "resolution=\"1024x768:32\" smooth=\"true\" music=\"true\" sound=\"false\" mipmap=\"true\" "
        "nebula=\"false\" cockpitdetails=\"true\" dynamiclights=\"false\" texturecompression=\"2\" "
        "anisotropy=\"4\" vsync=\"true\" reflections=\"true\" shadows=\"false\" commvolume=\"90\" "
        "effectsvolume=\"75\" musicvolume=\"5\" mouse=\"true\" captions=\"false\"",
        everything());
    // Debug drawing is set but is absent from the expected text, so save does not store it.
    s.setDebugDraw(true);
    ASSERT_TRUE(s.save());
    // The saved file uses LF line ends. The resolution is written with no spaces round its equals
    // sign, while each other key has spaces round it and two after its value. Two schema
    // attributes close the element.
    EXPECT_EQ(readFile(dir.file("settings.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<settings resolution=\"1024x768:32\" smooth = \"true\"  music = \"true\"  sound = \"false\"  "
              "mipmap = \"true\"  nebula = \"false\"  cockpitdetails = \"true\"  dynamiclights = \"false\"  "
              "texturecompression = \"2\"  anisotropy = \"4\"  vsync = \"true\"  reflections = \"true\"  "
              "shadows = \"false\"  commvolume = \"90\"  effectsvolume = \"75\"  musicvolume = \"5\"  "
              "mouse = \"true\"  captions = \"false\"  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:noNamespaceSchemaLocation=\"settings.xsd\"/>\n");
}

// Two settings objects that differ in every stored key.
void setAll(Settings& s, bool flag, int base, const std::string& resolution) {
    s.setResolution(resolution);
    s.setSmooth(flag);
    s.setMusic(!flag);
    s.setSound(flag);
    s.setMipmap(!flag);
    s.setNebula(flag);
    s.setCockpitDetails(!flag);
    s.setDynamicLights(flag);
    // Base 1 gives compression 1 and base 2 gives 2, both allowed by everything(). Anisotropy 3 or
    // 4 stays under its cap of 16, so no value is clamped on reading back.
    s.setTextureCompression(base % 3);
    s.setAnisotropy(base + 2);
    s.setVsync(!flag);
    s.setReflections(flag);
    s.setShadows(!flag);
    s.setCommVolume(base + 10);
    s.setEffectsVolume(base + 20);
    s.setMusicVolume(base + 30);
    s.setMouse(flag);
    s.setCaptions(!flag);
}

void expectSame(const Settings& a, const Settings& b) {
    EXPECT_EQ(a.getResolution(), b.getResolution());
    // Comparing display modes also checks that a resolution which does not parse falls back the
    // same way on both sides.
    EXPECT_EQ(a.getDisplayMode(), b.getDisplayMode());
    EXPECT_EQ(a.isSmooth(), b.isSmooth());
    EXPECT_EQ(a.isMusicOn(), b.isMusicOn());
    EXPECT_EQ(a.isSoundOn(), b.isSoundOn());
    EXPECT_EQ(a.isMipmap(), b.isMipmap());
    EXPECT_EQ(a.isNebula(), b.isNebula());
    EXPECT_EQ(a.isCockpitDetails(), b.isCockpitDetails());
    EXPECT_EQ(a.isDynamicLights(), b.isDynamicLights());
    EXPECT_EQ(a.getTextureCompression(), b.getTextureCompression());
    EXPECT_EQ(a.getAnisotropy(), b.getAnisotropy());
    EXPECT_EQ(a.isVsync(), b.isVsync());
    EXPECT_EQ(a.isReflections(), b.isReflections());
    EXPECT_EQ(a.isShadows(), b.isShadows());
    EXPECT_EQ(a.getCommVolume(), b.getCommVolume());
    EXPECT_EQ(a.getEffectsVolume(), b.getEffectsVolume());
    EXPECT_EQ(a.getMusicVolume(), b.getMusicVolume());
    EXPECT_EQ(a.isMouse(), b.isMouse());
    EXPECT_EQ(a.isCaptions(), b.isCaptions());
}

TEST(Settings, SaveAndReadBackKeepsEveryKey) {
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        TempDir dir;
        ScopedWorkingDir cwd(dir.path());
        Settings s = readSettings("", everything());
        // The false case's resolution holds & and <, so the save must escape them for the text to
        // read back unchanged.
        setAll(s, flag, flag ? 1 : 2, flag ? "1600x1200:32" : "a resolution & <more>");
        ASSERT_TRUE(s.save());
        // Read from the working directory, where save wrote settings.xml.
        Settings back(SettingsXmlHandler("settings.xml"), everything());
        expectSame(s, back);
    }
}

TEST(Settings, DisabledAudioReadsOffButSavesTheSwitches) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.path());
    Settings s = readSettings("music=\"true\" sound=\"true\"", everything());
    // After disableAudio, music and sound read as off even after setMusic(true). save still writes
    // the stored switches, which a new Settings reads back as on.
    s.disableAudio();
    EXPECT_FALSE(s.isMusicOn());
    EXPECT_FALSE(s.isSoundOn());
    s.setMusic(true);
    EXPECT_FALSE(s.isMusicOn());
    ASSERT_TRUE(s.save());
    std::string saved = readFile(dir.file("settings.xml"));
    EXPECT_NE(saved.find("music = \"true\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("sound = \"true\""), std::string::npos) << saved;
    Settings back(SettingsXmlHandler("settings.xml"), everything());
    EXPECT_TRUE(back.isMusicOn());
    EXPECT_TRUE(back.isSoundOn());
}

TEST(Settings, AFailedSaveKeepsWhatWasThereAndSaysSo) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.path());
    // A folder named settings.xml cannot be replaced by the save, which forces the failure.
    std::filesystem::create_directory(dir.file("settings.xml"));
    Settings s = readSettings("", everything());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(s.save());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Could not write settings.xml, the old settings are kept\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("settings.xml")));
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST(DisplayMode, ComparesAndPrints) {
    EXPECT_EQ(DisplayMode(800, 600, 16), DisplayMode(800, 600, 16));
    EXPECT_NE(DisplayMode(800, 600, 16), DisplayMode(800, 600, 32));
    EXPECT_NE(DisplayMode(800, 600, 16), DisplayMode(800, 601, 16));
    // The ordering compares width, then depth, and ignores height. 1280x960 and 1280x1024 at depth
    // 32 are neither less than the other, while a lower depth at the same width, or any narrower
    // width, comes first.
    EXPECT_FALSE(DisplayMode(1280, 960, 32) < DisplayMode(1280, 1024, 32));
    EXPECT_FALSE(DisplayMode(1280, 1024, 32) < DisplayMode(1280, 960, 32));
    EXPECT_TRUE(DisplayMode(1280, 1024, 16) < DisplayMode(1280, 960, 32));
    EXPECT_TRUE(DisplayMode(1024, 2000, 32) < DisplayMode(1280, 960, 16));
    EXPECT_EQ(DisplayMode(640, 480, 16).toString(), "640x480:16");
    // A default-constructed mode is 640x480:16, the same fallback that text which does not parse
    // gets.
    EXPECT_EQ(DisplayMode().toString(), "640x480:16");
}

std::vector<std::string> names(const std::vector<DisplayMode>& modes) {
    std::vector<std::string> out;
    for (const DisplayMode& m : modes) out.push_back(m.toString());
    return out;
}

TEST(DisplayMode, SelectsFromTheReportedList) {
    using V = std::vector<std::string>;
    // selectModes keeps modes at least 640 wide and at least 16 deep, whatever their height. For
    // each width and depth it keeps the first height listed, and it sorts by width, then depth.
    struct Case {
        const char* name;
        std::vector<DisplayMode> offered;
        V want;
    } cases[] = {
        {"first height of a width wins",
         {{1280, 960, 32}, {1280, 1024, 32}},
         V{"1280x960:32"}},
        {"the other order keeps the other height",
         {{1280, 1024, 32}, {1280, 960, 32}},
         V{"1280x1024:32"}},
        {"depths are separate entries, lower first",
         {{800, 600, 32}, {800, 600, 16}},
         V{"800x600:16", "800x600:32"}},
        {"too narrow or too shallow is dropped",
         {{639, 480, 32}, {640, 480, 15}, {640, 480, 8}, {640, 200, 16}},
         V{"640x200:16"}},
        {"ascending by width then depth",
         {{1600, 1200, 16}, {1024, 768, 32}, {640, 480, 32}, {1024, 768, 16}},
         V{"640x480:32", "1024x768:16", "1024x768:32", "1600x1200:16"}},
        {"negative values pass the unsigned test", {{-1, 480, 16}}, V{"-1x480:16"}},
        {"nothing offered", {}, V{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // names turns each mode into its text so that a mismatch prints readable lists.
        EXPECT_EQ(names(DisplayMode::selectModes(c.offered)), c.want);
    }
}

}  // namespace
