#pragma once

#include <string>
#include <vector>

#include "core/GlCapabilities.h"
#include "core/Settings.h"
#include "shell/dialogs/MenuDialogs.h"
#include "shell/dialogs/Panel.h"

// The player's settings as 18 lines; a press on a line toggles or cycles
// that setting in the panel's own copy. OK writes every value back and
// saves "settings.xml"; the back button throws the changes away.
class SettingsPanel : public Panel, public SettingsDialog {
public:
    static constexpr int kLines = 18;

    // The game's settings, driver and display modes.
    SettingsPanel();
    // The given settings, driver and display modes (the list as the menu
    // offers them); the settings must outlive the panel.
    SettingsPanel(Settings& settings, const GlCapabilities& caps, std::vector<DisplayMode> modes);

    void onLine(int index) override;
    // OK: every value to the settings, in a fixed order, then one save.
    void onButton() override;
    // Back: the settings copied again, nothing written.
    void onBack() override;
    void rebuildLines();

    void draw() override { Panel::draw(); }
    bool mouse(int button, int state, int x, int y) override { return Panel::mouse(button, state, x, y); }
    bool keyboard(unsigned char key, int x, int y) override { return Panel::keyboard(key, x, y); }

private:
    void copyResolution();
    void apply();
    void reload();

    Settings& settings_;
    GlCapabilities caps_;

    bool smooth_ = false;
    bool music_ = false;
    bool sound_ = false;
    bool mipmap_ = false;
    bool nebula_ = false;
    std::string resolution_;
    int modeIndex_ = 0;
    std::vector<DisplayMode> modes_;
    bool cockpitDetails_ = false;
    bool dynamicLights_ = false;
    int textureCompression_ = 0;
    int sharpness_ = 1;
    bool vsync_ = false;
    bool reflections_ = false;
    bool shadows_ = false;
    int commVolume_ = 0;
    int effectsVolume_ = 0;
    int musicVolume_ = 0;
    bool mouse_ = false;
    bool captions_ = false;
};
