#pragma once

#include <string>
#include <vector>

#include "core/GlCapabilities.h"
#include "core/Sax.h"

// A screen mode: width, height and bits per pixel, written "%dx%d:%d".
class DisplayMode {
public:
    int width = 640;
    int height = 480;
    int bpp = 16;

    // The menus' mode, 640x480:16.
    DisplayMode() = default;
    DisplayMode(int width, int height, int bpp);
    // Parses "%dx%d:%d"; a text without all three numbers leaves the menus' mode.
    explicit DisplayMode(const std::string& text);
    virtual ~DisplayMode() = default;
    DisplayMode(const DisplayMode&) = default;
    DisplayMode& operator=(const DisplayMode&) = default;

    std::string toString() const;
    bool operator==(const DisplayMode& o) const {
        return width == o.width && height == o.height && bpp == o.bpp;
    }
    bool operator!=(const DisplayMode& o) const { return !(*this == o); }
    // Width first, then bits per pixel; the height is not compared, so modes
    // that differ only in height count as one.
    bool operator<(const DisplayMode& o) const {
        if (width != o.width) return width < o.width;
        return bpp < o.bpp;
    }

    // Parses "%dx%d:%d" into out; false (out unchanged) unless all three
    // numbers are there and fit an int.
    static bool parse(const std::string& text, DisplayMode& out);
    // The modes the display offers, in ascending order (graphics library).
    static std::vector<DisplayMode> enumerate();
    // The menu's list from the modes as the display reports them: at least
    // 16 bits per pixel and 640 wide, one per width and depth (the first
    // reported wins), in ascending order.
    static std::vector<DisplayMode> selectModes(const std::vector<DisplayMode>& offered);
};

// Reader of "settings.xml".
class SettingsXmlHandler : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException when the file is missing.
    explicit SettingsXmlHandler(const char* fileName = "settings.xml");

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;

    const std::string& getResolution() const { return resolution_; }
    bool isSmooth() const { return smooth_; }
    bool isMusic() const { return music_; }
    bool isSound() const { return sound_; }
    bool isMipmap() const { return mipmap_; }
    bool isNebula() const { return nebula_; }
    bool isCockpitDetails() const { return cockpitDetails_; }
    bool isDynamicLights() const { return dynamicLights_; }
    int getTextureCompression() const { return textureCompression_; }
    int getAnisotropy() const { return anisotropy_; }
    bool isVsync() const { return vsync_; }
    bool isReflections() const { return reflections_; }
    bool isShadows() const { return shadows_; }
    int getCommVolume() const { return commVolume_; }
    int getEffectsVolume() const { return effectsVolume_; }
    int getMusicVolume() const { return musicVolume_; }
    bool isMouse() const { return mouse_; }
    bool isCaptions() const { return captions_; }

private:
    std::string resolution_;
    bool smooth_ = true;
    bool music_ = false;
    bool sound_ = false;
    bool mipmap_ = false;
    bool nebula_ = true;
    bool cockpitDetails_ = false;
    bool dynamicLights_ = false;
    int textureCompression_ = 0;
    int anisotropy_ = 0;
    bool vsync_ = false;
    bool reflections_ = false;
    bool shadows_ = false;
    int commVolume_ = 0;
    int effectsVolume_ = 0;
    int musicVolume_ = 0;
    bool mouse_ = false;
    bool captions_ = false;
};

// The player's choices, read from "settings.xml" and written back by save.
class Settings {
public:
    // The one object, read on first use. Compression, anisotropy and
    // reflections are bounded by glCapabilities(): made while a GL context
    // is current, by the driver's own answer, whoever asks first. Throws
    // FileNotFoundException when "settings.xml" is missing; the next call
    // tries again.
    static Settings* instance();

    // Copies the file's values, bounding compression, anisotropy and
    // reflections by what the driver offers.
    Settings(const SettingsXmlHandler& file, const GlCapabilities& caps);
    virtual ~Settings() = default;
    Settings(const Settings&) = default;
    Settings& operator=(const Settings&) = default;

