#pragma once

// Work done before the game's first line of output: the square-root tables
// and the constants file. A missing "constants.xml" prints the usual
// missing-file line and ends the process with status 1.
void runStartup();
