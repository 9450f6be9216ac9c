/*
 * Keeps one high-score file per mission. addScore reads the existing entries with
 * HighScoreXmlHandler, keeps a damaged copy when the read stopped early, appends the run and
 * writes the whole list through saveHighScores. highScoreBook chooses between a book a test
 * installed and the game's own.
 */
#include "shell/menus/HighScores.h"

#include <iostream>

#include "core/SafeWrite.h"
#include "core/XmlWriter.h"
#include "shell/menus/DamagedCopy.h"

HighScoreXmlHandler::HighScoreXmlHandler(const std::string& fileName) {
    checkFileExists(fileName.c_str());
    // Entries read before a fault stay in scores_ even when the parse fails.
    complete_ = parseXmlFile(fileName.c_str(), this);
    if (!complete_)
        std::cout << fileName << " is damaged: only the first " << scores_.size() << " scores could be read"
                  << std::endl;
}

void HighScoreXmlHandler::startElement(const std::string& name, SAX::AttributeList* attributes) {
    if (name != "score") return;
    HighScore entry;
    // A null attribute list counts as empty, so the entry keeps its defaults: no name and a score
    // of 0.
    const int count = attributes ? attributes->getLength() : 0;
    for (int i = 0; i < count; ++i) {
        const std::string& attribute = attributes->getName(i);
        if (attribute == "playername") entry.playername = attributes->getValue(i);
        else if (attribute == "number") entry.score = xmlInt(attributes->getValue(i));
    }
    scores_.push_back(entry);
}

std::string highScoreFileOf(const std::string& missionFile) {
    // find returns npos when there is no dot, and substr then keeps the whole name. For example,
    // "m1.xml" becomes "m1.highscores.xml", "a.b.xml" becomes "a.highscores.xml", and "m1" becomes
    // "m1.highscores.xml".
    return missionFile.substr(0, missionFile.find('.')) + ".highscores.xml";
}

bool saveHighScores(const std::string& fileName, const std::vector<HighScore>& scores) {
    const bool ok = safeWriteFile(fileName, [&](std::ostream& out) {
        XmlWriter w(out);
        w.writeHeader("highscores");
        w.startElement("highscores", true);
        w.closeStartTag();
        for (const HighScore& entry : scores) {
            w.startElement("score", true);
            w.attribute("playername", entry.playername);
            w.intAttribute("number", entry.score);
            w.endEmptyElement();
        }
        w.endElement("highscores");
    });
    if (!ok) std::cout << "Could not write " << fileName << ", the old scores are kept" << std::endl;
    return ok;
}

void HighScoreFiles::addScore(const std::string& fileName, const std::string& callsign, int score) {
    std::vector<HighScore> scores;
    if (fileExists(fileName.c_str())) {
        HighScoreXmlHandler reader(fileName);
        scores = reader.getScores();
        // An empty name from keepDamagedCopy means no copy was made, so the method returns before
        // anything is written over the damaged file.
        if (!reader.isComplete() && keepDamagedCopy(fileName).empty()) {
            std::cout << "Could not write " << fileName << ", the old scores are kept" << std::endl;
            return;
        }
    }
    scores.emplace_back(callsign, score);
    saveHighScores(fileName, scores);
}

namespace {

HighScoreBook* installed = nullptr;

}  // namespace

HighScoreBook* highScoreBook() {
    // The game's book is created on the first call and never deleted; it is used whenever no book
    // is installed.
    static HighScoreBook* game = new HighScoreFiles();
    return installed ? installed : game;
}

void setHighScoreBook(HighScoreBook* book) { installed = book; }
