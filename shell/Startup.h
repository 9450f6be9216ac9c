#pragma once

// Work done before the game's first line of output: the square-root tables,
// the constants file, the formations and the speech client (which runs the
// speech tool once to learn whether speech works). A missing
// "constants.xml" prints the usual missing-file line and ends the process
// with status 1.
void runStartup();
