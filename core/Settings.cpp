/*
 * Holds the game's display and audio options. DisplayMode turns "WxH:B" text into width, height
 * and bpp and back, and selectModes filters and sorts the modes a display offers.
 * SettingsXmlHandler gathers the attributes of the settings element from settings.xml. Settings
 * builds itself from those values, limits texture compression, anisotropy and reflections to what
 * the GL capabilities allow, and save writes every value back through safeWriteFile.
 */
#include "core/Settings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>

#include "core/SafeWrite.h"
#include "core/XmlWriter.h"

// ------------------------------------------------------------- display mode

DisplayMode::DisplayMode(int w, int h, int b) : width(w), height(h), bpp(b) {}

DisplayMode::DisplayMode(const std::string& text) { parse(text, *this); }

namespace {

// Reads a decimal int at text[pos] (sign allowed, as %d does); false when
// there is no number or it does not fit an int.
bool readInt(const std::string& text, size_t& pos, int& value) {
    const char* start = text.c_str() + pos;
    char* end = nullptr;
    errno = 0;
    // strtol skips leading whitespace, so " 800x 600:16" parses the same as "800x600:16".
    long v = std::strtol(start, &end, 10);
    // A failed read leaves value and pos untouched, so the caller sees no partial result.
    if (end == start || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    pos += static_cast<size_t>(end - start);
    value = static_cast<int>(v);
    return true;
}

bool readChar(const std::string& text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

bool DisplayMode::parse(const std::string& text, DisplayMode& out) {
    size_t pos = 0;
    int w = 0, h = 0, b = 0;
    // Text after the bpp is ignored, so "800x600:16abc" parses. On failure out keeps its previous
    // values, because nothing is written until all three numbers are read.
    if (!readInt(text, pos, w) || !readChar(text, pos, 'x') || !readInt(text, pos, h) ||
        !readChar(text, pos, ':') || !readInt(text, pos, b))
        return false;
    out.width = w;
    out.height = h;
    out.bpp = b;
    return true;
}

std::string DisplayMode::toString() const {
    char buf[64];
    // Three ints need at most 35 characters here, so the 64-byte buffer never truncates.
    std::snprintf(buf, sizeof buf, "%dx%d:%d", width, height, bpp);
    return buf;
}

std::vector<DisplayMode> DisplayMode::selectModes(const std::vector<DisplayMode>& offered) {
    // The set sorts by DisplayMode's ordering and drops duplicate modes, so the result is sorted
    // and unique.
    std::set<DisplayMode> kept;
    for (const DisplayMode& m : offered) {
        // Compared unsigned, as the display reports them.
        if (static_cast<unsigned>(m.bpp) >= 16u && static_cast<unsigned>(m.width) >= 640u) kept.insert(m);
    }
    return std::vector<DisplayMode>(kept.begin(), kept.end());
}

// ------------------------------------------------------------ settings file

SettingsXmlHandler::SettingsXmlHandler(const char* fileName) {
    checkFileExists(fileName);
    parseXmlFile(fileName, this);
}

void SettingsXmlHandler::startElement(const std::string& name, SAX::AttributeList* attributes) {
    // Only the settings element is read. Unknown attribute names are ignored, so a field with no
    // matching attribute keeps its default.
    if (name != "settings") return;
    for (int i = 0; i < attributes->getLength(); ++i) {
        const std::string& key = attributes->getName(i);
        const std::string& value = attributes->getValue(i);
        if (key == "resolution")
            resolution_ = value;
        else if (key == "smooth")
            smooth_ = xmlBool(value);
        else if (key == "music")
            music_ = xmlBool(value);
        else if (key == "sound")
            sound_ = xmlBool(value);
        else if (key == "mipmap")
            mipmap_ = xmlBool(value);
        else if (key == "nebula")
            nebula_ = xmlBool(value);
        else if (key == "cockpitdetails")
            cockpitDetails_ = xmlBool(value);
        else if (key == "dynamiclights")
            dynamicLights_ = xmlBool(value);
        else if (key == "texturecompression")
            textureCompression_ = xmlInt(value);
        else if (key == "anisotropy")
            anisotropy_ = xmlInt(value);
        else if (key == "vsync")
            vsync_ = xmlBool(value);
        else if (key == "reflections")
            reflections_ = xmlBool(value);
        else if (key == "shadows")
            shadows_ = xmlBool(value);
        else if (key == "commvolume")
            commVolume_ = xmlInt(value);
        else if (key == "effectsvolume")
            effectsVolume_ = xmlInt(value);
        else if (key == "musicvolume")
            musicVolume_ = xmlInt(value);
        else if (key == "mouse")
            mouse_ = xmlBool(value);
        else if (key == "captions")
            captions_ = xmlBool(value);
    }
}

// ----------------------------------------------------------------- settings

Settings* Settings::instance() {
    // Created once on first call and never freed. If settings.xml is missing, checkFileExists
    // throws out of this call, and the language retries the initialization on the next call.
    static Settings* settings = new Settings(SettingsXmlHandler("settings.xml"), glCapabilities());
    return settings;
}

Settings::Settings(const SettingsXmlHandler& file, const GlCapabilities& caps) {
    resolution_ = file.getResolution();
    smooth_ = file.isSmooth();
    music_ = file.isMusic();
    sound_ = file.isSound();
    mipmap_ = file.isMipmap();
    nebula_ = file.isNebula();
    cockpitDetails_ = file.isCockpitDetails();
    dynamicLights_ = file.isDynamicLights();
    debugDraw_ = false;
    audioDisabled_ = false;

    int bestCompression = compressionModeOf(caps);
    // Takes the smaller of the file's value and the best mode the hardware offers: 3 in the file
    // with a best of 2 gives 2.
    textureCompression_ = file.getTextureCompression() < bestCompression ? file.getTextureCompression()
                                                                         : bestCompression;
    int maxAniso = maxAnisotropyOf(caps);
    anisotropy_ = file.getAnisotropy() < maxAniso ? file.getAnisotropy() : maxAniso;
    // Anisotropy is at least 1. A file value of 16 with a hardware maximum of 8 gives 8, and 0 in
    // the file gives 1.
    if (anisotropy_ <= 1) anisotropy_ = 1;

    vsync_ = file.isVsync();
    shadows_ = file.isShadows();
    commVolume_ = file.getCommVolume();
    effectsVolume_ = file.getEffectsVolume();
    musicVolume_ = file.getMusicVolume();
    // Reflections are forced off without cube map support, whatever the file says.
    reflections_ = caps.cubeMap ? file.isReflections() : false;
    // Must follow the assignment of resolution_ above, since displayMode_ is parsed from it.
    parseResolution();
    mouse_ = file.isMouse();
    captions_ = file.isCaptions();
}

void Settings::setResolution(const std::string& resolution) {
    // resolution_ keeps the new text even when it does not parse, and displayMode_ then keeps the
    // previous mode.
    resolution_ = resolution;
    parseResolution();
    hasShownMode_ = false;
}

void Settings::parseResolution() { DisplayMode::parse(resolution_, displayMode_); }

bool Settings::save() const {
    // The lambda writes into safeWriteFile's temporary file. If writing or the rename fails, the
    // existing settings.xml is left as it was.
    bool ok = safeWriteFile("settings.xml", [this](std::ostream& out) {
        XmlWriter w(out);
        w.writeHeader("settings");
        w.startElement("settings", true);
        // Attribute names match the keys SettingsXmlHandler reads, so a saved file loads back the
        // same values.
        w.attribute("resolution", resolution_);
        w.boolAttribute("smooth", smooth_);
        w.boolAttribute("music", music_);
        w.boolAttribute("sound", sound_);
        w.boolAttribute("mipmap", mipmap_);
        w.boolAttribute("nebula", nebula_);
        w.boolAttribute("cockpitdetails", cockpitDetails_);
        w.boolAttribute("dynamiclights", dynamicLights_);
        w.intAttribute("texturecompression", textureCompression_);
        w.intAttribute("anisotropy", anisotropy_);
        w.boolAttribute("vsync", vsync_);
        w.boolAttribute("reflections", reflections_);
        w.boolAttribute("shadows", shadows_);
        w.intAttribute("commvolume", commVolume_);
        w.intAttribute("effectsvolume", effectsVolume_);
        w.intAttribute("musicvolume", musicVolume_);
        w.boolAttribute("mouse", mouse_);
        w.boolAttribute("captions", captions_);
        // These two schema attributes are not among the handler's keys, so reading ignores them.
        w.attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
        w.attribute("xsi:noNamespaceSchemaLocation", "settings.xsd");
        w.endEmptyElement();
    });
    // Failure is reported and returned, but the in-memory settings stay in effect for this run.
    if (!ok) std::cout << "Could not write settings.xml, the old settings are kept" << std::endl;
    return ok;
}
