#pragma once

#include <string>

// Reading data files. Only regular files count: a folder, a device, a FIFO
// or a socket where a data file should be is treated as a missing file, and
// opening one never blocks (a FIFO without a writer would).

// Opens name for reading when it is a regular file; the caller closes the
// descriptor. -1 otherwise, with why (when given) set to the reason, in the
// system's words where there are some ("No such file or directory", "Is a
// directory", "Not a regular file").
int openRegularFile(const std::string& name, std::string* why = nullptr);

// True when name is a regular file that can be opened for reading.
bool isReadableRegularFile(const std::string& name);

// The whole of a regular file. False, with out emptied and why set, when it
// cannot be opened as one, a read fails or the contents do not fit in memory.
// Never throws and never leaves a descriptor open.
bool readRegularFile(const std::string& name, std::string& out, std::string* why = nullptr);
