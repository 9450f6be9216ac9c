/*
 * Edits a copy of the player's settings held in the panel's fields, shown as 18 lines that are
 * rebuilt after every change. reload copies the settings in, onLine changes one field, and apply
 * writes every field back and saves once. The driver's capabilities limit the values some lines
 * can take.
 */
#include "shell/dialogs/SettingsPanel.h"

namespace {

const char* onOff(bool on, const char* yes, const char* no) { return on ? yes : no; }

// Ten more; past 100 the volume starts again at 0.
int louder(int volume) {
    volume += 10;
    // 90 becomes 100 and 100 becomes 0; 95 also becomes 0, since 105 is past 100.
    return volume > 100 ? 0 : volume;
}

std::string sharpnessText(int sharpness, int maximum) {
    // With a maximum of 16, sharpness 16 gets the slowest suffix; sharpness 1 always reads as
    // fastest, even when it is also the maximum.
    if (sharpness == 1) return "Texture sharpness 1 (fastest, least nice)";
    std::string text = "Texture sharpness " + std::to_string(sharpness);
    if (sharpness == maximum) text += " (slowest, nicest)";
    return text;
}

}  // namespace

// Delegates with the global settings, the driver's capabilities and every enumerated display mode.
SettingsPanel::SettingsPanel() : SettingsPanel(*Settings::instance(), glCapabilities(), DisplayMode::enumerate()) {}

SettingsPanel::SettingsPanel(Settings& settings, const GlCapabilities& caps, std::vector<DisplayMode> modes)
    : settings_(settings), caps_(caps), modes_(std::move(modes)) {
    setTitle("Settings");
    setLineCount(kLines);
    reload();
    // The constructor differs from the back button in two values: without
    // swap control the driver decides and the line shows vsync on, and
    // reflections are taken as stored.
    if (!caps_.swapControl) vsync_ = true;
    reflections_ = settings_.isReflections();
    // The lines built by reload still show the two values replaced above, so they are built again.
    rebuildLines();
    setButtonText("OK");
}

// The shown mode is the last of the list equal to the resolution, else the
// first.
void SettingsPanel::copyResolution() {
    resolution_ = settings_.getResolution();
    const DisplayMode current(resolution_);
    modeIndex_ = 0;
    for (size_t i = 0; i < modes_.size(); ++i)
        if (modes_[i] == current) modeIndex_ = static_cast<int>(i);
}

void SettingsPanel::rebuildLines() {
    // The line order here is the index order onLine switches on; changing one means changing the
    // other.
    setLine(resolution_, 0);
    setLine(onOff(nebula_, "Nebula on", "Nebula off"), 1);
    setLine(onOff(cockpitDetails_, "Cockpit details on", "Cockpit details off"), 2);
    setLine(onOff(dynamicLights_, "Dynamic lights on", "Dynamic lights off"), 3);
    setLine(onOff(reflections_, "Reflections on", "Reflections off"), 4);
    setLine(onOff(shadows_, "Shadows on", "Shadows off"), 5);
    setLine(onOff(smooth_, "Smooth lines (nicer but slower)", "Jagged lines (faster)"), 6);
    setLine(onOff(mipmap_, "Mip-mapping on (nicer but slower)", "Mip-mapping off (faster)"), 7);
    static const char* const kCompression[] = {"Texture compression off (nicer but slower)",
                                               "Basic texture compression on (faster)",
                                               "Advanced texture compression on (faster)"};
    // A stored value outside 0 to 2 is shown as compression off, without the value itself
    // changing.
    setLine(textureCompression_ >= 0 && textureCompression_ <= 2 ? kCompression[textureCompression_] : kCompression[0],
            8);
    setLine(sharpnessText(sharpness_, maxAnisotropyOf(caps_)), 9);
    setLine(onOff(vsync_, "Vertical sync enabled (slower)", "Vertical sync disabled (faster)"), 10);
    setLine(onOff(music_, "Music on", "Music off"), 11);
    setLine(onOff(sound_, "Sound on", "Sound off"), 12);
    setLine("Comm Volume: " + std::to_string(commVolume_), 13);
    setLine("Effects Volume: " + std::to_string(effectsVolume_), 14);
    setLine("Music Volume: " + std::to_string(musicVolume_), 15);
    setLine(onOff(mouse_, "Mouse on", "Mouse off"), 16);
    setLine(onOff(captions_, "Captions on", "Captions off"), 17);
}

