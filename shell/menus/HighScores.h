#pragma once

#include <string>
#include <vector>

#include "core/Sax.h"

// One run of a simulator mission: who flew it and what it scored.
class HighScore {
public:
    HighScore() = default;
    HighScore(const std::string& playername, int score) : score(score), playername(playername) {}
    virtual ~HighScore() = default;
    HighScore(const HighScore&) = default;
    HighScore& operator=(const HighScore&) = default;

    // The higher score comes first; names take no part in the order.
    bool operator<(const HighScore& other) const { return score > other.score; }
    bool operator==(const HighScore& other) const { return score == other.score && playername == other.playername; }

    int score = 0;
    std::string playername;
};

// Reads a high-score file: one "score" element per run, with "playername"
// and "number"; a missing attribute keeps the entry's default (no name,
// 0). Entries stay in file order.
//
// A file that breaks off keeps the entries before the fault; the reader
// then prints one line naming the file and isComplete() is false, so that
// the next append keeps a copy before writing the file again.
class HighScoreXmlHandler : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException with the name when the file is missing.
    explicit HighScoreXmlHandler(const std::string& fileName);

    // Hands the entries over.
    std::vector<HighScore> getScores() { return std::move(scores_); }
    bool isComplete() const { return complete_; }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;

private:
    std::vector<HighScore> scores_;
    bool complete_ = false;
};

// The high-score file of a mission file: its name up to the first '.',
// then ".highscores.xml".
std::string highScoreFileOf(const std::string& missionFile);

// Writes the whole list, in its order, as the file's new content. The old
// file is replaced only by a complete new one; a failure prints one line
// naming the file and answers false.
bool saveHighScores(const std::string& fileName, const std::vector<HighScore>& scores);

// Where the menu hands the score of a simulator run: the mission's
// high-score file keeps every run, the newest last.
class HighScoreBook {
public:
    virtual ~HighScoreBook() = default;
    // Appends (call sign, score) to the list in fileName, which may not exist
    // yet.
    virtual void addScore(const std::string& fileName, const std::string& callsign, int score) = 0;
};

// The game's book: reads the file when it exists, appends the run and
// writes the whole list back, nothing sorted or dropped. A file that could
// not be read to its end is first kept as "<file>.damaged"; when no copy
// can be made the file is left alone and the run is not recorded.
class HighScoreFiles : public HighScoreBook {
public:
    void addScore(const std::string& fileName, const std::string& callsign, int score) override;
};

// The book in use: one a test installed, else the game's own.
HighScoreBook* highScoreBook();
// Test hook: nullptr restores the game's own. The caller keeps ownership.
void setHighScoreBook(HighScoreBook* book);