    std::string getResolution() const { return resolution_; }
    // Stores the text and parses it into the display mode again; the shown
    // mode follows it again.
    void setResolution(const std::string& resolution);
    // The mission screen's mode as configured.
    DisplayMode getDisplayMode() const { return displayMode_; }
    // The mode the mission screen is shown in, which its head-up display and
    // star field scale by: the configured one, unless the window could not
    // switch to it and shows the mission at the window's own size. Only for
    // the running program; never written.
    DisplayMode getShownMode() const { return hasShownMode_ ? shownMode_ : displayMode_; }
    void setShownMode(const DisplayMode& mode) {
        shownMode_ = mode;
        hasShownMode_ = true;
    }
    // Replaces the display mode when the resolution holds all three numbers.
    void parseResolution();

    bool isSmooth() const { return smooth_; }
    void setSmooth(bool v) { smooth_ = v; }
    bool isMusicOn() const { return !audioDisabled_ && music_; }
    void setMusic(bool v) { music_ = v; }
    bool isSoundOn() const { return !audioDisabled_ && sound_; }
    void setSound(bool v) { sound_ = v; }
    bool isMipmap() const { return mipmap_; }
    void setMipmap(bool v) { mipmap_ = v; }
    bool isNebula() const { return nebula_; }
    void setNebula(bool v) { nebula_ = v; }
    bool isDebugDraw() const { return debugDraw_; }
    void setDebugDraw(bool v) { debugDraw_ = v; }
    bool isCockpitDetails() const { return cockpitDetails_; }
    void setCockpitDetails(bool v) { cockpitDetails_ = v; }
    // The sound system failed to start: music and sound read as off.
    void disableAudio() { audioDisabled_ = true; }
    bool isDynamicLights() const { return dynamicLights_; }
    void setDynamicLights(bool v) { dynamicLights_ = v; }
    int getTextureCompression() const { return textureCompression_; }
    void setTextureCompression(int v) { textureCompression_ = v; }
    int getAnisotropy() const { return anisotropy_; }
    void setAnisotropy(int v) { anisotropy_ = v; }
    bool isVsync() const { return vsync_; }
    void setVsync(bool v) { vsync_ = v; }
    bool isReflections() const { return reflections_; }
    void setReflections(bool v) { reflections_ = v; }
    bool isShadows() const { return shadows_; }
    void setShadows(bool v) { shadows_ = v; }
    int getCommVolume() const { return commVolume_; }
    void setCommVolume(int v) { commVolume_ = v; }
    int getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(int v) { effectsVolume_ = v; }
    int getMusicVolume() const { return musicVolume_; }
    void setMusicVolume(int v) { musicVolume_ = v; }
    bool isMouse() const { return mouse_; }
    void setMouse(bool v) { mouse_ = v; }
    bool isCaptions() const { return captions_; }
    void setCaptions(bool v) { captions_ = v; }

    // Writes "settings.xml" in the working directory. The old file is
    // replaced only by a complete new one; a failure prints one line and
    // returns false.
    bool save() const;

private:
    std::string resolution_;
    bool smooth_ = true;
    bool music_ = false;
    bool sound_ = false;
    bool mipmap_ = false;
    bool nebula_ = true;
    bool debugDraw_ = false;
    bool cockpitDetails_ = false;
    bool audioDisabled_ = false;
    bool dynamicLights_ = false;
    DisplayMode displayMode_;
    DisplayMode shownMode_;
    bool hasShownMode_ = false;
    int textureCompression_ = 0;
    int anisotropy_ = 1;
    bool vsync_ = false;
    bool reflections_ = false;
    bool shadows_ = false;
    int commVolume_ = 0;
    int effectsVolume_ = 0;
    int musicVolume_ = 0;
    bool mouse_ = false;
    bool captions_ = false;
};
