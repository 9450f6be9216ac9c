/*
 * Holds one process-wide high-score book pointer, null until one is installed.
 */
#include "shell/HighScores.h"

namespace {

HighScoreBook* installed = nullptr;

}  // namespace

HighScoreBook* highScoreBook() { return installed; }

void setHighScoreBook(HighScoreBook* book) { installed = book; }
