#pragma once

#include <string>

// Where the menu hands the score of a simulator run: the mission's
// high-score file keeps every run, the newest last.
class HighScoreBook {
public:
    virtual ~HighScoreBook() = default;
    // Appends (call sign, score) to the list in fileName, which may not exist
    // yet.
    virtual void addScore(const std::string& fileName, const std::string& callsign, int score) = 0;
};

// The book in use: one a test installed, else the game's own, which is null
// until the high-score files join the game (the score then goes nowhere).
HighScoreBook* highScoreBook();
// Test hook: nullptr restores the game's own. The caller keeps ownership.
void setHighScoreBook(HighScoreBook* book);
