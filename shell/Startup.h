#pragma once

// Work done before the game's first line of output: the square-root tables,
// the constants file, the formations and the speech client (which runs the
// speech tool once to learn whether speech works). A missing or broken data
// file, or an overflowing table, prints its usual line and ends the process
// with status 1 (a missing "constants.xml" is the first thing an empty
// folder shows).
void runStartup();