void SettingsPanel::onLine(int index) {
    Panel::onLine(index);
    switch (index) {
    case 0:
        // With no modes to offer the line keeps what it shows.
        if (!modes_.empty()) {
            // With three modes the index goes 0, 1, 2, 0, and the line shows that mode's text.
            modeIndex_ = (modeIndex_ + 1) % static_cast<int>(modes_.size());
            resolution_ = modes_[static_cast<size_t>(modeIndex_)].toString();
        }
        break;
    case 1: nebula_ = !nebula_; break;
    case 2: cockpitDetails_ = !cockpitDetails_; break;
    case 3: dynamicLights_ = !dynamicLights_; break;
    case 4:
        // Reflections here and vsync below change only when the driver supports cube maps or swap
        // control; otherwise the press only beeps and leaves the line.
        if (caps_.cubeMap) reflections_ = !reflections_;
        break;
    case 5: shadows_ = !shadows_; break;
    case 6: smooth_ = !smooth_; break;
    case 7: mipmap_ = !mipmap_; break;
    case 8: {
        const int best = compressionModeOf(caps_);
        // Cycles from 0 up to the best mode the driver offers: with best 2 it goes 0, 1, 2, 0, and
        // with best 0 it stays 0.
        textureCompression_ = (textureCompression_ + 1) % (best + 1);
        if (textureCompression_ > best) textureCompression_ = best;
        break;
    }
    case 9:
        // Doubles up to the driver's maximum anisotropy, then returns to 1: with a maximum of 8
        // the steps are 1, 2, 4, 8, 1.
        sharpness_ *= 2;
        if (sharpness_ > maxAnisotropyOf(caps_)) sharpness_ = 1;
        break;
    case 10:
        if (caps_.swapControl) vsync_ = !vsync_;
        break;
    case 11: music_ = !music_; break;
    case 12: sound_ = !sound_; break;
    case 13: commVolume_ = louder(commVolume_); break;
    case 14: effectsVolume_ = louder(effectsVolume_); break;
    case 15: musicVolume_ = louder(musicVolume_); break;
    case 16: mouse_ = !mouse_; break;
    case 17: captions_ = !captions_; break;
    default: break;
    }
    rebuildLines();
}

void SettingsPanel::onButton() {
    Panel::onButton();
    // Only OK writes to the settings; line presses change the panel's copy alone.
    apply();
}

void SettingsPanel::onBack() {
    Panel::onBack();
    // Takes the copy again from the settings, discarding changes. Unlike the constructor,
    // reflections read as off without cube maps, and vsync reads as stored.
    reload();
}

void SettingsPanel::apply() {
    settings_.setSmooth(smooth_);
    settings_.setResolution(resolution_);
    settings_.setMusic(music_);
    settings_.setSound(sound_);
    settings_.setMipmap(mipmap_);
    settings_.setNebula(nebula_);
    settings_.setCockpitDetails(cockpitDetails_);
    settings_.setDynamicLights(dynamicLights_);
    settings_.setTextureCompression(textureCompression_);
    settings_.setAnisotropy(sharpness_);
    settings_.setVsync(vsync_);
    settings_.setReflections(reflections_);
    settings_.setShadows(shadows_);
    settings_.setCommVolume(commVolume_);
    settings_.setEffectsVolume(effectsVolume_);
    settings_.setMusicVolume(musicVolume_);
    settings_.setMouse(mouse_);
    settings_.setCaptions(captions_);
    // One save after every setter, so the file gets all 18 values together.
    settings_.save();
}

void SettingsPanel::reload() {
    copyResolution();
    smooth_ = settings_.isSmooth();
    music_ = settings_.isMusicOn();
    sound_ = settings_.isSoundOn();
    mipmap_ = settings_.isMipmap();
    nebula_ = settings_.isNebula();
    textureCompression_ = settings_.getTextureCompression();
    sharpness_ = settings_.getAnisotropy();
    cockpitDetails_ = settings_.isCockpitDetails();
    dynamicLights_ = settings_.isDynamicLights();
    vsync_ = settings_.isVsync();
    shadows_ = settings_.isShadows();
    commVolume_ = settings_.getCommVolume();
    effectsVolume_ = settings_.getEffectsVolume();
    musicVolume_ = settings_.getMusicVolume();
    mouse_ = settings_.isMouse();
    captions_ = settings_.isCaptions();
    reflections_ = caps_.cubeMap ? settings_.isReflections() : false;
    rebuildLines();
}
