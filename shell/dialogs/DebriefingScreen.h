#pragma once

#include <memory>

#include "shell/dialogs/MenuDialogs.h"

class Font;
class MissionStats;
class ScreenImage;

// The result of a finished campaign mission: its name, the overall status,
// every primary and then every secondary objective with its state and
// percentage, and the performance table. Any press or key closes it.
class DebriefingScreen : public DebriefingDialog {
public:
    DebriefingScreen();
    ~DebriefingScreen() override;
    DebriefingScreen(const DebriefingScreen&) = delete;
    DebriefingScreen& operator=(const DebriefingScreen&) = delete;

    // Takes the statistics over (deleting any it held); status 1 is a
    // mission accomplished.
    void setStats(int status, MissionStats* stats) override;
    MissionStats* getStats() const { return stats_.get(); }

    void draw() override;
    bool mouse(int button, int state, int x, int y) override { return true; }
    bool keyboard(unsigned char key, int x, int y) override { return true; }

private:
    // Draws the objectives of one kind from row r on; answers the next row.
    int drawObjectives(bool primary, int row, float lineHeight);
    void rightAligned(float right, float y, const std::string& text);

    std::unique_ptr<ScreenImage> panel_;
    Font* font_;
    std::unique_ptr<MissionStats> stats_;
    int status_ = 0;
};
