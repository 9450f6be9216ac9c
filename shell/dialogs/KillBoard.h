#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "shell/menus/KillBoardXmlHandler.h"
#include "shell/dialogs/MenuDialogs.h"

class Font;
class ScreenImage;

// The pilots of the current campaign step with their state and kills, the
// player among them, most kills first, and the sum of all kills.
class KillBoard : public KillBoardDialog {
public:
    // Window coordinates.
    static const Rect kOkRect;

    KillBoard();
    ~KillBoard() override;
    KillBoard(const KillBoard&) = delete;
    KillBoard& operator=(const KillBoard&) = delete;

    // The pilots of "<mission base>.killboard.xml" and the player.
    void load(const std::string& missionFile, const std::string& callsign, int playerKills) override;

    void draw() override;
    bool mouse(int button, int state, int x, int y) override;
    bool keyboard(unsigned char key, int x, int y) override;

    // Null before the first load.
    const std::vector<KillRecord>* getRecords() const { return records_.get(); }
    int getTotal() const { return total_; }

private:
    std::unique_ptr<ScreenImage> background_;
    Font* font_;
    std::unique_ptr<std::vector<KillRecord>> records_;
    int total_ = 0;
};
