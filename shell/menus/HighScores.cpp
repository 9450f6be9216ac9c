#include "shell/menus/HighScores.h"

namespace {

HighScoreBook* installed = nullptr;

}  // namespace

HighScoreBook* highScoreBook() { return installed; }

void setHighScoreBook(HighScoreBook* book) { installed = book; }
